/*
 * Shows or hides a one-row warning on request. The constructor lays out an icon beside a wrapping
 * caption and starts hidden; setError() then sets visibility, text, tint and symbol together, so
 * it can be called repeatedly as the error changes.
 */
#include "Features/Settings/Controls/SettingsErrorFooter.h"

#include "DesignSystem/Spacing.h"
#include "Features/Settings/Controls/SettingsSymbol.h"
#include "Features/Settings/Controls/SettingsText.h"

#include <QHBoxLayout>
#include <QLabel>

namespace vorla {

SettingsErrorFooter::SettingsErrorFooter(QWidget* parent)
    : QWidget(parent)
    , m_icon(new QLabel(this))
    , m_text(makeCaptionLabel(QString(), this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins({});
    layout->setSpacing(spacing::points(Spacing::xSmall));
    m_icon->setAlignment(Qt::AlignTop);
    layout->addWidget(m_icon, 0, Qt::AlignTop);
    layout->addWidget(m_text, 1);
    hide();
}

void SettingsErrorFooter::setError(const std::optional<QString>& text, const QColor& color) {
    setVisible(text.has_value());
    m_text->setText(text.value_or(QString()));
    setTextColor(*m_text, color);
    // One text line sets the symbol's size, so it stays level with the first line when a longer
    // text wraps.
    const int symbolSize = m_text->fontMetrics().height();
    m_icon->setPixmap(settingsSymbolPixmap(QStringLiteral("exclamationmark.triangle"), symbolSize, color,
                                           devicePixelRatioF()));
}

} // namespace vorla

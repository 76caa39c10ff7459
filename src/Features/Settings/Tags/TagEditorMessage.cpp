/*
 * Shows an optional error text beside a symbol, and hides itself when there is no text. The symbol
 * is a pixmap with its color painted in, so it cannot follow the palette by itself and is painted
 * again whenever the palette changes.
 */
#include "Features/Settings/Tags/TagEditorMessage.h"

#include "DesignSystem/Spacing.h"
#include "DesignSystem/VorlaColor.h"
#include "Features/Settings/Controls/SettingsSymbol.h"
#include "Features/Settings/Controls/SettingsText.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>

namespace vorla {

TagEditorMessage::TagEditorMessage(QWidget* parent)
    : QWidget(parent)
    , m_symbol(new QLabel(this))
    , m_text(makeCaptionLabel(QString(), this)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(spacing::points(Spacing::xSmall));
    layout->addWidget(m_symbol, 0, Qt::AlignTop);
    layout->addWidget(m_text, 1);
    paintSymbol();
    hide();
}

void TagEditorMessage::setMessage(const std::optional<QString>& message) {
    m_text->setText(message.value_or(QString()));
    // Visibility depends on the optional, not on its text: an empty string that is present would
    // still show the symbol.
    setVisible(message.has_value());
}

void TagEditorMessage::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        paintSymbol();
    }
}

void TagEditorMessage::paintSymbol() {
    const QColor red = VorlaColor::red(palette());
    setTextColor(*m_text, red);
    // The symbol is as tall as the font's ascent. With an ascent of 14 and a line height of 20, it
    // gets a top margin of (20 - 14) / 2 = 3.
    const int size = m_text->fontMetrics().ascent();
    m_symbol->setPixmap(
        settingsSymbolPixmap(QStringLiteral("exclamationmark.circle.fill"), size, red, devicePixelRatioF()));
    // Centred on the first line of the text.
    m_symbol->setContentsMargins(0, (m_text->fontMetrics().height() - size) / 2, 0, 0);
}

} // namespace vorla

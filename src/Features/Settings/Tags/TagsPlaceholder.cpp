#include "Features/Settings/Tags/TagsPlaceholder.h"

#include "Features/Settings/Controls/SettingsSymbol.h"
#include "Features/Settings/Controls/SettingsText.h"

#include <QLabel>
#include <QVBoxLayout>

namespace vorla {

TagsPlaceholder::TagsPlaceholder(QWidget* parent)
    : QWidget(parent)
    , m_symbol(new QLabel(this))
    , m_title(new QLabel(this))
    , m_description(makeCaptionLabel(QString(), this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 28, 16, 28);
    layout->setSpacing(6);
    m_symbol->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_symbol);
    layout->addSpacing(4);
    m_title->setTextFormat(Qt::PlainText);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    QFont titleFont = m_title->font();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.25);
    m_title->setFont(titleFont);
    layout->addWidget(m_title);
    m_description->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_description);
}

void TagsPlaceholder::setContent(const QString& symbol, const QString& title, const QString& description) {
    m_symbol->setPixmap(settingsSymbolPixmap(symbol, 36, secondaryTextColor(palette()), devicePixelRatioF()));
    m_title->setText(title);
    m_description->setText(description);
}

} // namespace vorla

/*
 * Stacks a symbol, a title and a caption in a centred column, whose labels stay empty until
 * setContent fills them. The symbol is a pixmap drawn in the palette's colour at the time of that
 * call, so after a palette change setContent has to be called again.
 */
#include "Features/Settings/Tags/TagsPlaceholder.h"

#include "DesignSystem/Spacing.h"
#include "DesignSystem/VorlaColor.h"
#include "DesignSystem/VorlaFont.h"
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
    layout->setContentsMargins(spacing::margins(spacing::horizontal, Spacing::large) +
                               spacing::margins(spacing::vertical, Spacing::xxLarge));
    layout->setSpacing(spacing::points(Spacing::xSmall));
    m_symbol->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_symbol);
    layout->addSpacing(spacing::points(Spacing::xxSmall));
    // The title can quote what the user typed into the search field; with automatic format
    // detection, typed markup such as <b>x</b> could be rendered instead of shown.
    m_title->setTextFormat(Qt::PlainText);
    m_title->setAlignment(Qt::AlignCenter);
    m_title->setWordWrap(true);
    m_title->setFont(VorlaFont::title3());
    layout->addWidget(m_title);
    m_description->setAlignment(Qt::AlignCenter);
    layout->addWidget(m_description);
}

void TagsPlaceholder::setContent(const QString& symbol, const QString& title, const QString& description) {
    m_symbol->setPixmap(
        settingsSymbolPixmap(symbol, 36, VorlaColor::secondaryLabel(palette()), devicePixelRatioF()));
    m_title->setText(title);
    m_description->setText(description);
}

} // namespace vorla

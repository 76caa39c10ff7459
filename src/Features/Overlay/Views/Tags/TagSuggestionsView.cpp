/*
 * Shows one of two things in a column, a creation line or a clickable list of names, and sizes the
 * list to the room the host gives it. The host passes a whole new state to setContent, which
 * switches the two parts, rebuilds the rows and fixes the list's height through listHeight. A
 * click goes straight from the row list to the accept callback. The label's colour is a copy taken
 * from the palette, so changeEvent takes it again when the palette changes.
 */
#include "Features/Overlay/Views/Tags/TagSuggestionsView.h"

#include "DesignSystem/Spacing.h"
#include "DesignSystem/VorlaColor.h"
#include "DesignSystem/VorlaFont.h"
#include "Features/Overlay/Views/Tags/TagRowList.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

namespace vorla {

namespace {
constexpr int rowHeight = 31;
constexpr int visibleRows = 4;
// The popup's own padding above and below the list.
constexpr int paddingAllowance = 18;

QList<TagRow> rowsOf(const QStringList& names) {
    QList<TagRow> rows;
    for (const QString& name : names) {
        rows.append({.name = name,
                     .text = name,
                     .symbol = ListGlyph::Symbol::number,
                     .checked = false,
                     .accessibleName = TagSuggestionsView::tr("Use tag ") + name,
                     .accessibleValue = {}});
    }
    return rows;
}
} // namespace

TagSuggestionsView::TagSuggestionsView(std::function<void(const QString&)> accept, QWidget* parent)
    : QWidget(parent)
    , m_creation(new QLabel(tr("Create new tag"), this))
    , m_list(new TagRowList(spacing::points(Spacing::xSmall), rowHeight, std::move(accept), this)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(spacing::margins(Spacing::small));
    layout->setSpacing(0);
    layout->addWidget(m_creation);
    layout->addWidget(m_list);
    m_creation->setFont(VorlaFont::system(13));
    m_creation->setContentsMargins(spacing::margins(spacing::vertical, Spacing::xSmall));
    applyColors();
    m_list->setAccessibleName(tr("Tag suggestions"));
}

void TagSuggestionsView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        applyColors();
    }
}

void TagSuggestionsView::applyColors() {
    QPalette secondary = m_creation->palette();
    // The colour comes from the view's palette, while the label's own palette is changed here.
    // Setting it sends the palette event to the label and not to this view, so changeEvent does
    // not loop.
    secondary.setColor(QPalette::WindowText, VorlaColor::secondaryLabel(palette()));
    m_creation->setPalette(secondary);
}

int TagSuggestionsView::listHeight(int maximumHeight, qsizetype count) {
    // With a maximum of 100 and 6 names, the room is 82 and four rows would need 124, so the list
    // is 82 high and scrolls. With 200 and 3 names it is 93. No names give 0. The count is capped
    // before the cast, so a huge one cannot overflow the int.
    const int room = std::max(maximumHeight - paddingAllowance, rowHeight);
    return std::min(room, rowHeight * static_cast<int>(std::min<qsizetype>(count, visibleRows)));
}

void TagSuggestionsView::setContent(const Content& content) {
    m_creation->setVisible(content.showsCreation);
    m_list->setVisible(!content.showsCreation && !content.names.isEmpty());
    m_list->setRows(content.showsCreation ? QList<TagRow>() : rowsOf(content.names), content.selectedIndex);
    m_list->setFixedHeight(listHeight(content.maximumHeight, content.names.size()));
}

} // namespace vorla

/*
 * Ties a TagRowModel and a TagRowDelegate, both owned by the list as its children, to a QListView.
 * setRows() updates the model first and then brings the view's own selection in line.
 */
#include "Features/Overlay/Views/Tags/TagRowList.h"

#include "DesignSystem/SlimScrollBar.h"
#include "Features/Overlay/Views/Tags/TagRowDelegate.h"

#include <QScrollBar>

namespace vorla {

TagRowList::TagRowList(int verticalPadding, int minimumPitch, std::function<void(const QString&)> clicked,
                       QWidget* parent)
    : QListView(parent)
    , m_model(new TagRowModel(this))
    , m_delegate(new TagRowDelegate(verticalPadding, minimumPitch, this)) {
    setModel(m_model);
    setItemDelegate(m_delegate);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    setUniformItemSizes(true);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    viewport()->setAutoFillBackground(false);
    setAutoFillBackground(false);
    slimScrollBar::apply(*verticalScrollBar());
    connect(this, &QListView::clicked, this, [this, clicked = std::move(clicked)](const QModelIndex& index) {
        // Hands on the bare name, as the shown text may be prefixed. The callback must not be
        // empty.
        clicked(index.data(TagRowModel::NameRole).toString());
    });
}

void TagRowList::setRows(const QList<TagRow>& rows, std::optional<qsizetype> selected) {
    // Compared before the model takes the new selection, or it would never differ.
    const bool moved = selected != m_model->selected();
    m_model->setRows(rows, selected);
    // Screen readers hear the keyboard's row as the list's current, selected one.
    if (selected && *selected < m_model->rowCount()) {
        const QModelIndex index = m_model->index(static_cast<int>(*selected));
        // Must follow the model's update, since a model reset clears the selection.
        selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        // An unchanged index asks for no scroll here, so a mere change of texts does not pull back
        // a list the user has scrolled.
        if (moved) {
            scrollTo(index, QAbstractItemView::EnsureVisible);
        }
    } else {
        selectionModel()->clear();
    }
}

int TagRowList::rowPitch() const {
    return m_delegate->rowPitch();
}

} // namespace vorla

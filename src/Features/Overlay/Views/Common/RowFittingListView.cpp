/*
 * Measures a list's rows through their delegates and keeps the sum, so that the list can be sized
 * to its content; a change of width triggers a new measurement.
 */
#include "Features/Overlay/Views/Common/RowFittingListView.h"

#include <QResizeEvent>

namespace vorla {

RowFittingListView::RowFittingListView(QWidget* parent)
    : QListView(parent) {}

void RowFittingListView::fitRows() {
    int height = 0;
    if (model() != nullptr) {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        option.rect = QRect(0, 0, viewport()->width(), 0);
        for (int row = 0; row < model()->rowCount(); ++row) {
            const QModelIndex index = model()->index(row, 0);
            height += itemDelegateForIndex(index)->sizeHint(option, index).height();
        }
    }
    if (height != m_contentHeight) {
        m_contentHeight = height;
        updateGeometry();
    }
    doItemsLayout();
}

void RowFittingListView::resizeEvent(QResizeEvent* event) {
    QListView::resizeEvent(event);
    // A change of height alone skips the fit, since the rows are measured at the viewport's width.
    if (event->size().width() != event->oldSize().width()) {
        fitRows();
    }
}

} // namespace vorla

/*
 * Hides widgets and detaches them from their layout now, leaving their deletion to the event loop.
 */
#include "DesignSystem/DeferredRemoval.h"

#include <QLayout>
#include <QWidget>

namespace vorla::deferredRemoval {

void remove(QWidget& widget) {
    if (QWidget* parent = widget.parentWidget(); parent != nullptr && parent->layout() != nullptr) {
        parent->layout()->removeWidget(&widget);
    }
    widget.hide();
    widget.deleteLater();
}

void clear(QLayout& layout) {
    while (QLayoutItem* item = layout.takeAt(0)) {
        if (QWidget* widget = item->widget()) {
            widget->hide();
            widget->deleteLater();
        } else if (QLayout* nested = item->layout()) {
            // Emptied first, since deleting a layout does not delete the widgets it arranges.
            clear(*nested);
        }
        delete item;
    }
}

} // namespace vorla::deferredRemoval

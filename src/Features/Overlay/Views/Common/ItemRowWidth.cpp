/*
 * Answers with a row's width even before its rectangle has one, and with 0 when the option carries
 * no item view.
 */
#include "Features/Overlay/Views/Common/ItemRowWidth.h"

#include <QAbstractItemView>
#include <QStyleOptionViewItem>

namespace vorla {

int itemRowWidth(const QStyleOptionViewItem& option) {
    if (option.rect.width() > 0) {
        return option.rect.width();
    }
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    return view ? view->viewport()->width() : 0;
}

} // namespace vorla

#pragma once

#include <QStyledItemDelegate>

namespace vorla {

// Paints one palette row: its title (dimmed when unavailable) with a "Tip" badge on a row that only
// explains a key, the hint or reason wrapped below it, the key cap at the trailing edge, and the selection
// behind the selected row. A row is as tall as its wrapped detail needs at the list's width.
class OverlayActionRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace vorla

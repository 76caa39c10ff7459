#pragma once

#include <QStyledItemDelegate>

namespace vorla {

// Paints one row of the Tags page: the "#" symbol, the tag's name, its thread count and the button of its
// actions menu, with a divider above every row but the first.
class TagSettingsRowDelegate final : public QStyledItemDelegate {
    Q_OBJECT

public:
    static constexpr int rowHeight = 40;

    using QStyledItemDelegate::QStyledItemDelegate;

    // Where the actions menu button of a row drawn in `row` sits.
    static QRect actionsButtonRect(const QRect& row);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

} // namespace vorla

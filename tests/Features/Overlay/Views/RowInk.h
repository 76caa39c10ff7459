#pragma once

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QImage>
#include <QPainter>
#include <QStyleOptionViewItem>
#include <optional>

namespace vorla::testing {

// Where a list's delegate puts ink for one row, against the rectangle the list gives that row: ink past the
// rectangle lands on a neighbour, and blank space under the last ink is room the row takes but never uses.
struct RowInk {
    int height = 0;
    // Pixel lines with ink above the row's top or below its bottom.
    int linesOutside = 0;
    // Blank pixel lines between the row's top and its first ink, and between its last ink and its bottom.
    int blankAbove = 0;
    int blankBelow = 0;
};

// The row painted alone, the way the list paints it, onto a transparent canvas three rows tall; none when
// it paints nothing.
inline std::optional<RowInk> rowInk(const QAbstractItemView& view, const QModelIndex& index) {
    const QRect rect = view.visualRect(index);
    QStyleOptionViewItem option;
    option.initFrom(view.viewport());
    option.widget = &view;
    option.font = view.font();
    option.rect = rect;
    QImage canvas(rect.width(), rect.height() * 3, QImage::Format_ARGB32_Premultiplied);
    canvas.fill(Qt::transparent);
    {
        QPainter painter(&canvas);
        painter.translate(-rect.left(), rect.height() - rect.top());
        view.itemDelegateForIndex(index)->paint(&painter, option, index);
    }
    std::optional<int> first;
    int last = 0;
    for (int y = 0; y < canvas.height(); ++y) {
        bool ink = false;
        for (int x = 0; x < canvas.width() && !ink; ++x) {
            ink = qAlpha(canvas.pixel(x, y)) > 0;
        }
        if (ink) {
            first = first.value_or(y);
            last = y;
        }
    }
    if (!first) {
        return std::nullopt;
    }
    const int top = rect.height();
    const int bottom = 2 * rect.height() - 1;
    return RowInk{.height = rect.height(),
                  .linesOutside = std::max(0, top - *first) + std::max(0, last - bottom),
                  .blankAbove = std::max(0, *first - top),
                  .blankBelow = std::max(0, bottom - last)};
}

} // namespace vorla::testing

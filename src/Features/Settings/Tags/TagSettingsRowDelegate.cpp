/*
 * Draws a tag row by hand, from the back to the front: divider or selection fill first, then the
 * symbols, then the texts. Every position derives from option.rect, and the two ends are fixed: a
 * symbol column on the left, a button column of the same width on the right. The count takes the
 * width its text needs, and the name gets what remains between them, elided when that is too
 * little.
 */
#include "Features/Settings/Tags/TagSettingsRowDelegate.h"

#include "DesignSystem/RoundedShape.h"
#include "DesignSystem/Spacing.h"
#include "DesignSystem/VorlaColor.h"
#include "Features/Settings/Controls/SettingsSymbol.h"
#include "Features/Settings/Controls/SettingsText.h"
#include "Features/Settings/Tags/TagSettingsListModel.h"

#include <QAbstractItemView>
#include <QPainter>
#include <algorithm>

namespace vorla {
namespace {

// The insets and gaps of a settings row, so tag rows line up with the rows of the other pages.
constexpr int horizontalInset = spacing::points(Spacing::medium);
constexpr int itemSpacing = spacing::points(Spacing::medium);
constexpr int symbolColumn = 20;
constexpr int minimumGap = spacing::points(Spacing::large);

void paintSelection(QPainter& painter, const QStyleOptionViewItem& option) {
    // Either flag is enough, so a selected row in an active window keeps the 0.22 accent fill
    // while the keyboard focus is in another widget.
    const bool focused =
        option.state.testFlag(QStyle::State_HasFocus) || option.state.testFlag(QStyle::State_Active);
    const QColor fill =
        focused ? VorlaColor::accentAt(option.palette, 0.22) : VorlaColor::accentSelection(option.palette);
    const QRectF shape = QRectF(option.rect)
                             .marginsRemoved(spacing::margins(spacing::horizontal, Spacing::xxSmall) +
                                             spacing::margins(spacing::vertical, Spacing::xxxSmall));
    RoundedShape::fill(painter, shape, CornerRadius::control, fill);
}

} // namespace

// The 24-pixel button is centred on the 20-pixel column, so it reaches (24 - 20) / 2 = 2 pixels
// past the column on both sides. The + 1 terms make up for QRect's inclusive right() and
// rounded-down center(): in a row of height 40 with top 0, center().y() is 19, so the button
// starts at 19 - 12 + 1 = 8 and leaves 8 pixels above and below. It depends on the row's rectangle
// alone, so the button can be located without painting.
QRect TagSettingsRowDelegate::actionsButtonRect(const QRect& row) {
    const int size = 24;
    return QRect(row.right() - horizontalInset - symbolColumn + 1 - (size - symbolColumn) / 2,
                 row.center().y() - size / 2 + 1, size, size);
}

void TagSettingsRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    // The view hands the same painter to one row after another, so the font, pen and render hint
    // set here are put back by restore().
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    const QRect row = option.rect;
    const QColor text = VorlaColor::label(option.palette);
    const QColor secondary = VorlaColor::secondaryLabel(option.palette);
    // A divider stops at a selected row, as a list's separators do.
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    const bool aboveSelected = view != nullptr && index.row() > 0 &&
                               view->selectionModel()->isSelected(index.siblingAtRow(index.row() - 1));
    // Each row draws the line along its own top edge, so a selection affects two rows: with row 2
    // selected, rows 2 and 3 draw no line, while rows 1 and 4 keep theirs.
    if (index.row() > 0 && !aboveSelected && !option.state.testFlag(QStyle::State_Selected)) {
        painter->fillRect(
            QRect(row.left() + horizontalInset, row.top(), row.width() - 2 * horizontalInset, 1),
            VorlaColor::divider(option.palette));
    }
    if (option.state.testFlag(QStyle::State_Selected)) {
        paintSelection(*painter, option);
    }

    const QFontMetrics metrics(option.font);
    // The symbols' drawings fill about two thirds of their box: this makes them as tall as the digits.
    const int glyph = metrics.height() + 1;
    const QRect symbolBox(row.left() + horizontalInset, row.top(), symbolColumn, row.height());
    // center() of an even-sized box falls one pixel short of the true middle: a column 20 wide
    // starting at 0 gives 9, and + 1 makes it 10. Half the glyph is then taken off in floating
    // point, so an odd glyph size stays centred too.
    paintSettingsSymbol(*painter, QStringLiteral("number"),
                        QRectF(symbolBox.center().x() + 1 - glyph / 2.0,
                               symbolBox.center().y() + 1 - glyph / 2.0, glyph, glyph),
                        secondary);

    const QRect actions = actionsButtonRect(row);
    if (option.state.testFlag(QStyle::State_MouseOver)) {
        RoundedShape::fill(*painter, actions, CornerRadius::control, VorlaColor::selection(option.palette));
    }
    const int dots = glyph + 2;
    paintSettingsSymbol(
        *painter, QStringLiteral("ellipsis"),
        QRectF(actions.center().x() + 1 - dots / 2.0, actions.center().y() + 1 - dots / 2.0, dots, dots),
        text);

    painter->setFont(option.font);
    const QString count = index.data(TagSettingsListModel::threadCountTextRole).toString();
    const int countWidth = metrics.horizontalAdvance(count);
    // The last pixel the count may cover. The button's column is reserved whether or not the
    // pointer is over the row, so the count doesn't move on hover.
    const int countRight = row.right() - horizontalInset - symbolColumn - itemSpacing;
    painter->setPen(secondary);
    painter->drawText(QRect(countRight - countWidth + 1, row.top(), countWidth, row.height()),
                      Qt::AlignVCenter | Qt::AlignRight, count);

    const int nameLeft = symbolBox.right() + 1 + itemSpacing;
    // The name ends at least minimumGap before the count. In a very narrow row the difference goes
    // negative, and the 0 keeps the text rectangle valid.
    const int nameWidth = std::max(0, countRight - countWidth + 1 - minimumGap - nameLeft);
    const QString name =
        metrics.elidedText(index.data(Qt::DisplayRole).toString(), Qt::ElideRight, nameWidth);
    painter->setPen(text);
    painter->drawText(QRect(nameLeft, row.top(), nameWidth, row.height()), Qt::AlignVCenter | Qt::AlignLeft,
                      name);
    painter->restore();
}

QSize TagSettingsRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex&) const {
    return QSize(option.rect.width(), rowHeight);
}

} // namespace vorla

/*
 * Measures and draws a history row from one shared layout. layOut turns a style option and a row
 * number into rectangles; sizeHint takes just the height from it and paint draws into the rest, so
 * the space set aside matches what is drawn. The contents come straight from the model's items,
 * not through data(). The body's text document is built anew for each measuring and each painting,
 * so no cached layout has to be thrown away when the width or the palette changes.
 */
#include "Features/Overlay/Views/History/HistoryRowDelegate.h"

#include "DesignSystem/RoundedShape.h"
#include "DesignSystem/SelectionBackground.h"
#include "DesignSystem/Spacing.h"
#include "DesignSystem/StyledTextDocument.h"
#include "DesignSystem/VorlaColor.h"
#include "DesignSystem/VorlaFont.h"
#include "Features/Overlay/Views/Common/ItemRowWidth.h"
#include "Features/Overlay/Views/History/HistoryListModel.h"
#include "Features/Overlay/Views/History/HistoryTurnStyle.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextDocument>
#include <cmath>

namespace vorla {

namespace {

constexpr int rowPadding = spacing::points(Spacing::small);
constexpr int lineSpacing = spacing::points(Spacing::small);
constexpr int stackSpacing = spacing::points(Spacing::xSmall);
constexpr int rowGap = spacing::points(Spacing::xxxSmall);
constexpr QMargins badgePadding(spacing::points(Spacing::xSmall), spacing::points(Spacing::xxxSmall),
                                spacing::points(Spacing::xSmall), spacing::points(Spacing::xxxSmall));

QFont lineFont() {
    return VorlaFont::system(11);
}
QFont bodyFont() {
    return VorlaFont::system(14);
}

int textWidth(const QFont& font, const QString& text) {
    return QFontMetrics(font).horizontalAdvance(text);
}

} // namespace

// Where the parts of a row go, relative to the list's viewport.
struct HistoryRowDelegate::Geometry {
    // The row without the gap below it: the selection's fill.
    QRect row;
    QRect dateTime;
    // Stays null when the row is not the latest, as turn does on a resolution and badge when no
    // Places changed. paint tests the same conditions before it draws.
    QRect latest;
    QRect turn;
    QRect body;
    QRect badge;
    // The row with the gap below it, which is what the view sets aside; on the last row it equals
    // the height of row.
    int height = 0;
};

HistoryRowDelegate::HistoryRowDelegate(const HistoryListModel& model, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_model(model) {}

std::unique_ptr<QTextDocument> HistoryRowDelegate::document(const QStyleOptionViewItem& option, int row,
                                                            qreal width) const {
    // layOut measures at the content's width and paint passes the width of the rectangle made from
    // it, so the lines break at the same places both times.
    auto document = std::make_unique<QTextDocument>();
    StyledTextDocument::fill(*document, m_model.item(row).body, bodyFont(), option.palette);
    document->setTextWidth(width);
    return document;
}

HistoryRowDelegate::Geometry HistoryRowDelegate::layOut(const QStyleOptionViewItem& option, int row) const {
    const HistoryListModel::Item& item = m_model.item(row);
    Geometry geometry;
    const QPoint origin = option.rect.topLeft();
    // Only the top and the sides of this rectangle are used. Its height is zero because bottom,
    // below, runs down the row as parts are added.
    const QRect content(origin + QPoint(rowPadding, rowPadding),
                        QSize(itemRowWidth(option) - 2 * rowPadding, 0));
    const int lineHeight = QFontMetrics(lineFont()).height();
    int left = content.left();
    geometry.dateTime = QRect(left, content.top(), textWidth(lineFont(), item.dateTime), lineHeight);
    // QRect::right() is the last pixel inside, hence the 1: a date 60 wide at 8 ends at 67, and
    // the gap starts at 68.
    left = geometry.dateTime.right() + 1 + lineSpacing;
    if (item.latest) {
        geometry.latest =
            QRect(left, content.top(), textWidth(lineFont(), HistoryListModel::latestText), lineHeight);
    }
    if (const ThreadEvent::Update* update = item.update()) {
        const int width = textWidth(lineFont(), HistoryTurnStyle::label(update->turn));
        // Sets the turn flush right. With content from 8 to 207 and a label 50 wide it starts at
        // 158 and ends at 207.
        geometry.turn = QRect(content.right() + 1 - width, content.top(), width, lineHeight);
    }
    int bottom = content.top() + lineHeight;
    // In a list narrower than its padding the content's width is negative, and QTextDocument takes
    // a text width of -1 as no wrapping at all.
    const int bodyWidth = std::max(content.width(), 1);
    // Rounded up so that the last line is not cut: a height of 33.2 takes 34 pixels.
    const int bodyHeight = static_cast<int>(std::ceil(document(option, row, bodyWidth)->size().height()));
    geometry.body = QRect(content.left(), bottom + stackSpacing, bodyWidth,
                          std::max(bodyHeight, QFontMetrics(bodyFont()).height()));
    bottom = geometry.body.bottom() + 1;
    if (item.changedPlaces()) {
        const QSize text(textWidth(lineFont(), HistoryListModel::placesUpdatedText), lineHeight);
        // The text's size grows by the padding here and paint takes the same margins off again,
        // which leaves the label its measured width.
        geometry.badge = QRect(QPoint(content.left(), bottom + stackSpacing), text.grownBy(badgePadding));
        bottom = geometry.badge.bottom() + 1;
    }
    // Taking off the origin makes the height independent of where the row stands, so sizeHint
    // needs no real position in option.rect.
    const int rowHeight = bottom + rowPadding - origin.y();
    geometry.row = QRect(origin, QSize(itemRowWidth(option), rowHeight));
    const bool last = row == m_model.rowCount() - 1;
    geometry.height = rowHeight + (last ? 0 : rowGap);
    return geometry;
}

QSize HistoryRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    return {itemRowWidth(option), layOut(option, index.row()).height};
}

void HistoryRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    const HistoryListModel::Item& item = m_model.item(index.row());
    const Geometry geometry = layOut(option, index.row());
    const QPalette& palette = option.palette;
    const QColor secondary = VorlaColor::secondaryLabel(palette);
    // The view uses one painter for many rows, so the font, the pen, the render hint and the
    // translation below must be undone at the end.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // Taken from the item and not from option.state, so the fill follows the session's selection
    // rather than the list's own.
    SelectionBackground::paint(*painter, geometry.row, {.selected = item.selected, .prominent = false},
                               palette);
    painter->setFont(lineFont());
    painter->setPen(secondary);
    const int line = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine;
    painter->drawText(geometry.dateTime, line, item.dateTime);
    if (item.latest) {
        painter->drawText(geometry.latest, line, HistoryListModel::latestText);
    }
    if (const ThreadEvent::Update* update = item.update()) {
        painter->setPen(HistoryTurnStyle::color(update->turn, palette));
        painter->drawText(geometry.turn, line, HistoryTurnStyle::label(update->turn));
    }
    if (item.changedPlaces()) {
        RoundedShape::fill(*painter, geometry.badge, CornerRadius::keycap, VorlaColor::subtleFill(palette));
        painter->setPen(secondary);
        painter->drawText(geometry.badge.marginsRemoved(badgePadding), line,
                          HistoryListModel::placesUpdatedText);
    }
    const std::unique_ptr<QTextDocument> body = document(option, index.row(), geometry.body.width());
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette;
    // Text without a colour of its own is drawn in this one: the full label colour for an update,
    // the secondary one for "Resolved".
    context.palette.setColor(QPalette::Text, item.update() ? VorlaColor::label(palette) : secondary);
    // The document draws from its own 0,0. The painter moves last because the rectangles used
    // above are relative to the viewport.
    painter->translate(geometry.body.topLeft());
    body->documentLayout()->draw(painter, context);
    painter->restore();
}

} // namespace vorla

/*
 * Paints a thread's timeline rows, which are day headings or events, and answers for their size,
 * links and tooltips. One function, layOut(), places the parts for measuring, painting and hit
 * testing alike, so a click lands on what was drawn. Nothing is kept between calls: the geometry
 * and the text document are built again each time from the model and the view's option.
 */
#include "Features/Overlay/Views/Thread/ThreadTimelineDelegate.h"

#include "DesignSystem/EscapedText.h"
#include "DesignSystem/StyledTextDocument.h"
#include "DesignSystem/VorlaColor.h"
#include "DesignSystem/VorlaFont.h"
#include "Features/Overlay/Views/Common/ItemRowWidth.h"
#include "Features/Overlay/Views/Common/ThreadDetailControlsStyle.h"
#include "Features/Overlay/Views/Thread/ThreadTimelineDayHeading.h"
#include "Features/Overlay/Views/Thread/ThreadTimelineModel.h"

#include <QAbstractItemView>
#include <QAbstractTextDocumentLayout>
#include <QHelpEvent>
#include <QPainter>
#include <QTextDocument>
#include <QToolTip>
#include <cmath>

namespace vorla {

namespace {

constexpr int rowPadding = 8;
constexpr int columnSpacing = 8;
constexpr int bodySpacing = 6;
constexpr int headingAbove = 16;
constexpr int headingBelow = 8;
constexpr qreal markerDiameter = 6;

QFont textFont() {
    return VorlaFont::system(14);
}
QFont timeFont() {
    return VorlaFont::monospaced(12);
}
QFont countFont() {
    return VorlaFont::system(11);
}
QFont badgeFont() {
    return VorlaFont::system(11, QFont::Medium);
}
QFont turnFont() {
    return VorlaFont::system(12);
}

const QString& placesBadge = ThreadTimelineRows::placesUpdated;

QSize textSize(const QFont& font, const QString& text) {
    const QFontMetrics metrics(font);
    return {metrics.horizontalAdvance(text), metrics.height()};
}

QColor withAlpha(QColor color, qreal factor) {
    color.setAlphaF(color.alphaF() * factor);
    return color;
}

} // namespace

// Where the parts of an event row go, relative to the row's rectangle; a heading row fills its own.
struct ThreadTimelineDelegate::Geometry {
    QRect heading;
    QRectF marker;
    QRect time;
    QRect text;
    QRect count;
    QRect badge;
    QRect turn;
    int height = 0;
};

ThreadTimelineDelegate::ThreadTimelineDelegate(const ThreadTimelineModel& model, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_model(model) {}

// The width decides where lines break, so painting and hit testing must pass the text width that
// layOut() arrived at.
std::unique_ptr<QTextDocument> ThreadTimelineDelegate::document(const QStyleOptionViewItem& option, int row,
                                                                qreal width) const {
    auto document = std::make_unique<QTextDocument>();
    StyledTextDocument::fill(*document, m_model.item(row).text, textFont(), option.palette);
    document->setTextWidth(width);
    return document;
}

// Works inwards from both sides: marker and time from the left, turn label and folded count from
// the right. The text gets what remains between them.
ThreadTimelineDelegate::Geometry ThreadTimelineDelegate::layOut(const QStyleOptionViewItem& option,
                                                                int row) const {
    const ThreadTimelineModel::Item& item = m_model.item(row);
    // Starts at the row's own corner, so the rectangles come out in the coordinates that the
    // painter and the mouse positions use. The height is 0 because it is what this function has
    // yet to find.
    const QRect area(option.rect.topLeft(), QSize(itemRowWidth(option), 0));
    Geometry geometry;
    if (item.heading) {
        // The space around a heading belongs to its row: with a line height of 14, the row is 16 +
        // 14 + 8 = 38 high.
        geometry.height = headingAbove + ThreadTimelineDayHeading::lineHeight() + headingBelow;
        geometry.heading = QRect(area.left(), area.top() + headingAbove, area.width(),
                                 ThreadTimelineDayHeading::lineHeight());
        return geometry;
    }
    // An item without a heading must hold an event; nothing checks it here.
    const ThreadTimelineRow& event = *item.event;
    // The marker, the time and the turn sit on the status's first line.
    const int lineHeight = QFontMetrics(textFont()).height();
    const int top = area.top() + rowPadding;
    int left = area.left();
    // Centres the dot on the first line: with a line height of 20, it starts 7 below the line's
    // top.
    geometry.marker = QRectF(left, top + (lineHeight - markerDiameter) / 2, markerDiameter, markerDiameter);
    left += static_cast<int>(markerDiameter) + columnSpacing;
    const QSize time = textSize(timeFont(), m_model.calendar().shortTime(event.event.timestamp()));
    geometry.time = QRect(left, top, time.width(), lineHeight);
    left += time.width() + columnSpacing;
    // One past the last pixel, so widths can be subtracted directly. In a row 400 wide from 0, a
    // turn label of 50 leaves 342 and a count of 30 leaves 306; with a time 40 wide, left is 62,
    // and the text gets 244.
    int right = area.right() + 1;
    if (event.turnLabel) {
        const QSize turn = textSize(turnFont(), *event.turnLabel);
        right -= turn.width();
        geometry.turn = QRect(right, top, turn.width(), turn.height());
        right -= columnSpacing;
    }
    if (event.foldedCount) {
        const QSize count = textSize(countFont(), *event.foldedCount);
        right -= count.width();
        geometry.count = QRect(right, top, count.width(), count.height());
        right -= bodySpacing;
    }
    // In a very narrow row the two sides can meet or cross. A negative width would tell the
    // document not to wrap at all, so it is kept at 1 or more.
    const int textWidth = std::max(right - left, 1);
    // The document's height can be fractional; rounding up keeps the last line from being cut.
    const int textHeight = static_cast<int>(std::ceil(document(option, row, textWidth)->size().height()));
    geometry.text = QRect(left, top, textWidth, std::max(textHeight, lineHeight));
    int bodyBottom = std::max(geometry.text.bottom(), geometry.count.bottom());
    if (event.changedPlaces) {
        const QSize badge = textSize(badgeFont(), placesBadge);
        geometry.badge = QRect(left, bodyBottom + 1 + bodySpacing, badge.width(), badge.height());
        bodyBottom = geometry.badge.bottom();
    }
    const int contentBottom = std::max({bodyBottom, geometry.time.bottom(), geometry.turn.bottom()});
    // bottom() is the last pixel inside, hence the + 1. For a row at 0 with 20 pixels of text, the
    // bottom is 27 and the height 27 + 1 + 8 = 36.
    geometry.height = contentBottom + 1 - area.top() + rowPadding;
    return geometry;
}

// Wrapping makes the height depend on the width, so sizes have to be asked for again when the
// view's width changes.
QSize ThreadTimelineDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    return {itemRowWidth(option), layOut(option, index.row()).height};
}

// The base class is not called, so the style draws no background for selected or hovered rows.
void ThreadTimelineDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    const ThreadTimelineModel::Item& item = m_model.item(index.row());
    const Geometry geometry = layOut(option, index.row());
    const QPalette& palette = option.palette;
    if (item.heading) {
        ThreadTimelineDayHeading::paint(*painter, geometry.heading, *item.heading, palette);
        return;
    }
    const ThreadTimelineRow& event = *item.event;
    const QColor secondary = VorlaColor::secondaryLabel(palette);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    // A filled dot where a turn begins, a hollow one for an update within the turn.
    if (event.startsTurn) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(withAlpha(secondary, 0.8));
        painter->drawEllipse(geometry.marker);
    } else {
        painter->setPen(QPen(withAlpha(secondary, 0.45), 1));
        painter->setBrush(Qt::NoBrush);
        // The pen is centred on the outline, so the inset of half a pixel keeps the ring's outer
        // edge at the size of the filled dot.
        painter->drawEllipse(geometry.marker.adjusted(0.5, 0.5, -0.5, -0.5));
    }
    painter->setPen(secondary);
    painter->setFont(timeFont());
    painter->drawText(geometry.time, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                      m_model.calendar().shortTime(event.event.timestamp()));
    if (event.foldedCount) {
        painter->setFont(countFont());
        painter->drawText(geometry.count, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                          *event.foldedCount);
    }
    if (event.changedPlaces) {
        painter->setFont(badgeFont());
        painter->drawText(geometry.badge, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, placesBadge);
    }
    if (event.turnLabel) {
        painter->setFont(turnFont());
        painter->drawText(geometry.turn, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, *event.turnLabel);
    }
    const std::unique_ptr<QTextDocument> text = document(option, index.row(), geometry.text.width());
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette;
    // Applies to text to which the document gives no colour of its own.
    context.palette.setColor(QPalette::Text, event.startsTurn ? VorlaColor::label(palette) : secondary);
    // Moves the origin to the text's corner, so whatever is placed by the row's rectangles has to
    // be drawn before this.
    painter->translate(geometry.text.topLeft());
    text->documentLayout()->draw(painter, context);
    painter->restore();
}

// Gives nothing for a heading, for a point outside the text and for text without a link.
std::optional<QUrl> ThreadTimelineDelegate::linkAt(const QStyleOptionViewItem& option,
                                                   const QModelIndex& index, const QPoint& position) const {
    const ThreadTimelineModel::Item& item = m_model.item(index.row());
    if (!item.event) {
        return std::nullopt;
    }
    const Geometry geometry = layOut(option, index.row());
    if (!geometry.text.contains(position)) {
        return std::nullopt;
    }
    const std::unique_ptr<QTextDocument> text = document(option, index.row(), geometry.text.width());
    // An exact hit gives -1 beside the characters, so the empty space after a short line does not
    // count as its link.
    const int character =
        text->documentLayout()->hitTest(QPointF(position - geometry.text.topLeft()), Qt::ExactHit);
    // The position found in the document is looked up in the item's text, so both have to count
    // characters alike.
    return character < 0 ? std::nullopt : item.text.linkAt(character);
}

// Takes over tooltips for valid rows completely: it returns true even with nothing to show, after
// hiding a tip left from another spot.
bool ThreadTimelineDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                       const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event->type() != QEvent::ToolTip || !index.isValid()) {
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }
    const ThreadTimelineModel::Item& item = m_model.item(index.row());
    QString tip;
    if (item.event && layOut(option, index.row()).time.contains(event->pos())) {
        tip = ThreadDetailControlsStyle::fullDateTime(item.event->event.timestamp(), m_model.calendar());
    } else if (const std::optional<QUrl> link = linkAt(option, index, event->pos())) {
        // Where the link leads, whatever its text claims.
        tip = link->toString(QUrl::FullyEncoded);
    }
    if (tip.isEmpty()) {
        QToolTip::hideText();
    } else {
        // A tooltip treats text that looks like markup as rich text, so the tip is escaped to
        // appear literally.
        QToolTip::showText(event->globalPos(), escapedForRichText(tip), view);
    }
    return true;
}

} // namespace vorla

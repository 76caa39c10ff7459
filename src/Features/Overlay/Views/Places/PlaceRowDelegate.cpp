/*
 * Draws each row straight from the Row that PlacesListModel has already worked out, not from the
 * model's item roles. sizeHint reserves the height and paint fills it, so both have to use the
 * same fonts, padding and gaps, or text is cut or rows drift apart. paint works inwards from both
 * ends: the icon at the left, the optional items from the right, and the title in whatever width
 * remains.
 */
#include "Features/Overlay/Views/Places/PlaceRowDelegate.h"

#include "DesignSystem/RoundedShape.h"
#include "DesignSystem/SelectionBackground.h"
#include "DesignSystem/ShortcutKeycap.h"
#include "DesignSystem/Spacing.h"
#include "DesignSystem/VorlaColor.h"
#include "DesignSystem/VorlaFont.h"
#include "Features/Overlay/Views/Places/PlaceIconView.h"
#include "Features/Overlay/Views/Places/PlacesListModel.h"

#include <QFontMetrics>
#include <QPainter>
#include <cmath>

namespace vorla {

namespace {

constexpr int padding = spacing::points(Spacing::small);
constexpr int itemGap = spacing::points(Spacing::small);
// Between one row and the next.
constexpr int rowGap = spacing::points(Spacing::xxxSmall);
constexpr int titleGap = spacing::points(Spacing::xxxSmall);
constexpr int badgeHorizontal = spacing::points(Spacing::xSmall);
constexpr int badgeVertical = spacing::points(Spacing::xxxSmall);

QFont titleFont() {
    return VorlaFont::system(14, QFont::Medium);
}

QFont smallFont() {
    return VorlaFont::system(11);
}

int lineHeight(const QFont& font) {
    return QFontMetrics(font).height();
}

} // namespace

PlaceRowDelegate::PlaceRowDelegate(const PlacesListModel& model, QObject* parent)
    : QStyledItemDelegate(parent)
    , m_model(model) {}

// Measures with the same small font that paintBadge sets, so the centred text fits with its
// padding on both sides.
QSize PlaceRowDelegate::badgeSize(const QString& title) {
    const QFontMetrics metrics(smallFont());
    return {metrics.horizontalAdvance(title) + 2 * badgeHorizontal, metrics.height() + 2 * badgeVertical};
}

void PlaceRowDelegate::paintBadge(QPainter& painter, const QRect& rect, const QString& title,
                                  const QPalette& palette) {
    RoundedShape::fill(painter, rect, CornerRadius::keycap, VorlaColor::subtleFill(palette));
    painter.setFont(smallFont());
    painter.setPen(VorlaColor::secondaryLabel(palette));
    painter.drawText(rect, Qt::AlignCenter, title);
}

// The height is that of the tallest part, with padding above and below. An unavailable thread link
// needs a second line of text, so its row can be taller than the others.
QSize PlaceRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const PlacesListModel::Row& row = m_model.row(index.row());
    int text = lineHeight(titleFont());
    if (row.unavailable) {
        text += titleGap + lineHeight(smallFont());
    }
    // The key cap is measured for "1" whatever the row shows, so a row without a key cap is not
    // shorter for lacking one.
    const int content = std::max(
        {text, PlaceIconView::frameSize.height(), ShortcutKeycap::sizeFor(QStringLiteral("1")).height()});
    // Each row but the last carries the gap beneath it in its own height, so the summed heights
    // end exactly at the last row.
    const bool last = index.row() == m_model.rowCount() - 1;
    return {option.rect.width(), content + 2 * padding + (last ? 0 : rowGap)};
}

void PlaceRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    const PlacesListModel::Row& row = m_model.row(index.row());
    const QPalette& palette = option.palette;
    const bool last = index.row() == m_model.rowCount() - 1;
    // Takes off the gap that sizeHint added, which keeps the selection background out of it. The
    // two conditions for the last row must stay the same.
    const QRect rowRect = option.rect.adjusted(0, 0, 0, last ? 0 : -rowGap);
    // The view draws its rows with one painter, so the font, pen and render hint set here must not
    // leak into the next row.
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    SelectionBackground::paint(
        *painter, rowRect, {.selected = row.selected, .prominent = true, .cornerRadius = CornerRadius::row},
        palette);
    const QRect content = rowRect.adjusted(padding, padding, -padding, -padding);

    const QRect iconFrame(
        QPoint(content.left(), content.center().y() - PlaceIconView::frameSize.height() / 2),
        PlaceIconView::frameSize);
    PlaceIconView::paint(*painter, iconFrame, row.icon, row.favicon, palette);

    // The trailing items, from the edge inwards.
    int trailing = content.right() + 1;
    // Puts an item against the current trailing edge and moves that edge left past it and a gap.
    // The edge is exclusive: at 300, an item 40 wide covers 260 to 299. The added 1 makes up for
    // QRect::center() rounding down: in content from 0 to 39 the centre is 19, and an item 20 high
    // starts at 10.
    const auto place = [&](QSize size) {
        const QRect rect(QPoint(trailing - size.width(), content.center().y() - size.height() / 2 + 1), size);
        trailing = rect.left() - itemGap;
        return rect;
    };
    // The order of these three blocks is the order on screen, from the right: key cap, badge,
    // action title. One that is absent makes no call to place and so leaves no hole.
    if (!row.keycap.isEmpty()) {
        ShortcutKeycap::paint(*painter, place(ShortcutKeycap::sizeFor(row.keycap)), row.keycap, palette);
    }
    if (row.changed) {
        const QString badge = QStringLiteral("Changed");
        paintBadge(*painter, place(badgeSize(badge)), badge, palette);
    }
    if (!row.actionTitle.isEmpty()) {
        const QFontMetrics metrics(smallFont());
        const QRect rect = place({metrics.horizontalAdvance(row.actionTitle), metrics.height()});
        painter->setFont(smallFont());
        painter->setPen(VorlaColor::secondaryLabel(palette));
        painter->drawText(rect, Qt::AlignCenter, row.actionTitle);
    }

    // QRect::right() is the last pixel inside the icon, hence the 1 before the gap.
    const int textLeft = iconFrame.right() + 1 + itemGap;
    // Flexible space of at least a gap keeps the title off the trailing items.
    const int textWidth = std::max(0, trailing - textLeft);
    QFont title = titleFont();
    title.setStrikeOut(row.removed);
    const int titleHeight = lineHeight(title);
    const int textHeight = titleHeight + (row.unavailable ? titleGap + lineHeight(smallFont()) : 0);
    // Centres the one or two lines as a single block, so a title with a second line beneath it
    // moves up.
    const int top = content.center().y() - textHeight / 2 + 1;
    painter->setFont(title);
    painter->setPen(row.removed ? VorlaColor::secondaryLabel(palette) : VorlaColor::label(palette));
    // Eliding in the middle keeps both the start and the end of a long title readable.
    painter->drawText(QRect(textLeft, top, textWidth, titleHeight), Qt::AlignLeft | Qt::AlignVCenter,
                      QFontMetrics(title).elidedText(row.title, Qt::ElideMiddle, textWidth));
    if (row.unavailable) {
        painter->setFont(smallFont());
        painter->setPen(VorlaColor::secondaryLabel(palette));
        painter->drawText(QRect(textLeft, top + titleHeight + titleGap, textWidth, lineHeight(smallFont())),
                          Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("Thread unavailable"));
    }
    painter->restore();
}

} // namespace vorla

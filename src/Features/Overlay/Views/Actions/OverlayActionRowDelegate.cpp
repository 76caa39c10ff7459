/*
 * Measures and paints a row of the actions list from the roles of OverlayActionsModel. sizeHint
 * and paint take their geometry from the same RowLayout and detailHeight, so a change to spacing,
 * fonts or wrapping has to reach both, or the detail no longer fits the height reserved for it.
 * The key cap claims its room first, the text gets the width that is left, and a badge takes its
 * share from the title alone.
 */
#include "Features/Overlay/Views/Actions/OverlayActionRowDelegate.h"

#include "DesignSystem/CornerRadius.h"
#include "DesignSystem/SelectionBackground.h"
#include "DesignSystem/ShortcutKeycap.h"
#include "DesignSystem/Spacing.h"
#include "DesignSystem/VorlaColor.h"
#include "DesignSystem/VorlaFont.h"
#include "Features/Overlay/Views/Actions/OverlayActionsModel.h"

#include <QFontMetrics>
#include <QListView>
#include <QPainter>

namespace vorla {

namespace {

constexpr int horizontalPadding = spacing::points(Spacing::medium);
constexpr int verticalPadding = spacing::points(Spacing::small);
constexpr int columnSpacing = spacing::points(Spacing::medium);
constexpr int lineSpacing = spacing::points(Spacing::xxSmall);
constexpr int badgeSpacing = spacing::points(Spacing::small);
constexpr QMargins badgePadding{spacing::points(Spacing::xSmall), spacing::points(Spacing::xxxSmall),
                                spacing::points(Spacing::xSmall), spacing::points(Spacing::xxxSmall)};
const QString badgeText = QStringLiteral("Tip");

QFont titleFont() {
    return VorlaFont::system(13, QFont::Medium);
}

QFont smallFont() {
    return VorlaFont::system(11);
}

// Where the row's parts go within its rectangle.
struct RowLayout {
    QRect text;
    // Stays null for a row without a shortcut, which sizeHint and paint test for.
    QRect keycap;

    RowLayout(const QRect& rect, const QString& shortcut) {
        const QRect inside = rect.marginsRemoved({horizontalPadding, 0, horizontalPadding, 0});
        text = inside;
        if (!shortcut.isEmpty()) {
            const QSize cap = ShortcutKeycap::sizeFor(shortcut);
            // right() is the last column inside the rectangle, hence the + 1: with inside.right()
            // at 507 and a cap 30 wide, the cap starts at 478 and ends on 507.
            keycap =
                QRect(QPoint(inside.right() - cap.width() + 1, rect.center().y() - cap.height() / 2), cap);
            text.setRight(keycap.left() - columnSpacing);
        }
    }
};

// The height the detail adds under the title, line gap included; an empty detail adds neither.
int detailHeight(const QString& detail, int width) {
    if (detail.isEmpty()) {
        return 0;
    }
    // The 10000 leaves the height open, so the width alone decides the wrapping. A very narrow
    // list can leave a negative width, which max raises to 1.
    const QRect bounds = QFontMetrics(smallFont())
                             .boundingRect(QRect(0, 0, std::max(width, 1), 10000), Qt::TextWordWrap, detail);
    return lineSpacing + bounds.height();
}

// A row spans the list's width, less the gap the list keeps around each row.
int rowWidth(const QStyleOptionViewItem& option) {
    const auto* view = qobject_cast<const QListView*>(option.widget);
    // Spacing lies on both sides of a row: a viewport 500 wide with a spacing of 1 gives 498.
    return view != nullptr ? view->viewport()->width() - 2 * view->spacing() : option.rect.width();
}

} // namespace

QSize OverlayActionRowDelegate::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const int width = rowWidth(option);
    const RowLayout layout(QRect(0, 0, width, 0), index.data(OverlayActionsModel::shortcutRole).toString());
    const int titleHeight = QFontMetrics(titleFont()).height();
    const int capHeight = layout.keycap.isNull() ? 0 : layout.keycap.height();
    const int textHeight = titleHeight + detailHeight(index.data(OverlayActionsModel::detailRole).toString(),
                                                      layout.text.width());
    // The cap stands beside the text, so the taller of the two counts: 46 of text and a cap of 20
    // give 46 plus the paddings.
    return {width, std::max(textHeight, capHeight) + 2 * verticalPadding};
}

void OverlayActionRowDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
    const QPalette& colors = option.palette;
    const QString shortcut = index.data(OverlayActionsModel::shortcutRole).toString();
    const QString detail = index.data(OverlayActionsModel::detailRole).toString();
    const bool enabled = index.flags().testFlag(Qt::ItemIsEnabled);
    const RowLayout layout(option.rect, shortcut);

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing);
    SelectionBackground::paint(*painter, option.rect,
                               {.selected = index.data(OverlayActionsModel::selectedRole).toBool(),
                                .prominent = false,
                                .cornerRadius = CornerRadius::row},
                               colors);

    const QFontMetrics titleMetrics(titleFont());
    const int textHeight = titleMetrics.height() + detailHeight(detail, layout.text.width());
    // center() rounds down, which the + 1 evens out: in a row 40 high from 0 the centre is 19, so
    // 30 of text starts at 19 - 15 + 1 = 5 and leaves 5 below.
    int top = option.rect.center().y() - textHeight / 2 + 1;
    QRect titleRect(layout.text.left(), top, layout.text.width(), titleMetrics.height());

    const bool informational = index.data(OverlayActionsModel::informationalRole).toBool();
    QRect badge;
    if (informational) {
        const QFontMetrics badgeMetrics(smallFont());
        const QSize badgeSize = badgeMetrics.size(Qt::TextSingleLine, badgeText).grownBy(badgePadding);
        // The badge follows a short title directly and a long title gives way to it: with 300 of
        // width, a badge of 30 and a gap of 8, a title of 120 keeps its 120, while one of 290 is
        // cut to 262.
        const int titleWidth = std::min(titleMetrics.horizontalAdvance(index.data().toString()),
                                        titleRect.width() - badgeSize.width() - badgeSpacing);
        badge = QRect(QPoint(titleRect.left() + titleWidth + badgeSpacing,
                             titleRect.center().y() - badgeSize.height() / 2 + 1),
                      badgeSize);
        titleRect.setWidth(titleWidth);
    }

    painter->setFont(titleFont());
    painter->setPen(enabled ? VorlaColor::label(colors) : VorlaColor::secondaryLabel(colors));
    painter->drawText(titleRect, Qt::AlignLeft | Qt::AlignVCenter,
                      titleMetrics.elidedText(index.data().toString(), Qt::ElideRight, titleRect.width()));

    painter->setFont(smallFont());
    painter->setPen(VorlaColor::secondaryLabel(colors));
    if (!badge.isNull()) {
        painter->setPen(Qt::NoPen);
        painter->setBrush(VorlaColor::subtleFill(colors));
        painter->drawRoundedRect(badge, badge.height() / 2.0, badge.height() / 2.0);
        painter->setPen(VorlaColor::secondaryLabel(colors));
        painter->drawText(badge, Qt::AlignCenter, badgeText);
    }
    if (!detail.isEmpty()) {
        // The same gap and width as in detailHeight, so the lines break where they were measured.
        // bottom() is the title's last pixel row, hence the + 1.
        const QRect detailRect(layout.text.left(), titleRect.bottom() + 1 + lineSpacing, layout.text.width(),
                               option.rect.bottom() - titleRect.bottom());
        painter->drawText(detailRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, detail);
    }
    if (!layout.keycap.isNull()) {
        ShortcutKeycap::paint(*painter, layout.keycap, shortcut, colors);
    }
    painter->restore();
}

} // namespace vorla

/*
 * Computes the panel's frame and size limits from plain rectangles. onScreen derives limits and a
 * first frame from a screen's visible area; resized later applies those stored limits to a new
 * size, measured from where the panel is now. zoomedSize only turns a key into a wished-for size,
 * which may exceed the limits until it has gone through resized.
 */
#include "App/OverlayPlacement.h"

#include <algorithm>

namespace vorla {
namespace {

constexpr qreal screenMargin = 20;
constexpr qreal topAboveMiddle = 405;
constexpr QSizeF smallestSize{590, 380};
constexpr QSizeF largestSize{1000, 900};
constexpr qreal zoomStep = 60;

QRectF usableArea(const QRectF& visibleFrame) {
    return visibleFrame.adjusted(screenMargin, screenMargin, -screenMargin, -screenMargin);
}

} // namespace

OverlayPlacement OverlayPlacement::onScreen(const QRectF& visibleFrame, const QSizeF& requestedSize) {
    const QRectF area = usableArea(visibleFrame);
    // On a 1920 by 1080 area the usable middle is 540, so the top is 135; on 1366 by 768 it would
    // be 384 - 405 = -21, and the usable top of 20 wins.
    const qreal top = std::max(area.center().y() - topAboveMiddle, area.top());
    const qreal availableHeight = area.bottom() - top;
    OverlayPlacement placement;
    // A screen too small for the smallest size lowers the minimum too, so the minimum never
    // exceeds the maximum.
    placement.minimumSize = {std::min(area.width(), smallestSize.width()),
                             std::min(availableHeight, smallestSize.height())};
    placement.maximumSize = {std::min(area.width(), largestSize.width()),
                             std::min(availableHeight, largestSize.height())};
    const qreal width = std::min(std::max(requestedSize.width(), placement.minimumSize.width()),
                                 placement.maximumSize.width());
    const qreal height = std::min(std::max(requestedSize.height(), placement.minimumSize.height()),
                                  placement.maximumSize.height());
    placement.frame = QRectF(area.center().x() - width * 0.5, top, width, height);
    return placement;
}

QRectF OverlayPlacement::resized(const QRectF& visibleFrame, const QRectF& currentFrame,
                                 const QSizeF& requestedSize) const {
    const QRectF area = usableArea(visibleFrame);
    const qreal width = std::min(std::max(requestedSize.width(), minimumSize.width()),
                                 std::min(area.width(), maximumSize.width()));
    // The room is measured down from the panel's present top edge, and the upper limit is applied
    // last, so it wins over the minimum when the panel sits low.
    const qreal height = std::min(std::max(requestedSize.height(), minimumSize.height()),
                                  std::min(area.bottom() - currentFrame.top(), maximumSize.height()));
    // Clamped to the left edge, then the right: a 700 wide panel at x 20 widened to 1000 would
    // start at -130 and is put back at 20.
    const qreal x =
        std::min(std::max(currentFrame.center().x() - width * 0.5, area.left()), area.right() - width);
    return {x, currentFrame.top(), width, height};
}

std::optional<QSizeF> OverlayPlacement::zoomedSize(QKeyCombination key, const QSizeF& currentSize) {
    // The keypad's flag says only where the key sits; Ctrl with the keypad's plus zooms as well.
    const Qt::KeyboardModifiers modifiers =
        key.keyboardModifiers() &
        (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    const Qt::Key pressed = key.key();
    // Plus is a shifted key on some keyboard layouts and a plain one on others, so it counts with
    // and without Shift.
    const bool taller =
        (modifiers == Qt::ControlModifier && (pressed == Qt::Key_Plus || pressed == Qt::Key_Equal)) ||
        (modifiers == (Qt::ControlModifier | Qt::ShiftModifier) && pressed == Qt::Key_Plus);
    if (taller) {
        // Not clamped here: at a height of 900 this asks for 960, and resized brings it back to
        // 900.
        return QSizeF(currentSize.width(), currentSize.height() + zoomStep);
    }
    if (modifiers == Qt::ControlModifier && pressed == Qt::Key_Minus) {
        return QSizeF(currentSize.width(), currentSize.height() - zoomStep);
    }
    if (modifiers == Qt::ControlModifier && pressed == Qt::Key_0) {
        return defaultSize;
    }
    return std::nullopt;
}

std::optional<qsizetype> OverlayPlacement::screenContainingMostOf(const QList<QRectF>& screens,
                                                                  const QRectF& window) {
    if (screens.isEmpty()) {
        return std::nullopt;
    }
    qsizetype best = 0;
    qreal bestArea = 0;
    for (qsizetype index = 0; index < screens.size(); ++index) {
        const QRectF shared = screens[index].intersected(window);
        const qreal area = shared.width() * shared.height();
        // Strictly greater, so a tie keeps the earlier screen, and a window that overlaps none
        // leaves index 0.
        if (area > bestArea) {
            best = index;
            bestArea = area;
        }
    }
    return best;
}

} // namespace vorla

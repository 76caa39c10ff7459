#pragma once

#include <QKeyCombination>
#include <QList>
#include <QRectF>
#include <QSizeF>
#include <optional>

namespace vorla {

// Where the overlay panel goes and how large it may be. Pure geometry in the desktop's coordinates
// (origin at the top left, y downwards), so every rule is tested without a screen.
struct OverlayPlacement {
    // The designed size, also what Ctrl+0 restores.
    static constexpr QSizeF defaultSize{700, 540};

    QSizeF minimumSize;
    QSizeF maximumSize;
    QRectF frame;

    // The panel on a screen with this visible area: centred horizontally, its top edge 405 points above
    // the middle of the usable area or at its top when that is lower, growing downwards; never larger than
    // the area inset by 20 points.
    static OverlayPlacement onScreen(const QRectF& visibleFrame, const QSizeF& requestedSize);

    // The frame after a resize to `requestedSize` within the limits of this placement: the top edge stays,
    // the horizontal centre stays unless that would leave the usable area.
    QRectF resized(const QRectF& visibleFrame, const QRectF& currentFrame, const QSizeF& requestedSize) const;

    // The size a zoom key asks for (Ctrl+plus or Ctrl+equals taller, Ctrl+minus shorter, Ctrl+0 the
    // designed size), or none for any other key.
    static std::optional<QSizeF> zoomedSize(QKeyCombination key, const QSizeF& currentSize);

    // The index of the screen holding the largest part of `window`; the first screen when none holds any
    // of it, an earlier screen on a tie; none without screens.
    static std::optional<qsizetype> screenContainingMostOf(const QList<QRectF>& screens,
                                                           const QRectF& window);
};

} // namespace vorla

#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>

namespace vorla::tagLayerGeometry {

// Where the tag picker stands over the thread's tags row, in the overlay content's coordinates: at most 340
// wide and 24 narrower than the overlay, aligned with the row's left edge yet 12 from both sides of the
// overlay, its bottom edge 5 above the row, growing upwards by as much as the room above the row allows.
struct PickerPlacement {
    int x = 0;
    int width = 0;
    // The picker's bottom edge; never above the overlay's top.
    int bottom = 0;
    // The most the picker may grow to; none left reads as 0.
    int maximumHeight = 0;

    friend bool operator==(const PickerPlacement&, const PickerPlacement&) = default;
};
PickerPlacement picker(const QRect& tagsRow, const QSize& layer);

// Where the suggestions of the field completing a hashtag stand: 5 under the field, never nearer than 12 to
// the overlay's left edge, as wide as the widest label plus 45 (160 to 340, and never wider than the field),
// and as tall as the room left under it, keeping 58 free at the bottom.
struct SuggestionsPlacement {
    QPoint topLeft;
    int width = 0;
    int maximumHeight = 0;

    friend bool operator==(const SuggestionsPlacement&, const SuggestionsPlacement&) = default;
};
// None when there is nothing to offer, when the field's top lies above the overlay, or when less than 49
// is left for the list. `widestLabel` is the widest row label measured in the 13-point system font.
std::optional<SuggestionsPlacement> suggestions(const QRect& field, const QSize& layer, qreal widestLabel,
                                                bool hasRows);

} // namespace vorla::tagLayerGeometry

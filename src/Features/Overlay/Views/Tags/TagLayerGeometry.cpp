/*
 * Computes where the tag picker and the tag suggestions go within a layer, by arithmetic alone:
 * the picker above the tags row, the suggestions below the field.
 */
#include "Features/Overlay/Views/Tags/TagLayerGeometry.h"

#include <algorithm>
#include <cmath>

namespace vorla::tagLayerGeometry {

namespace {
constexpr int pickerWidthCap = 340;
constexpr int pickerSideAllowance = 24;
constexpr int edgeMargin = 12;
constexpr int pickerGap = 5;
constexpr int pickerHeightReserve = 17;
constexpr int suggestionGap = 5;
constexpr int suggestionTextAllowance = 45;
constexpr int suggestionMinimumWidth = 160;
constexpr int suggestionMaximumWidth = 340;
constexpr int bottomReserve = 58;
constexpr int minimumSuggestionHeight = 49;
} // namespace

// In a layer 300 wide the width is 276, and x is held to 12 even if the row starts at 50, so the
// right edge stays inside. A row at y 100 gives a bottom of 95 and a maximum height of 83.
PickerPlacement picker(const QRect& tagsRow, const QSize& layer) {
    const int width = std::min(layer.width() - pickerSideAllowance, pickerWidthCap);
    return {.x = std::min(std::max(tagsRow.x(), edgeMargin), layer.width() - width - edgeMargin),
            .width = width,
            .bottom = std::max(tagsRow.y() - pickerGap, 0),
            .maximumHeight = std::max(tagsRow.y() - pickerHeightReserve, 0)};
}

std::optional<SuggestionsPlacement> suggestions(const QRect& field, const QSize& layer, qreal widestLabel,
                                                bool hasRows) {
    const int fieldBottom = field.y() + field.height();
    const int available = layer.height() - fieldBottom - bottomReserve;
    if (!hasRows || field.y() < 0 || available < minimumSuggestionHeight) {
        return std::nullopt;
    }
    const int measured = static_cast<int>(std::ceil(widestLabel)) + suggestionTextAllowance;
    // The field's width is applied last and overrides the minimum: a label of 100.2 measures 146,
    // is raised to 160, and becomes 150 in a field that wide.
    const int width =
        std::min(std::clamp(measured, suggestionMinimumWidth, suggestionMaximumWidth), field.width());
    return SuggestionsPlacement{.topLeft = {std::max(field.x(), edgeMargin), fieldBottom + suggestionGap},
                                .width = width,
                                .maximumHeight = available};
}

} // namespace vorla::tagLayerGeometry

/*
 * Checks the arithmetic that places the tag picker above the tags row and the suggestions below a
 * field, without building any widget. Each table row gives rectangles in the overlay's coordinates
 * and the placement expected from them. A picker always gets a placement, if need be with no
 * height, while suggestions get none when they don't fit or have nothing to show.
 */
#include "Features/Overlay/Views/Tags/TagLayerGeometry.h"

#include <gtest/gtest.h>

namespace vorla::testing {
namespace {

using namespace vorla::tagLayerGeometry;

// In the first case the bottom is 480 - 5 = 475 and the height 480 - 17 = 463. In a layer 300 wide
// the width drops from 340 to 300 - 24 = 276. With the row at 3, both 3 - 5 and 3 - 17 fall below
// zero and become 0.
TEST(TagLayerGeometryTest, ThePickerStandsAboveTheTagsRowWithinTheOverlay) {
    const struct {
        QRect tagsRow;
        QSize layer;
        PickerPlacement expected;
    } cases[] = {
        // Aligned with the row, 5 above it, as high as the row's top less 17.
        {{40, 480, 300, 24}, {700, 540}, {.x = 40, .width = 340, .bottom = 475, .maximumHeight = 463}},
        // A narrow overlay: 24 narrower than it, 12 from its right edge before the row's left edge.
        {{40, 480, 200, 24}, {300, 540}, {.x = 12, .width = 276, .bottom = 475, .maximumHeight = 463}},
        // Never nearer than 12 to the left edge.
        {{4, 480, 200, 24}, {700, 540}, {.x = 12, .width = 340, .bottom = 475, .maximumHeight = 463}},
        // A row at the very top leaves no room; nothing goes negative.
        {{40, 3, 200, 24}, {700, 540}, {.x = 40, .width = 340, .bottom = 0, .maximumHeight = 0}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(picker(c.tagsRow, c.layer), c.expected)
            << c.tagsRow.x() << "," << c.tagsRow.y() << " in " << c.layer.width();
    }
}

// The list starts 5 under the field, and its height is what remains under the field less 58: a
// field ending at 58 in a layer of 540 leaves 540 - 58 - 58 = 424. For the width, 150.2 + 45 =
// 195.2 rounds up to 196. One ending at 433 still leaves 49, but one ending at 440 would leave 42
// and gets no list.
TEST(TagLayerGeometryTest, SuggestionsHangUnderTheFieldWhereThereIsRoom) {
    const QSize layer(700, 540);
    const struct {
        const char* what;
        QRect field;
        qreal widestLabel;
        bool hasRows;
        std::optional<SuggestionsPlacement> expected;
    } cases[] = {
        {"short labels take the least width",
         {16, 0, 668, 58},
         40.2,
         true,
         SuggestionsPlacement{.topLeft = {16, 63}, .width = 160, .maximumHeight = 424}},
        {"a measured label plus 45, rounded up",
         {16, 0, 668, 58},
         150.2,
         true,
         SuggestionsPlacement{.topLeft = {16, 63}, .width = 196, .maximumHeight = 424}},
        {"a wide label is capped at 340",
         {16, 0, 668, 58},
         300,
         true,
         SuggestionsPlacement{.topLeft = {16, 63}, .width = 340, .maximumHeight = 424}},
        {"or at the field's width",
         {4, 100, 220, 30},
         300,
         true,
         SuggestionsPlacement{.topLeft = {12, 135}, .width = 220, .maximumHeight = 352}},
        {"107 above the bottom leaves 49",
         {16, 403, 400, 30},
         10,
         true,
         SuggestionsPlacement{.topLeft = {16, 438}, .width = 160, .maximumHeight = 49}},
        {"100 above the bottom leaves too little", {16, 410, 400, 30}, 10, true, std::nullopt},
        {"a field scrolled above the top", {16, -1, 400, 30}, 10, true, std::nullopt},
        {"nothing to offer", {16, 0, 668, 58}, 0, false, std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(suggestions(c.field, layer, c.widestLabel, c.hasRows), c.expected) << c.what;
    }
}

} // namespace
} // namespace vorla::testing

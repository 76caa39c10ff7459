/*
 * Checks that a tag cycle steps through a fixed list of names, wrapping at the end, and counts as
 * running only for its own field with exactly the input it last noted.
 */
#include "Features/Overlay/Session/Tags/TagCycle.h"

#include <gtest/gtest.h>

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

TEST(TagCycleTest, AdvancesThroughItsFrozenNamesWhileTheFieldKeepsItsInput) {
    TagCycle cycle(OverlayField::title, {u"alpha"_s, u"beta"_s});
    EXPECT_EQ(cycle.name(), u"alpha"_s);
    const OverlayTextInput written = OverlayTextInput::caretAtEnd(u"#alpha"_s);
    cycle.setInput(written);
    EXPECT_TRUE(cycle.runsOn(OverlayField::title, written));
    EXPECT_FALSE(cycle.runsOn(OverlayField::search, written));
    // The noted input has its caret at 6, after `#alpha`. The same text with the caret at 1 is a
    // different input.
    EXPECT_FALSE(cycle.runsOn(OverlayField::title, {u"#alpha"_s, {1, 0}})) << "the caret moved";

    cycle.advance();
    EXPECT_EQ(cycle.name(), u"beta"_s);
    cycle.advance();
    EXPECT_EQ(cycle.index(), 0) << "from the last name back to the first";
}

} // namespace
} // namespace vorla::testing

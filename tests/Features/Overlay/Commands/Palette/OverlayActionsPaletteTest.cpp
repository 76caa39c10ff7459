/*
 * Tests the palette's filtering and selection on a fixed list of rows, with no session or overlay
 * around it. Tips and disabled rows are listed like the others but are passed over by the
 * selection, which wraps at both ends. Setting a query narrows the rows and picks the selection
 * anew.
 */
#include "Features/Overlay/Commands/Palette/OverlayActionsPalette.h"

#include "Features/Overlay/Commands/ActionIDs.h"

#include <gtest/gtest.h>

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

OverlayAction runnable(const QString& id, const QString& title) {
    return {id, title, {}, {}, true, [] {}};
}

// Has an action to perform like a runnable row, so only the enabled flag can be what keeps it from
// being selected.
OverlayAction disabled(const QString& id, const QString& title) {
    return {id, title, {}, u"Not now."_s, false, [] {}};
}

// A tip first and a disabled row between the runnable ones, as the palette's lists have them.
QList<OverlayAction> rows() {
    return {
        OverlayAction::informational(u"navigate"_s, u"Select a thread"_s, u"↑↓ / ⇥"_s),
        runnable(u"new"_s, u"New thread"_s),
        disabled(u"copyUpdate"_s, u"Copy update"_s),
        runnable(u"resolve"_s, u"Resolve"_s),
        runnable(u"delete"_s, u"Delete thread…"_s),
        OverlayAction::informational(u"filter"_s, u"Filter by tag"_s, u"#"_s),
    };
}

TEST(OverlayActionsPaletteTest, OpensOnTheFirstRowThatCanRun) {
    const OverlayActionsPalette palette(rows());
    EXPECT_EQ(palette.selectedID(), u"new"_s);
    EXPECT_EQ(palette.matches().size(), 6);

    const OverlayActionsPalette onlyTips(
        {OverlayAction::informational(u"a"_s, u"A"_s, {}), disabled(u"b"_s, u"B"_s)});
    EXPECT_FALSE(onlyTips.selectedID());
    EXPECT_FALSE(onlyTips.selected());
}

TEST(OverlayActionsPaletteTest, SelectionSkipsTipsAndUnavailableRowsAndWraps) {
    OverlayActionsPalette palette(rows());
    const struct {
        int offset;
        const char16_t* selected;
    } steps[] = {{1, u"resolve"}, {1, u"delete"},   {1, u"new"},
                 {-1, u"delete"}, {-1, u"resolve"}, {-1, u"new"}};
    // From "new", one step down skips "copyUpdate" and lands on "resolve". From "delete", the next
    // step passes the tips at the end and the start and returns to "new".
    for (const auto& step : steps) {
        palette.moveSelection(step.offset);
        EXPECT_EQ(palette.selectedID(), QString::fromUtf16(step.selected)) << "after " << step.offset;
    }
    palette.select(u"navigate"_s);
    palette.select(u"copyUpdate"_s);
    EXPECT_EQ(palette.selectedID(), u"new"_s) << "a tip or an unavailable row is never selected";
}

TEST(OverlayActionsPaletteTest, TypingNarrowsTheRowsAndSelectsTheFirstThatCanRunAfresh) {
    OverlayActionsPalette palette(rows());
    palette.setQuery(u"thread"_s);
    // The tip is listed too, since its title "Select a thread" matches, but the selection starts
    // at "new".
    EXPECT_EQ(ids(palette.matches()), (QStringList{u"navigate"_s, u"new"_s, u"delete"_s}));
    EXPECT_EQ(palette.selectedID(), u"new"_s);

    palette.moveSelection(1);
    ASSERT_EQ(palette.selectedID(), u"delete"_s);
    palette.setQuery(u"thread "_s);
    EXPECT_EQ(palette.selectedID(), u"new"_s)
        << "a new text selects the first again, though delete still matches";

    palette.setQuery(u"zzz"_s);
    EXPECT_TRUE(palette.matches().isEmpty());
    EXPECT_FALSE(palette.selected());
    // Moving with no rows left has to be harmless and leave the selection empty.
    palette.moveSelection(1);
    EXPECT_FALSE(palette.selectedID()) << "nothing to move through";

    // A query of blanks alone filters nothing, so all six rows return.
    palette.setQuery(u"  "_s);
    EXPECT_EQ(palette.matches().size(), 6);
    EXPECT_EQ(palette.selectedID(), u"new"_s);
}

} // namespace
} // namespace vorla::testing

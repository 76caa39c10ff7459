/*
 * Checks the wording of the thread list as plain functions of a small state value, with no session
 * or widget involved. The first two tests walk tables that pair a state with the expected text,
 * and the last compares the search field's two texts with each other and with fixed strings. A
 * state left at its defaults stands for the open list without a search or filter. Designated
 * initializers name only the fields that differ from it, and they must follow the order in which
 * the fields are declared.
 */
#include "Features/Overlay/Views/List/ThreadListText.h"

#include <gtest/gtest.h>

namespace vorla::testing {

using namespace Qt::StringLiterals;

namespace {

using State = ThreadListText::ListState;
using Empty = ThreadListText::EmptyState;

// A query and a tag filter give the same text in the resolved list. In the open list they share a
// title, but the filter has its own hint about removing it. The snoozed hint stays the same with
// or without a query.
TEST(ThreadListText, EmptyStateNamesTheListAndWhatNarrowsIt) {
    const std::vector<std::pair<State, Empty>> cases{
        {{.showingResolved = true},
         {u"vorla.resolved"_s, u"No resolved threads"_s, u"Threads you resolve will appear here."_s}},
        {{.query = u"x"_s, .showingResolved = true},
         {u"vorla.resolved"_s, u"No matching resolved threads"_s,
          u"Try another search or remove a tag filter."_s}},
        {{.hasTagFilter = true, .showingResolved = true},
         {u"vorla.resolved"_s, u"No matching resolved threads"_s,
          u"Try another search or remove a tag filter."_s}},
        {{.showingSnoozed = true},
         {u"moon.zzz"_s, u"No snoozed threads"_s,
          u"Snoozed threads return automatically when their time arrives."_s}},
        {{.query = u"x"_s, .showingSnoozed = true},
         {u"moon.zzz"_s, u"No matching snoozed threads"_s,
          u"Snoozed threads return automatically when their time arrives."_s}},
        {{.query = u"x"_s}, {u""_s, u"No matching threads"_s, u""_s}},
        {{}, {u"vorla.thread"_s, u"No open threads"_s, u"Type the work you want to keep track of."_s}},
        {{.hasTagFilter = true},
         {u"vorla.thread"_s, u"No matching threads"_s,
          u"Remove a tag filter or create a thread in this group."_s}},
    };
    for (const auto& [state, expected] : cases) {
        // The expected title is printed on failure because the loop would otherwise not tell which
        // case broke.
        EXPECT_EQ(ThreadListText::emptyState(state), expected) << expected.title.toStdString();
    }
}

// The result count matters only while there is a query. With a tag filter alone, 1 result still
// reads as 5 open, because the total comes from counts.
TEST(ThreadListText, CountReadsResultsWhileSearchingElseTheWholeList) {
    const ThreadListCounts counts{.open = 5, .snoozed = 3, .resolved = 7};
    // Zero takes the plural and one the singular, and the 4 passed beside an empty query must not
    // show up in the text.
    const std::vector<std::tuple<State, qsizetype, QString>> cases{
        {{.query = u"a"_s}, 1, u"1 result"_s},           {{.query = u"a"_s}, 0, u"0 results"_s},
        {{.query = u"a"_s}, 12, u"12 results"_s},        {{}, 4, u"5 open"_s},
        {{.hasTagFilter = true}, 1, u"5 open"_s},        {{.showingSnoozed = true}, 4, u"3 snoozed"_s},
        {{.showingResolved = true}, 4, u"7 resolved"_s},
    };
    for (const auto& [state, results, expected] : cases) {
        EXPECT_EQ(ThreadListText::countText(state, results, counts), expected);
    }
}

TEST(ThreadListText, SearchFieldNamesTheListShown) {
    EXPECT_EQ(ThreadListText::searchPlaceholder({}), QStringLiteral("Search threads, or type to create one"));
    EXPECT_EQ(ThreadListText::searchAccessibilityLabel({}), QStringLiteral("Search threads"));
    // The resolved and snoozed lists use one text for both purposes. The open list differs, since
    // its placeholder also says that typing can create a thread.
    for (const State& state : {State{.showingResolved = true}, State{.showingSnoozed = true}}) {
        EXPECT_EQ(ThreadListText::searchPlaceholder(state), ThreadListText::searchAccessibilityLabel(state));
    }
    EXPECT_EQ(ThreadListText::searchPlaceholder({.showingResolved = true}),
              QStringLiteral("Search resolved threads"));
    EXPECT_EQ(ThreadListText::searchPlaceholder({.showingSnoozed = true}),
              QStringLiteral("Search snoozed threads"));
}

} // namespace
} // namespace vorla::testing

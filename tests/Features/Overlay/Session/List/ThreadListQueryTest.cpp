/*
 * Tests the query behind the list as a plain value, with no store or session: the search text, the
 * tag filters, the switch between lists and the marked token. Each test changes a query through
 * its own methods and reads the result back, since a change to one part can affect another.
 */
#include "Features/Overlay/Session/List/ThreadListQuery.h"

#include <gtest/gtest.h>

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

TEST(ThreadListQueryTest, TheTextLeavesHashtagsAndTheTagBeingTypedOut) {
    // A finished hashtag and the one at the caret are both left out. In "#we fix" the caret stands
    // at 3, right behind "#we".
    const struct {
        OverlayTextInput input;
        QString text;
    } cases[] = {
        {OverlayTextInput::caretAtEnd(u"fix login"_s), u"fix login"_s},
        {OverlayTextInput::caretAtEnd(u"fix #web login"_s), u"fix login"_s},
        {OverlayTextInput::caretAtEnd(u"fix #we"_s), u"fix"_s},
        {{u"#we fix"_s, {3, 0}}, u"fix"_s},
        {OverlayTextInput(), QString()},
    };
    for (const auto& testCase : cases) {
        ThreadListQuery query;
        query.setSearchInput(testCase.input);
        EXPECT_EQ(query.text(), testCase.text) << testCase.input.text.toStdString();
    }
}

TEST(ThreadListQueryTest, AtMostOneListIsOnAndSwitchingUnmarksTheToken) {
    ThreadListQuery query;
    // Marks a token first, so that the switch has a mark to remove.
    query.setSelectedFilter(SearchFilter::resolved());
    query.toggleResolved();
    EXPECT_TRUE(query.showingResolved());
    EXPECT_FALSE(query.selectedFilter());

    // Snoozed replaces resolved and does not join it. Toggling it once more leaves neither list
    // on.
    query.toggleSnoozed();
    EXPECT_TRUE(query.showingSnoozed());
    EXPECT_FALSE(query.showingResolved());
    query.toggleSnoozed();
    EXPECT_FALSE(query.showingSnoozed());

    query.toggleResolved();
    query.showOpenThreads();
    EXPECT_FALSE(query.showingResolved());
}

TEST(ThreadListQueryTest, BackspaceMarksTheLastTagThenTheListThatIsOn) {
    const QUuid web = QUuid::createUuid();
    const QUuid api = QUuid::createUuid();
    ThreadListQuery query;
    EXPECT_FALSE(query.lastToken());
    // While no tag filters, the list switch is the last token. Tags go before it, the newest
    // first.
    query.toggleSnoozed();
    EXPECT_EQ(query.lastToken(), SearchFilter::snoozed());
    query.addFilterTag(web);
    query.addFilterTag(api);
    // Adding web again neither repeats it nor moves it behind api, so api is still the last token.
    query.addFilterTag(web);
    EXPECT_EQ(query.filterTagIDs(), (QList<QUuid>{web, api})) << "a tag filters once";
    EXPECT_EQ(query.lastToken(), SearchFilter::tag(api));

    query.setSelectedFilter(SearchFilter::tag(api));
    // Removing the marked tag clears the mark as well, or it would point at a filter that is gone.
    query.removeFilterTag(api);
    EXPECT_EQ(query.filterTagIDs(), QList<QUuid>{web});
    EXPECT_FALSE(query.selectedFilter());

    query.setSearchInput(OverlayTextInput::caretAtEnd(u"x"_s));
    query.clearSearch();
    EXPECT_EQ(query.searchInput(), OverlayTextInput());
    EXPECT_TRUE(query.filterTagIDs().isEmpty());
    EXPECT_TRUE(query.showingSnoozed()) << "the list switch stays";
}

} // namespace
} // namespace vorla::testing

/*
 * Tests the list through a running session: which thread is selected, how long filters last, and
 * what an action costs in searches. The session runs on a store that counts searches, and
 * searchesFor compares the counter before and after an action. Tests move the clock by assigning
 * now and change the store behind the list's back, then check that the selection, the matches and
 * the counts follow.
 */
#include "Features/Overlay/Session/OverlaySessionFixture.h"

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

// Two open threads that the search tells apart, and nothing else: the list with no view on it.
class OverlayListTest : public OverlaySessionTest {
protected:
    void SetUp() override {
        billing = WorkTag{QUuid::createUuid(), u"billing"_s};
        ops = WorkTag{QUuid::createUuid(), u"ops"_s};
        // Two hours old against one minute, so this thread is listed first and is the one a new
        // session selects. It alone carries tags, so a tag filter tells the two apart.
        invoices = makeThread(u"Invoice run"_s, ThreadTurn::mine, now.addingSeconds(-7200), {},
                              {billing.id, ops.id});
        deploy = makeThread(u"Deploy review"_s, ThreadTurn::mine, now.addingSeconds(-60));
        start<CountingThreadStore>({invoices, deploy}, {billing, ops});
    }

    OverlayList& list() { return session->list(); }

    // The searches run by the action.
    int searchesFor(const std::function<void()>& action) {
        // The cast is unchecked. It holds because SetUp starts the session with a
        // CountingThreadStore; a test that starts another kind of store must not call this.
        auto& counting = static_cast<CountingThreadStore&>(*store);
        const int before = counting.searches;
        action();
        return counting.searches - before;
    }

    WorkTag billing;
    WorkTag ops;
    WorkThread invoices;
    WorkThread deploy;
};

TEST_F(OverlayListTest, TheSelectionFollowsTheTypedTextButNotTheCaret) {
    EXPECT_EQ(list().selectedID(), invoices.id) << "a new session selects the first match";

    list().setSearchInput(OverlayTextInput::caretAtEnd(u"deploy"_s));
    EXPECT_EQ(list().selectedID(), deploy.id);

    list().setSearchInput({});
    list().select(deploy.id);
    // Switching to the resolved threads and back gives up the selection made above and lands on
    // the first match again.
    list().toggleResolvedThreads();
    list().toggleResolvedThreads();
    ASSERT_EQ(list().selectedID(), invoices.id);
    // Without a filter there is no token to mark, so backspace reports false. Once ops filters the
    // list, the same call marks it.
    ASSERT_TRUE(list().backspaceSearchFilter() == false);
    filterBy({ops.id});
    ASSERT_TRUE(list().backspaceSearchFilter());
    ASSERT_EQ(list().query().selectedFilter(), SearchFilter::tag(ops.id));
    list().setSearchInput(OverlayTextInput::caretAtEnd(u"inv"_s));
    EXPECT_FALSE(list().query().selectedFilter()) << "typing unmarks the marked token";

    // Starts from no selection, so that a caret move which selected something would show.
    list().select(std::nullopt);
    list().setSearchInput({u"inv"_s, {0, 0}});
    EXPECT_EQ(list().selectedID(), std::nullopt) << "a caret move alone selects nothing";
}

TEST_F(OverlayListTest, ADismissedCompletionLastsOnlyWhileTheTextStaysTheOneItWasDismissedAt) {
    list().setSearchInput(OverlayTextInput::caretAtEnd(u"#inv"_s));
    session->tags().dismiss(OverlayField::search);
    // The caret moves but the text is still "#inv", so the dismissal holds. One more letter makes
    // it "#invo" and ends it.
    list().setSearchInput({u"#inv"_s, {1, 0}});
    EXPECT_EQ(session->tags().dismissedCompletion(), std::optional(u"#inv"_s));
    list().setSearchInput(OverlayTextInput::caretAtEnd(u"#invo"_s));
    EXPECT_FALSE(session->tags().dismissedCompletion());
}

TEST_F(OverlayListTest, ATagFilterLastsAsLongAsTheStoreKeepsItsTag) {
    filterBy({billing.id, ops.id});
    // With both filters on, the invoice thread is the one match. Clearing the selection first
    // makes it visible if the tag change below were to select something.
    list().select(std::nullopt);

    // The store keeps a tag that its last thread gave up, so its filter stays and lists nothing.
    ASSERT_TRUE(store->removeTag(invoices.id, billing.id));
    EXPECT_EQ(list().query().filterTagIDs(), (QList<QUuid>{billing.id, ops.id}));
    EXPECT_EQ(list().selectedID(), std::nullopt);

    // Deleting the only thread that carries a tag drops the tag, and the filter with it.
    filterBy({ops.id});
    deleteFromStore(invoices.id);
    EXPECT_TRUE(list().query().filterTagIDs().isEmpty());
    EXPECT_EQ(list().selectedID(), deploy.id) << "the selection moves to the first match";
}

TEST_F(OverlayListTest, AKeystrokeAnArrowOrAStoreChangeSearchesAtMostOnce) {
    // Both titles contain an "r", "Invoice run" and "Deploy review", so both stay listed and the
    // arrows have somewhere to go.
    EXPECT_EQ(searchesFor([&] { list().setSearchInput(OverlayTextInput::caretAtEnd(u"r"_s)); }), 1);
    EXPECT_EQ(list().selectedID(), invoices.id);
    EXPECT_EQ(searchesFor([&] {
                  list().moveSelection(1, Wrapping::clamped);
                  list().moveSelection(-1, Wrapping::wrapping);
                  list().matches();
              }),
              0)
        << "the arrows move through the list already found";
    EXPECT_EQ(searchesFor([&] { list().setSearchInput({u"r"_s, {0, 0}}); }), 0) << "a caret move";

    // No snooze is running, so ten minutes later the list already found is still right.
    now = now.addingSeconds(600);
    EXPECT_EQ(searchesFor([&] { list().moveSelection(1, Wrapping::clamped); }), 0)
        << "time alone changes nothing here";

    // The rename makes the found list stale. The arrow and the call to matches both need the new
    // one, yet they share one search.
    EXPECT_EQ(searchesFor([&] {
                  ASSERT_TRUE(store->rename(deploy.id, u"Deploy review again"_s));
                  list().moveSelection(-1, Wrapping::clamped);
                  list().matches();
              }),
              1);
    EXPECT_EQ(searchesFor([&] { ASSERT_TRUE(store->addTags(deploy.id, {u"release"_s})); }), 1)
        << "a new tag changes the threads and the tags, and the selection follows at once";
    // The search made while the tag was added serves this call too.
    EXPECT_EQ(searchesFor([&] { list().matches(); }), 0);
}

TEST_F(OverlayListTest, ASnoozeThatEndsListsItsThreadAgain) {
    // The snooze ends 90 seconds from now. Asking for 89 seconds reuses the search already made,
    // and at exactly 90 the thread is listed again, so the end itself counts as awake.
    ASSERT_TRUE(store->setSnooze(deploy.id, now.addingSeconds(90)));
    EXPECT_EQ(list().matches().size(), 1);
    EXPECT_EQ(searchesFor([&] { list().matches(now.addingSeconds(89)); }), 0);
    now = now.addingSeconds(90);
    EXPECT_EQ(list().matches().size(), 2);
}

// The header's counts come with the listing: a search or a filter narrows the rows but not the counts, a
// store change or a snooze that ends moves a thread between them, and no count costs a search of its own.
TEST_F(OverlayListTest, EachListIsCountedWholeAsTheStoreAndTheClockLeaveIt) {
    // The counts that are not named keep their defaults, so this also checks that nothing is
    // counted as snoozed or resolved.
    EXPECT_EQ(list().counts(now), (ThreadListCounts{.open = 2}));
    list().setSearchInput(OverlayTextInput::caretAtEnd(u"deploy"_s));
    // The text matches the deploy thread and ops belongs to the invoice thread, so together they
    // list nothing while the count stays at two.
    list().addFilter(ops.id, list().searchInput());
    EXPECT_TRUE(list().matches().isEmpty());
    EXPECT_EQ(searchesFor([&] { EXPECT_EQ(list().counts(now), (ThreadListCounts{.open = 2})); }), 0);

    ASSERT_TRUE(store->setSnooze(deploy.id, now.addingSeconds(90)));
    resolveInStore(invoices.id);
    EXPECT_EQ(list().counts(now), (ThreadListCounts{.snoozed = 1, .resolved = 1}));
    EXPECT_EQ(searchesFor([&] { list().counts(now.addingSeconds(89)); }), 0);
    // Deploy moves from snoozed to open at the end of its snooze, and the resolved invoice thread
    // stays where it was.
    EXPECT_EQ(list().counts(now.addingSeconds(90)), (ThreadListCounts{.open = 1, .resolved = 1}));
}

} // namespace
} // namespace vorla::testing

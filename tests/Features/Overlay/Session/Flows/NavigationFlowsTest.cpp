/*
 * Builds a session over a small seeded store and drives it as a user would, by typing a search,
 * moving the selection, opening threads and stepping back. List tests act on session->list(),
 * while the others go through navigationFlows(), which moves between the list, detail and create
 * screens and refreshes the composer on the way. Following a link to another thread leaves a visit
 * behind, and going back uses that visit up to restore the source thread with its unsaved edits.
 * Selection is shared by both halves: opening a thread selects it, and a return to the list keeps
 * it only while it is listed.
 */
#include "Features/Overlay/Session/Flows/NavigationFlows.h"

#include "Features/Overlay/Session/Flows/ComposerFlows.h"
#include "Features/Overlay/Session/Flows/PlacesFlows.h"
#include "Features/Overlay/Session/History/HistoryEditorDraft.h"
#include "Features/Overlay/Session/OverlaySessionFixture.h"
#include "Features/Overlay/Session/OverlayStatusLine.h"
#include "Features/Overlay/Session/Places/PlaceEditorDraft.h"

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

// Three open threads in list order A, B, C, a waiting one, a resolved one and one snoozed past `now`.
class OverlaySessionNavigationTest : public OverlaySessionTest {
protected:
    // The offsets make the open list come out as A, B, C, Waiting. Waiting is the oldest at 400
    // seconds yet stands last, so whose turn it is outranks age, and within one turn the oldest
    // comes first.
    void SetUp() override {
        web = WorkTag{QUuid::createUuid(), u"web"_s};
        api = WorkTag{QUuid::createUuid(), u"api"_s};
        a = makeThread(u"Alpha"_s, ThreadTurn::mine, now.addingSeconds(-300), {}, {web.id});
        b = makeThread(u"Budget"_s, ThreadTurn::mine, now.addingSeconds(-200), {}, {web.id, api.id});
        c = makeThread(u"Cleanup"_s, ThreadTurn::mine, now.addingSeconds(-100));
        waiting =
            makeThread(u"Waiting on design"_s, ThreadTurn::theirs, now.addingSeconds(-400), {}, {api.id});
        // At 900 seconds this thread would lead the list if only age counted, so a resolved thread
        // slipping into the open list shows up at index 0.
        done = resolvedThread(makeThread(u"Done"_s, ThreadTurn::mine, now.addingSeconds(-900)), now);
        snoozed = makeThread(u"Snoozed"_s, ThreadTurn::mine, now.addingSeconds(-50));
        // One hour ahead of now, so the thread still sleeps during every test. It has to be set
        // before start, which receives the threads as they are at that moment.
        snoozed.snoozedUntil = now.addingSeconds(3600);
        // The tag order web, api matters too: the create test expects its draft tags in this order
        // although it filters by api first.
        start({a, b, c, waiting, done, snoozed}, {web, api});
    }

    WorkTag web;
    WorkTag api;
    WorkThread a;
    WorkThread b;
    WorkThread c;
    WorkThread waiting;
    WorkThread done;
    WorkThread snoozed;
};

TEST_F(OverlaySessionNavigationTest, SearchQueryLeavesHashtagsOut) {
    const struct {
        QString text;
        // The caret is at the end of the text in the first four rows and at 0 in the last. In "fix
        // #acme later" it stands at 15, well past the hashtag, and the hashtag is still left out.
        qsizetype caret;
        // Removing a hashtag must not leave its spaces behind: "fix #acme later" gives "fix later"
        // with one space, and a lone "#" counts as a hashtag as well.
        QString query;
    } cases[] = {
        {u"#acm"_s, 4, QString()},
        {u"fix #acme"_s, 9, u"fix"_s},
        {u"fix #acme later"_s, 15, u"fix later"_s},
        {u"fix #"_s, 5, u"fix"_s},
        {u"  fix   login "_s, 0, u"fix login"_s},
    };
    for (const auto& testCase : cases) {
        session->list().setSearchInput({testCase.text, {testCase.caret, 0}});
        EXPECT_EQ(session->list().searchQuery(), testCase.query) << testCase.text.toStdString();
    }
}

// Each filter is cleared before the next one is tried, so every expectation shows the effect of
// one control alone.
TEST_F(OverlaySessionNavigationTest, FiltersAndSwitchesChooseTheList) {
    EXPECT_EQ(matchIDs(), (QList<QUuid>{a.id, b.id, c.id, waiting.id}));

    filterBy({web.id});
    EXPECT_EQ(matchIDs(), (QList<QUuid>{a.id, b.id}));
    // Two tags narrow the list instead of widening it: Alpha has only web and Waiting only api, so
    // Budget is the one thread that has both.
    filterBy({web.id, api.id});
    EXPECT_EQ(matchIDs(), (QList<QUuid>{b.id}));
    filterBy({});

    // The lower-case query finds "Budget", so matching ignores case.
    session->list().setSearchInput(OverlayTextInput::caretAtEnd(u"budget"_s));
    EXPECT_EQ(matchIDs(), (QList<QUuid>{b.id}));
    session->list().setSearchInput({});

    // The switch replaces the open threads with the resolved ones. The selected thread is then no
    // longer listed, so the selection moves to the first match.
    session->list().toggleResolvedThreads();
    EXPECT_EQ(matchIDs(), (QList<QUuid>{done.id}));
    EXPECT_EQ(session->list().selectedID(), done.id);

    session->list().toggleSnoozedThreads();
    EXPECT_FALSE(session->list().query().showingResolved()) << "at most one switch is on";
    EXPECT_TRUE(session->list().query().showingSnoozed());
    EXPECT_EQ(matchIDs(), (QList<QUuid>{snoozed.id}));
    EXPECT_EQ(session->list().selectedID(), snoozed.id);

    // Switching off the last active switch brings the open list back, and the snoozed selection
    // gives way to its first thread.
    session->list().toggleSnoozedThreads();
    EXPECT_EQ(session->list().selectedID(), a.id);
}

// With a thread open, both toggles must do nothing. Otherwise the list behind the thread would
// change and take the selection away from it.
TEST_F(OverlaySessionNavigationTest, SwitchesOnlyToggleOnTheList) {
    session->navigationFlows().openThread(a.id);
    session->list().toggleResolvedThreads();
    session->list().toggleSnoozedThreads();
    EXPECT_FALSE(session->list().query().showingResolved());
    EXPECT_FALSE(session->list().query().showingSnoozed());
    EXPECT_EQ(session->list().selectedID(), a.id);
}

TEST_F(OverlaySessionNavigationTest, MovesTheSelectionWithAndWithoutWrapping) {
    // List: A, B, C, Waiting.
    const struct {
        std::optional<QUuid> from;
        // An offset may exceed the list: from C at index 2, moving 5 with wrapping gives 7, and 7
        // modulo 4 rows is 3, which is Waiting.
        qsizetype offset;
        Wrapping wrapping;
        // A missing selection and a thread outside the list both count as index 0. From there +1
        // gives B, -1 clamped stays on A and -1 wrapping reaches Waiting.
        QUuid to;
    } cases[] = {
        {a.id, 1, Wrapping::clamped, b.id},
        {waiting.id, 1, Wrapping::clamped, waiting.id},
        {waiting.id, 1, Wrapping::wrapping, a.id},
        {a.id, -1, Wrapping::clamped, a.id},
        {a.id, -1, Wrapping::wrapping, waiting.id},
        {c.id, 5, Wrapping::wrapping, waiting.id},
        {std::nullopt, 1, Wrapping::clamped, b.id},
        {std::nullopt, -1, Wrapping::clamped, a.id},
        {std::nullopt, -1, Wrapping::wrapping, waiting.id},
        {done.id, 1, Wrapping::clamped, b.id},
    };
    for (const auto& testCase : cases) {
        // The start is set anew for each row, so no row depends on where the previous move ended.
        session->list().select(testCase.from);
        session->list().moveSelection(testCase.offset, testCase.wrapping);
        // In the failure message -1 stands both for no selection and for an unlisted thread, since
        // indexOf also returns -1 for an id it does not find.
        EXPECT_EQ(session->list().selectedID(), testCase.to)
            << testCase.offset << (testCase.wrapping == Wrapping::wrapping ? " wrapping" : "")
            << " from index " << (testCase.from ? matchIDs().indexOf(*testCase.from) : -1);
    }

    // Wrapping over zero rows is the edge case, as a remainder by zero is undefined. The move must
    // end with nothing selected.
    session->list().setSearchInput(OverlayTextInput::caretAtEnd(u"nothing like this"_s));
    session->list().moveSelection(1, Wrapping::wrapping);
    EXPECT_FALSE(session->list().selectedID());
}

// The return value tells whether the key was used up. The first press only highlights the last
// token and leaves its filter working, and the second removes it.
TEST_F(OverlaySessionNavigationTest, BackspaceHighlightsThenRemovesTheLastToken) {
    session->list().toggleResolvedThreads();
    EXPECT_TRUE(session->list().backspaceSearchFilter());
    EXPECT_EQ(session->list().query().selectedFilter(), SearchFilter::resolved());
    EXPECT_TRUE(session->list().query().showingResolved());
    EXPECT_TRUE(session->list().backspaceSearchFilter());
    EXPECT_FALSE(session->list().query().showingResolved());
    EXPECT_FALSE(session->list().query().selectedFilter());
    EXPECT_EQ(session->list().selectedID(), a.id);
    // No token is left, so the press is not consumed.
    EXPECT_FALSE(session->list().backspaceSearchFilter());

    // The last token follows the order in which the filters were given, not the store's tag order,
    // so web is highlighted here. With only api left, Budget is the first match.
    filterBy({api.id, web.id});
    EXPECT_TRUE(session->list().backspaceSearchFilter());
    EXPECT_EQ(session->list().query().selectedFilter(), SearchFilter::tag(web.id));
    EXPECT_TRUE(session->list().backspaceSearchFilter());
    EXPECT_EQ(session->list().query().filterTagIDs(), QList<QUuid>{api.id});
    EXPECT_EQ(session->list().selectedID(), b.id);

    session->list().setSearchInput(OverlayTextInput::caretAtEnd(u"x"_s));
    EXPECT_FALSE(session->list().backspaceSearchFilter()) << "with text the key edits the text";
}

TEST_F(OverlaySessionNavigationTest, OpensAThreadWithAFreshComposer) {
    // This and the next lines fill the state that opening a thread has to reset: a visit, an
    // error, a typed status, a tool and expanded updates. Without them the checks below would pass
    // on a fresh session.
    followLink(a.id, b.id);
    session->list().setSearchInput(OverlayTextInput::caretAtEnd(u"wait"_s));
    session->status().setError(u"Old error"_s);
    session->composer().setStatusInput(OverlayTextInput::caretAtEnd(u"typed"_s));
    session->setTool(OverlayTool::tags());
    session->history().setUpdatesExpanded(true);

    session->navigationFlows().openThread(waiting.id);
    EXPECT_EQ(session->screen(), OverlayScreen::detail(waiting.id));
    EXPECT_EQ(session->list().selectedID(), waiting.id);
    // The title has 17 characters, so {17, 0} is a caret at its end with nothing selected.
    EXPECT_EQ(session->composer().titleInput(), (OverlayTextInput{u"Waiting on design"_s, {17, 0}}));
    EXPECT_EQ(session->composer().statusInput(), OverlayTextInput());
    EXPECT_EQ(session->composer().turn(), ThreadTurn::theirs);
    EXPECT_FALSE(session->tool());
    EXPECT_FALSE(session->error());
    EXPECT_FALSE(session->history().updatesExpanded());
    EXPECT_TRUE(session->navigation().threadVisits().isEmpty());
    EXPECT_EQ(session->list().searchInput().text, u"wait"_s) << "the search belongs to the list";

    // An unknown id must leave the screen and the composer alone, so the title is kept here for
    // comparison.
    const OverlayTextInput title = session->composer().titleInput();
    session->navigationFlows().openThread(QUuid::createUuid());
    EXPECT_EQ(session->screen(), OverlayScreen::detail(waiting.id));
    EXPECT_EQ(session->composer().titleInput(), title);
}

TEST_F(OverlaySessionNavigationTest, CreatesFromTheSearchTextAndTheFilterTags) {
    followLink(a.id, b.id);
    session->list().setSearchInput(OverlayTextInput::caretAtEnd(u"  fix login #web "_s));
    filterBy({api.id, web.id});
    // Set to the opposite of the expected value, so that the check further down proves that a new
    // thread starts with the turn on mine.
    session->composer().setTurn(ThreadTurn::theirs);
    session->navigationFlows().createThread();
    EXPECT_TRUE((session->screen() == OverlayScreen::create()));
    // The outer spaces are trimmed but the hashtag stays in the title, unlike in the search query.
    // That leaves 14 characters with the caret behind them.
    EXPECT_EQ(session->composer().titleInput(), (OverlayTextInput{u"fix login #web"_s, {14, 0}}));
    EXPECT_EQ(session->composer().draftTagNames(), (QStringList{u"web"_s, u"api"_s}))
        << "in the store's tag order";
    EXPECT_EQ(session->composer().turn(), ThreadTurn::mine);
    EXPECT_FALSE(session->list().reviewPosition());
    EXPECT_TRUE(session->navigation().threadVisits().isEmpty());
}

TEST_F(OverlaySessionNavigationTest, BackStepsOutOfToolsThenToTheList) {
    session->navigationFlows().openThread(b.id);
    // The dereference relies on makeThread putting a status update first in the timeline.
    const ThreadEvent::Update status = *b.timeline.first().update();
    session->setTool(OverlayTool::historyEditor(std::make_shared<HistoryEditorDraft>(status)));
    session->status().setError(u"Oops"_s);
    // An editor sits on top of its tool, so the first step back returns to the history and clears
    // the error. It takes a second step to close the tool, and the thread stays open through both.
    session->navigationFlows().goBack();
    ASSERT_TRUE(session->tool());
    EXPECT_EQ(session->tool()->kind(), OverlayTool::Kind::history);
    EXPECT_FALSE(session->error());
    session->navigationFlows().goBack();
    EXPECT_FALSE(session->tool());
    EXPECT_EQ(session->screen(), OverlayScreen::detail(b.id));

    session->setTool(OverlayTool::placeEditor(std::make_shared<PlaceEditorDraft>(std::nullopt)));
    session->navigationFlows().goBack();
    EXPECT_EQ(session->tool()->kind(), OverlayTool::Kind::places);
    // Closes the Places tool, so that the next step back really leaves the thread.
    session->navigationFlows().goBack();

    session->composer().setStatusInput(OverlayTextInput::caretAtEnd(u"typed"_s));
    session->navigationFlows().goBack();
    EXPECT_EQ(session->screen(), OverlayScreen::list());
    EXPECT_EQ(session->composer().statusInput(), OverlayTextInput());
    EXPECT_EQ(session->list().selectedID(), b.id) << "the open thread stays selected while it is listed";
    EXPECT_EQ(session->composer().titleInput().text, u"Budget"_s);

    session->navigationFlows().openThread(done.id);
    // On a thread that is already resolved this call starts reopening it. Going back has to cancel
    // that, or the mode would linger on the list.
    ASSERT_TRUE(session->composerFlows().resolveThread(now));
    ASSERT_TRUE(session->composer().reopening());
    session->navigationFlows().goBack();
    EXPECT_FALSE(session->composer().reopening());
    EXPECT_EQ(session->list().selectedID(), a.id)
        << "a thread that is not listed gives way to the first match";
}

TEST_F(OverlaySessionNavigationTest, BackReturnsToTheThreadALinkWasFollowedFrom) {
    session->navigationFlows().openThread(a.id);
    // Title, status with its selection, and turn are all left unsaved. Each has to survive the
    // trip to the other thread and back.
    session->composer().setTitleInput(OverlayTextInput::caretAtEnd(u"Alpha edited"_s));
    session->composer().setStatusInput({u"half a status"_s, {0, 4}});
    session->composer().setTurn(ThreadTurn::theirs);
    ASSERT_TRUE(session->placesFlows().pasteThreadLink(ThreadLink::text(b.id), now));
    session->setTool(OverlayTool::places());
    // Taken after the paste and before the link is followed, so it holds the exact draft that has
    // to come back. The paste is also the single undo step expected later.
    const std::optional<QList<ThreadReference>> places = session->places().placesDraft();
    const ThreadReference link = session->places().draftPlaces().last();
    session->navigationFlows().followPlace(link);
    ASSERT_EQ(session->screen(), OverlayScreen::detail(b.id));
    // Makes sure that there is a notice to clear, as the check after the return would otherwise
    // prove nothing.
    ASSERT_TRUE(session->notice());

    session->navigationFlows().goBack();
    EXPECT_EQ(session->screen(), OverlayScreen::detail(a.id));
    EXPECT_EQ(session->composer().titleInput().text, u"Alpha edited"_s);
    EXPECT_EQ(session->composer().statusInput(), (OverlayTextInput{u"half a status"_s, {0, 4}}));
    EXPECT_EQ(session->composer().turn(), ThreadTurn::theirs);
    EXPECT_EQ(session->places().placesDraft(), places);
    EXPECT_EQ(session->composer().draftHistory().steps(UndoDirection::undo).size(), 1);
    EXPECT_EQ(session->tool()->kind(), OverlayTool::Kind::places);
    // The followed link becomes the preferred Place, so the user lands on the row they left from.
    EXPECT_EQ(session->places().preferredPlaceID(), link.id);
    EXPECT_FALSE(session->notice());
    EXPECT_TRUE(session->navigation().threadVisits().isEmpty());
}

TEST_F(OverlaySessionNavigationTest, AVisitToADeletedThreadIsDroppedOnTheWayBack) {
    // The trail is now A, then C, then B on screen, which makes two visits.
    followLink(a.id, c.id);
    ASSERT_TRUE(session->placesFlows().pasteThreadLink(ThreadLink::text(b.id), now));
    session->navigationFlows().followPlace(session->places().draftPlaces().last());
    ASSERT_EQ(session->navigation().threadVisits().size(), 2);
    deleteFromStore(c.id);
    ASSERT_TRUE(store->rename(a.id, u"Alpha renamed"_s));

    // C no longer exists, so one call skips its visit and lands on A. That uses up the trail, and
    // the second call below returns false.
    EXPECT_TRUE(session->navigationFlows().returnToSourceThread());
    EXPECT_EQ(session->screen(), OverlayScreen::detail(a.id));
    EXPECT_EQ(session->composer().titleInput(), OverlayTextInput::caretAtEnd(u"Alpha renamed"_s))
        << "an unedited title follows the stored one";
    EXPECT_FALSE(session->navigationFlows().returnToSourceThread());
}

} // namespace
} // namespace vorla::testing

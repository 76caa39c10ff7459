/*
 * Covers movement between the list, a thread and the new-thread screen: what the list shows and
 * selects, what opening or creating resets, and where going back leads. SetUp stores six threads,
 * of which four are listed by default. Filters, search text and the resolved and snoozed switches
 * decide the matches, and the selection follows them. Going back first closes tools, then returns
 * to the thread a link was followed from, and otherwise goes to the list. Visits left by followed
 * links carry the composer's unsaved work, while a plain open or create discards them.
 */
#include "Features/Overlay/Session/HistoryEditorDraft.h"
#include "Features/Overlay/Session/PlaceEditorDraft.h"
#include "OverlaySessionFixture.h"

using namespace vorla;
using namespace vorla::testing;
using namespace Qt::StringLiterals;

namespace {

// Three open threads in list order A, B, C, a waiting one, a resolved one and one snoozed past `now`.
class NavigationTest : public OverlaySessionTest {
protected:
    // The tags overlap on purpose: Alpha has web, Waiting has api and Budget has both, so one tag
    // gives two threads and the pair gives Budget alone.
    void SetUp() override {
        web = WorkTag{QUuid::createUuid(), u"web"_s};
        api = WorkTag{QUuid::createUuid(), u"api"_s};
        a = makeThread(u"Alpha"_s, ThreadTurn::mine, now.addingSeconds(-300), {}, {web.id});
        b = makeThread(u"Budget"_s, ThreadTurn::mine, now.addingSeconds(-200), {}, {web.id, api.id});
        c = makeThread(u"Cleanup"_s, ThreadTurn::mine, now.addingSeconds(-100));
        waiting =
            makeThread(u"Waiting on design"_s, ThreadTurn::theirs, now.addingSeconds(-400), {}, {api.id});
        done = resolvedThread(makeThread(u"Done"_s, ThreadTurn::mine, now.addingSeconds(-900)), now);
        snoozed = makeThread(u"Snoozed"_s, ThreadTurn::mine, now.addingSeconds(-50));
        // An hour past the pinned clock, so the thread counts as snoozed throughout and is missing
        // from the default list.
        snoozed.snoozedUntil = now.addingSeconds(3600);
        // The store gets web before api, an order the new thread's tag names are checked against
        // later.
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

} // namespace

TEST_F(NavigationTest, SearchQueryLeavesHashtagsOut) {
    // A hashtag is dropped wherever the caret is, even a lone # sign, and the blanks around it
    // close up: "fix #acme later" becomes "fix later". Blanks at the ends go too, and runs of them
    // shrink to one.
    const struct {
        QString text;
        qsizetype caret;
        QString query;
    } cases[] = {
        {u"#acm"_s, 4, QString()},
        {u"fix #acme"_s, 9, u"fix"_s},
        {u"fix #acme later"_s, 15, u"fix later"_s},
        {u"fix #"_s, 5, u"fix"_s},
        {u"  fix   login "_s, 0, u"fix login"_s},
    };
    for (const auto& testCase : cases) {
        session->setSearchInput({testCase.text, {testCase.caret, 0}});
        EXPECT_EQ(session->searchQuery(), testCase.query) << testCase.text.toStdString();
    }
}

TEST_F(NavigationTest, FiltersAndSwitchesChooseTheList) {
    EXPECT_EQ(matchIDs(), (QList<QUuid>{a.id, b.id, c.id, waiting.id}));

    session->setFilterTagIDs({web.id});
    EXPECT_EQ(matchIDs(), (QList<QUuid>{a.id, b.id}));
    // Several tags narrow the list, since a thread must carry them all: web gives Alpha and
    // Budget, and adding api leaves Budget.
    session->setFilterTagIDs({web.id, api.id});
    EXPECT_EQ(matchIDs(), (QList<QUuid>{b.id}));
    session->setFilterTagIDs({});

    session->setSearchInput(OverlayTextInput::caretAtEnd(u"budget"_s));
    EXPECT_EQ(matchIDs(), (QList<QUuid>{b.id}));
    session->setSearchInput({});

    session->toggleResolvedThreads();
    // The resolved switch replaces the default list instead of adding to it. Alpha is no longer
    // listed, so the selection moves to the one match.
    EXPECT_EQ(matchIDs(), (QList<QUuid>{done.id}));
    EXPECT_EQ(session->selectedID(), done.id);

    session->toggleSnoozedThreads();
    EXPECT_FALSE(session->showingResolved()) << "at most one switch is on";
    EXPECT_TRUE(session->showingSnoozed());
    EXPECT_EQ(matchIDs(), (QList<QUuid>{snoozed.id}));
    EXPECT_EQ(session->selectedID(), snoozed.id);

    // Turning the second switch off does not bring the first back: the default list returns with
    // its first thread selected.
    session->toggleSnoozedThreads();
    EXPECT_EQ(session->selectedID(), a.id);
}

TEST_F(NavigationTest, SwitchesOnlyToggleOnTheList) {
    session->open(a.id, false);
    // Neither call has an effect while a thread is open, so the hidden list keeps its matches and
    // its selection.
    session->toggleResolvedThreads();
    session->toggleSnoozedThreads();
    EXPECT_FALSE(session->showingResolved());
    EXPECT_FALSE(session->showingSnoozed());
    EXPECT_EQ(session->selectedID(), a.id);
}

TEST_F(NavigationTest, MovesTheSelectionWithAndWithoutWrapping) {
    // List: A, B, C, Waiting.
    const struct {
        // Without a selection, or with one that is not listed such as the resolved thread, the
        // move starts from the first row: an offset of 1 gives Budget, and -1 with wrapping gives
        // Waiting.
        std::optional<QUuid> from;
        qsizetype offset;
        bool wrapping;
        QUuid to;
    } cases[] = {
        {a.id, 1, false, b.id},
        {waiting.id, 1, false, waiting.id},
        {waiting.id, 1, true, a.id},
        {a.id, -1, false, a.id},
        {a.id, -1, true, waiting.id},
        {c.id, 5, true, waiting.id},
        {std::nullopt, 1, false, b.id},
        {std::nullopt, -1, false, a.id},
        {std::nullopt, -1, true, waiting.id},
        {done.id, 1, false, b.id},
    };
    for (const auto& testCase : cases) {
        // Sets the start anew for each case, so no case depends on where the one before it ended.
        session->setSelectedID(testCase.from);
        session->moveSelection(testCase.offset, testCase.wrapping);
        EXPECT_EQ(session->selectedID(), testCase.to)
            << testCase.offset << (testCase.wrapping ? " wrapping" : "") << " from index "
            << (testCase.from ? matchIDs().indexOf(*testCase.from) : -1);
    }

    // With no matches there is no row to wrap to, and the selection is cleared instead of keeping
    // an ID that is not listed.
    session->setSearchInput(OverlayTextInput::caretAtEnd(u"nothing like this"_s));
    session->moveSelection(1, true);
    EXPECT_FALSE(session->selectedID());
}

TEST_F(NavigationTest, BackspaceHighlightsThenRemovesTheLastToken) {
    session->toggleResolvedThreads();
    // The first press only highlights the token, with the switch still on, and the second removes
    // it. With no token left the call returns false.
    EXPECT_TRUE(session->backspaceSearchFilter());
    EXPECT_EQ(session->selectedSearchFilter(), SearchFilter::resolved());
    EXPECT_TRUE(session->showingResolved());
    EXPECT_TRUE(session->backspaceSearchFilter());
    EXPECT_FALSE(session->showingResolved());
    EXPECT_FALSE(session->selectedSearchFilter());
    EXPECT_EQ(session->selectedID(), a.id);
    EXPECT_FALSE(session->backspaceSearchFilter());

    // The last token is the last filter given, web here, although the store has web first. Without
    // it the list is Budget and Waiting, with Budget selected.
    session->setFilterTagIDs({api.id, web.id});
    EXPECT_TRUE(session->backspaceSearchFilter());
    EXPECT_EQ(session->selectedSearchFilter(), SearchFilter::tag(web.id));
    EXPECT_TRUE(session->backspaceSearchFilter());
    EXPECT_EQ(session->filterTagIDs(), QList<QUuid>{api.id});
    EXPECT_EQ(session->selectedID(), b.id);

    // The api filter is still set, so it is the text alone that makes the call return false.
    session->setSearchInput(OverlayTextInput::caretAtEnd(u"x"_s));
    EXPECT_FALSE(session->backspaceSearchFilter()) << "with text the key edits the text";
}

TEST_F(NavigationTest, OpensAThreadWithAFreshComposer) {
    // Leaves a visit and a linked Place behind, and the calls below add an error, typed text, a
    // tool and expanded updates. A plain open has to clear them all.
    followLink(a.id, b.id);
    session->setSearchInput(OverlayTextInput::caretAtEnd(u"wait"_s));
    session->setError(u"Old error"_s);
    session->setStatusInput(OverlayTextInput::caretAtEnd(u"typed"_s));
    session->setTool(OverlayTool::tags());
    session->setHistoryUpdatesExpanded(true);

    session->open(waiting.id, false);
    EXPECT_EQ(session->screen(), OverlayScreen::detail(waiting.id));
    EXPECT_EQ(session->selectedID(), waiting.id);
    // The caret stands at the end of the stored title, which is 17 characters long.
    EXPECT_EQ(session->titleInput(), (OverlayTextInput{u"Waiting on design"_s, {17, 0}}));
    EXPECT_EQ(session->statusInput(), OverlayTextInput());
    EXPECT_EQ(session->turn(), ThreadTurn::theirs);
    EXPECT_FALSE(session->tool());
    EXPECT_FALSE(session->error());
    EXPECT_FALSE(session->historyUpdatesExpanded());
    EXPECT_TRUE(session->threadVisits().isEmpty());
    EXPECT_EQ(session->searchInput().text, u"wait"_s) << "the search belongs to the list";

    const OverlayTextInput title = session->titleInput();
    // An ID that the store does not know changes nothing: the screen and the title stay as they
    // were.
    session->open(QUuid::createUuid(), false);
    EXPECT_EQ(session->screen(), OverlayScreen::detail(waiting.id));
    EXPECT_EQ(session->titleInput(), title);
}

TEST_F(NavigationTest, CreatesFromTheSearchTextAndTheFilterTags) {
    followLink(a.id, b.id);
    // The title takes the search text with its outer blanks trimmed but its hashtag kept, unlike
    // searchQuery. "fix login #web" has 14 characters, so the caret is at its end.
    session->setSearchInput(OverlayTextInput::caretAtEnd(u"  fix login #web "_s));
    session->setFilterTagIDs({api.id, web.id});
    // Set to theirs so that the check for mine proves create resets the turn.
    session->setTurn(ThreadTurn::theirs);
    session->create();
    EXPECT_TRUE(session->isCreating());
    EXPECT_EQ(session->titleInput(), (OverlayTextInput{u"fix login #web"_s, {14, 0}}));
    EXPECT_EQ(session->draftTagNames(), (QStringList{u"web"_s, u"api"_s})) << "in the store's tag order";
    EXPECT_EQ(session->turn(), ThreadTurn::mine);
    EXPECT_FALSE(session->reviewPosition());
    EXPECT_TRUE(session->threadVisits().isEmpty());
}

TEST_F(NavigationTest, BackStepsOutOfToolsThenToTheList) {
    session->open(b.id, false);
    const ThreadEvent::Update status = *b.timeline.first().update();
    session->setTool(OverlayTool::historyEditor(std::make_shared<HistoryEditorDraft>(status)));
    session->setError(u"Oops"_s);
    // One step closes one level: the editor gives way to the history, the next step closes the
    // history, and the thread stays open throughout.
    session->back();
    ASSERT_TRUE(session->tool());
    EXPECT_EQ(session->tool()->kind(), OverlayTool::Kind::history);
    EXPECT_FALSE(session->error());
    session->back();
    EXPECT_FALSE(session->tool());
    EXPECT_EQ(session->screen(), OverlayScreen::detail(b.id));

    session->setTool(OverlayTool::placeEditor(std::make_shared<PlaceEditorDraft>(std::nullopt)));
    session->back();
    EXPECT_EQ(session->tool()->kind(), OverlayTool::Kind::places);
    session->back();

    session->setStatusInput(OverlayTextInput::caretAtEnd(u"typed"_s));
    // No tool is open and no link was followed, so this leaves for the list. The typed status is
    // discarded without being saved.
    session->back();
    EXPECT_EQ(session->screen(), OverlayScreen::list());
    EXPECT_EQ(session->statusInput(), OverlayTextInput());
    EXPECT_EQ(session->selectedID(), b.id) << "the open thread stays selected while it is listed";
    EXPECT_EQ(session->titleInput().text, u"Budget"_s);

    session->open(done.id, false);
    // On a thread already resolved this call starts a reopening in the composer. Going back drops
    // it with the store unchanged, so the thread is still not listed.
    ASSERT_TRUE(session->resolve(now));
    ASSERT_TRUE(session->reopening());
    session->back();
    EXPECT_FALSE(session->reopening());
    EXPECT_EQ(session->selectedID(), a.id) << "a thread that is not listed gives way to the first match";
}

TEST_F(NavigationTest, BackReturnsToTheThreadALinkWasFollowedFrom) {
    session->open(a.id, false);
    session->setTitleInput(OverlayTextInput::caretAtEnd(u"Alpha edited"_s));
    session->setStatusInput({u"half a status"_s, {0, 4}});
    session->setTurn(ThreadTurn::theirs);
    // Pasting adds the linked Place at the end of the draft as one undo step, which is why the
    // link is read with last() and one step is expected after the return.
    ASSERT_TRUE(session->pasteThreadLink(ThreadLink::text(b.id), now));
    session->setTool(OverlayTool::places());
    // Copied before the link is followed, because the composer is then loaded for the other
    // thread.
    const std::optional<QList<ThreadReference>> places = session->placesDraft();
    const ThreadReference link = session->draftReferences().last();
    session->openLinkedThread(link);
    ASSERT_EQ(session->screen(), OverlayScreen::detail(b.id));
    ASSERT_TRUE(session->notice());

    // The visit restores the composer as it was left, with its selection, turn, draft, undo step
    // and open tool. The followed link becomes the preferred Place, and the notice shown on
    // arrival goes away.
    session->back();
    EXPECT_EQ(session->screen(), OverlayScreen::detail(a.id));
    EXPECT_EQ(session->titleInput().text, u"Alpha edited"_s);
    EXPECT_EQ(session->statusInput(), (OverlayTextInput{u"half a status"_s, {0, 4}}));
    EXPECT_EQ(session->turn(), ThreadTurn::theirs);
    EXPECT_EQ(session->placesDraft(), places);
    EXPECT_EQ(session->draftUndoHistory().size(), 1);
    EXPECT_EQ(session->tool()->kind(), OverlayTool::Kind::places);
    EXPECT_EQ(session->preferredPlaceID(), link.id);
    EXPECT_FALSE(session->notice());
    EXPECT_TRUE(session->threadVisits().isEmpty());
}

TEST_F(NavigationTest, AVisitToADeletedThreadIsDroppedOnTheWayBack) {
    // Makes the chain Alpha, Cleanup, Budget, so two visits are waiting: Alpha at the bottom and
    // Cleanup on top.
    followLink(a.id, c.id);
    ASSERT_TRUE(session->pasteThreadLink(ThreadLink::text(b.id), now));
    session->openLinkedThread(session->draftReferences().last());
    ASSERT_EQ(session->threadVisits().size(), 2);
    deleteFromStore(c.id);
    ASSERT_TRUE(store->rename(a.id, u"Alpha renamed"_s));

    // Cleanup no longer exists, so its visit is skipped and the same call goes on to Alpha. That
    // uses up both visits, and the next call returns false.
    EXPECT_TRUE(session->returnToSourceThread());
    EXPECT_EQ(session->screen(), OverlayScreen::detail(a.id));
    EXPECT_EQ(session->titleInput(), OverlayTextInput::caretAtEnd(u"Alpha renamed"_s))
        << "an unedited title follows the stored one";
    EXPECT_FALSE(session->returnToSourceThread());
}

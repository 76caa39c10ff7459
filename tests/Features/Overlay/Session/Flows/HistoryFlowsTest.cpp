/*
 * Checks the History tool of an open thread: selecting a status, editing its text and
 * responsibility, reverting the Places it changed and deleting it. The fixture opens a thread with
 * three statuses, and the tests go from History into the status editor and back, comparing the
 * session with what the store holds afterwards. The composer is watched as well, since a saved
 * edit or a deletion can change its turn unless the user has begun a draft.
 */
#include "Features/Overlay/Session/Flows/HistoryFlows.h"

#include "Features/Overlay/Session/Flows/NavigationFlows.h"
#include "Features/Overlay/Session/History/HistoryEditorDraft.h"
#include "Features/Overlay/Session/OverlaySessionFixture.h"

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

// previousPlaces holds the Places from before the update. Leaving it out means that the update did
// not touch them, whereas an empty list means that it did and that there were none before.
ThreadEvent status(const QString& text, ThreadTurn turn, Date at,
                   const std::optional<QList<ThreadReference>>& previousPlaces = std::nullopt) {
    return update(QUuid::createUuid(), at, text, turn, previousPlaces);
}

// A thread with three statuses, the newest of which added its one Place.
class OverlaySessionHistoryTest : public OverlaySessionTest {
protected:
    // The timeline is replaced as a whole and runs from oldest to newest, so positions 0, 1 and 2
    // are "First", "Second" and "Third". The third status hands the turn over to the others, which
    // makes theirs the thread's current turn.
    void SetUp() override {
        place = makePlace(u"Spec"_s);
        thread = makeThread(u"Launch"_s, ThreadTurn::mine, now.addingSeconds(-300), {place});
        thread.timeline = {
            status(u"First"_s, ThreadTurn::mine, now.addingSeconds(-300)),
            status(u"Second"_s, ThreadTurn::theirs, now.addingSeconds(-200)),
            status(u"Third"_s, ThreadTurn::theirs, now.addingSeconds(-100), QList<ThreadReference>{})};
        start({thread});
        session->navigationFlows().openThread(thread.id);
    }

    // Reads the fixture's own copy, so a position goes on naming the same status after the store
    // has changed or deleted it.
    QUuid statusID(qsizetype index) const { return thread.timeline.at(index).id(); }
    // Selects the status at the timeline position in the open History tool, which lists the newest first.
    void selectStatus(qsizetype index) {
        // Three steps towards the newest stop at the top from any of the three rows, which gives a
        // known start. From there 2 - index steps lead down: position 0 takes two, position 2
        // none.
        session->history().moveSelection(-3, Wrapping::clamped);
        session->history().moveSelection(2 - index, Wrapping::clamped);
    }
    // Needs an open tool, as the result of tool() is dereferenced directly.
    HistoryEditorDraft* editor() const { return session->tool()->historyEditorDraft(); }
    // Asks the store anew on each call, so it shows saved edits that the member thread does not.
    std::optional<WorkThread> stored() const { return store->thread(thread.id); }

    ThreadReference place;
    WorkThread thread;
};

TEST_F(OverlaySessionHistoryTest, ShowsTheNewestStatusFirstOnlyOnAThreadsScreen) {
    session->historyFlows().showHistory();
    ASSERT_TRUE(session->isShowing(OverlayTool::Panel::history));
    EXPECT_EQ(session->history().selectedID(), statusID(2));
    EXPECT_EQ(session->history().events().first().id(), statusID(2));

    // Two steps back are needed because History is open: one closes the tool, the other leaves the
    // thread for the list.
    session->navigationFlows().goBack();
    session->navigationFlows().goBack();
    ASSERT_EQ(session->screen(), OverlayScreen::list());
    session->historyFlows().showHistory();
    EXPECT_FALSE(session->tool());

    session->navigationFlows().openThread(thread.id);
    session->setTool(OverlaySession::Tool::snooze());
    session->historyFlows().showHistory();
    EXPECT_EQ(session->tool()->kind(), OverlaySession::Tool::Kind::snooze)
        << "the date editors keep their work";
}

TEST_F(OverlaySessionHistoryTest, MovesTheSelectionWithAndWithoutWrapping) {
    // Positive offsets lead to older statuses, so they lower the timeline position. From 0, one
    // more step stays at 0 when clamped and comes round to 2 when wrapping; from 1, an offset of
    // -5 stops at 2.
    const struct {
        qsizetype from;
        qsizetype offset;
        Wrapping wrapping;
        qsizetype to;
    } cases[] = {
        {1, 1, Wrapping::clamped, 0},  {0, 1, Wrapping::clamped, 0},   {0, 1, Wrapping::wrapping, 2},
        {2, -1, Wrapping::clamped, 2}, {2, -1, Wrapping::wrapping, 0}, {1, -5, Wrapping::clamped, 2},
    };
    session->historyFlows().showHistory();
    for (const auto& testCase : cases) {
        // Timeline positions: 0 is the oldest status, 2 the newest.
        selectStatus(testCase.from);
        session->history().moveSelection(testCase.offset, testCase.wrapping);
        EXPECT_EQ(session->history().selectedID(), statusID(testCase.to))
            << testCase.from << " by " << testCase.offset
            << (testCase.wrapping == Wrapping::wrapping ? " wrapping" : "");
    }

    selectStatus(1);
    session->historyFlows().showStatusEditor();
    session->history().moveSelection(1, Wrapping::wrapping);
    EXPECT_EQ(session->history().selectedID(), statusID(1)) << "the editor holds the selection";
}

TEST_F(OverlaySessionHistoryTest, EditsAStatusAndKeepsTheSelection) {
    session->historyFlows().showHistory();
    session->history().moveSelection(1, Wrapping::clamped);
    session->historyFlows().showStatusEditor();
    ASSERT_TRUE(session->isToolOpen(OverlayTool::Kind::historyEditor));
    EXPECT_EQ(editor()->input(), OverlayTextInput::caretAtEnd(u"Second"_s));
    EXPECT_FALSE(session->history().hasChanges());

    // The selected status is "Second", which is neither the latest nor one that changed Places, so
    // both toggles must leave the draft as it was.
    session->history().toggleTurn();
    session->history().togglePlacesReversion();
    EXPECT_EQ(editor()->turn(), ThreadTurn::theirs) << "only the latest status changes responsibility";
    EXPECT_FALSE(editor()->revertsPlaces());

    editor()->setInput(OverlayTextInput::caretAtEnd(u"Second  "_s));
    EXPECT_TRUE(session->history().hasChanges()) << "trailing blanks are an edit";
    // Text made of nothing but white space counts as empty and cannot be saved, and the refused
    // save leaves the editor open for the next input.
    editor()->setInput(OverlayTextInput::caretAtEnd(u" \n"_s));
    EXPECT_FALSE(session->history().canSave());
    EXPECT_FALSE(session->historyFlows().saveEditedStatus());

    editor()->setInput(OverlayTextInput::caretAtEnd(u"Second, corrected"_s));
    ASSERT_TRUE(session->historyFlows().saveEditedStatus());
    EXPECT_EQ(stored()->timeline.at(1).update()->text, u"Second, corrected"_s);
    EXPECT_EQ(session->tool()->kind(), OverlaySession::Tool::Kind::history);
    // Saving keeps the id of the status, so the selection still finds it when History shows again.
    EXPECT_EQ(session->history().selectedID(), statusID(1));
    EXPECT_EQ(sounds.last(), SoundCue::statusSaved);
}

TEST_F(OverlaySessionHistoryTest, TheSameCharactersInAnotherUnicodeFormAreNoEdit) {
    const WorkThread accented = makeThread(u"Caf\u00e9"_s, ThreadTurn::mine, now.addingSeconds(-60));
    start({accented});
    session->navigationFlows().openThread(accented.id);
    session->historyFlows().showHistory();
    session->historyFlows().showStatusEditor();
    // The stored text has é as one character and this one as e plus a combining accent, 14 units
    // against 15, so a plain QString comparison would see an edit. The caret differs too and must
    // not count either.
    editor()->setInput({u"Status of Cafe\u0301"_s, {0, 0}});
    EXPECT_FALSE(session->history().hasChanges());
    EXPECT_FALSE(session->history().canSave());
}

// The composer takes over a saved change of turn while it is empty. Once the user has typed
// something, its turn belongs to that draft and stays as it is.
TEST_F(OverlaySessionHistoryTest, AnIdleComposerFollowsAChangedResponsibility) {
    session->historyFlows().showHistory();
    session->historyFlows().showStatusEditor();
    ASSERT_TRUE(session->history().canChangeResponsibility());
    session->history().toggleTurn();
    ASSERT_TRUE(session->historyFlows().saveEditedStatus());
    EXPECT_EQ(stored()->currentTurn(), ThreadTurn::mine);
    EXPECT_EQ(session->composer().turn(), ThreadTurn::mine);

    session->composer().setStatusInput(OverlayTextInput::caretAtEnd(u"Typing"_s));
    // The latest status is still selected after the first save. Toggling it again gives theirs in
    // the store, while the composer stays at mine.
    session->historyFlows().showStatusEditor();
    session->history().toggleTurn();
    ASSERT_TRUE(session->historyFlows().saveEditedStatus());
    EXPECT_EQ(stored()->currentTurn(), ThreadTurn::theirs);
    EXPECT_EQ(session->composer().turn(), ThreadTurn::mine) << "a composer draft keeps its own turn";
}

// The thread's updates fold away the moment the composer's turn starts to differ from the thread's; while it
// keeps differing, the user may unfold them again.
TEST_F(OverlaySessionHistoryTest, ChangingTheResponsibilityFoldsTheUpdatesAwayOnce) {
    // The steps build on one another, starting from a composer turn equal to the thread's. In the
    // third step the turn has differed since the second, so typing on does not fold the updates
    // again.
    const struct {
        const char* step;
        std::function<void()> act;
        bool expanded;
    } steps[] = {
        {"typing keeps the turn",
         [this] { session->composer().setStatusInput(OverlayTextInput::caretAtEnd(u"Typing"_s)); }, true},
        {"taking the turn over", [this] { session->composer().setTurn(ThreadTurn::mine); }, false},
        {"typing on with the turn taken",
         [this] { session->composer().setStatusInput(OverlayTextInput::caretAtEnd(u"Typing on"_s)); }, true},
        {"handing the turn back", [this] { session->composer().setTurn(ThreadTurn::theirs); }, true},
        {"taking it over again", [this] { session->composer().toggleTurn(); }, false},
    };
    for (const auto& step : steps) {
        // Unfolding before each step means that a false afterwards can come from that step alone.
        session->history().setUpdatesExpanded(true);
        step.act();
        EXPECT_EQ(session->history().updatesExpanded(), step.expanded) << step.step;
    }

    resolveInStore(thread.id);
    // Opening the thread again lets the composer start from the resolved state.
    session->navigationFlows().openThread(thread.id);
    session->history().setUpdatesExpanded(true);
    session->composer().setTurn(session->composer().turn() == ThreadTurn::mine ? ThreadTurn::theirs
                                                                               : ThreadTurn::mine);
    EXPECT_TRUE(session->history().updatesExpanded()) << "a resolved thread has no responsibility to change";
}

// The third status recorded an empty list as the earlier Places, so reverting leaves the thread
// without any. It changes the existing update, and the timeline keeps its three entries.
TEST_F(OverlaySessionHistoryTest, RevertingPlacesOffersItselfOnlyOnTheUpdateThatChangedThem) {
    session->historyFlows().showHistory();
    session->historyFlows().showStatusEditor();
    ASSERT_TRUE(session->history().canRevertPlaces());
    session->history().togglePlacesReversion();
    EXPECT_TRUE(session->history().hasChanges());
    ASSERT_TRUE(session->historyFlows().saveEditedStatus());
    EXPECT_TRUE(stored()->references.isEmpty());
    EXPECT_EQ(stored()->timeline.size(), 3);
}

// Deleting is limited to the latest status and to the History list itself. It also takes back what
// the status did to the Places, and the selection moves to the status that is now the newest.
TEST_F(OverlaySessionHistoryTest, DeletesTheLatestStatusAndSelectsTheNewOne) {
    session->historyFlows().showHistory();
    session->historyFlows().showStatusEditor();
    EXPECT_FALSE(session->historyFlows().deleteStatus()) << "not from the editor";
    session->navigationFlows().goBack();
    session->history().moveSelection(1, Wrapping::clamped);
    EXPECT_FALSE(session->history().canDeleteStatus()) << "an older status";
    EXPECT_FALSE(session->historyFlows().deleteStatus());

    session->history().moveSelection(-1, Wrapping::clamped);
    ASSERT_TRUE(session->historyFlows().deleteStatus());
    EXPECT_EQ(stored()->timeline.size(), 2);
    EXPECT_TRUE(stored()->references.isEmpty()) << "the Places from before the status come back";
    EXPECT_EQ(session->history().selectedID(), statusID(1));
    EXPECT_EQ(session->notice()->text, u"Deleted status. Undo with ⌘Z."_s);
    // The deletion was made in the store and not in the composer's draft, so the undo for it is
    // the store's, as used just below.
    EXPECT_FALSE(session->notice()->offersDraftUndo);
    EXPECT_EQ(sounds.last(), SoundCue::threadDeleted);

    ASSERT_TRUE(store->undo());
    // The undo brings the third status back but the selection is still on the second, so it has to
    // be moved there before the redo can take the selected status away.
    selectStatus(2);
    session->history().reconcileSelection();
    EXPECT_EQ(session->history().selectedID(), statusID(2)) << "a selection that exists stays";
    ASSERT_TRUE(store->redo());
    session->history().reconcileSelection();
    EXPECT_EQ(session->history().selectedID(), statusID(1)) << "a vanished status gives way to the newest";
}

TEST_F(OverlaySessionHistoryTest, AThreadKeepsItsOnlyStatus) {
    const WorkThread single = makeThread(u"Single"_s, ThreadTurn::mine, now.addingSeconds(-60));
    start({single});
    session->navigationFlows().openThread(single.id);
    session->historyFlows().showHistory();
    EXPECT_FALSE(session->history().canDeleteStatus());
    EXPECT_FALSE(session->historyFlows().deleteStatus());
}

// The timeline ends in a resolution followed by a new status. Deleting that status leaves the
// resolution last, so the thread counts as resolved again.
TEST_F(OverlaySessionHistoryTest, DeletingTheStatusThatReopenedAThreadResolvesItAgain) {
    WorkThread reopened = makeThread(u"Reopened"_s, ThreadTurn::theirs, now.addingSeconds(-300));
    reopened = resolvedThread(reopened, now.addingSeconds(-200));
    reopened.timeline.append(status(u"Again"_s, ThreadTurn::mine, now.addingSeconds(-100)));
    for (const bool withDraft : {false, true}) {
        // Each round needs a fresh start, because the deletion in the first one has changed the
        // stored thread.
        start({reopened});
        session->navigationFlows().openThread(reopened.id);
        if (withDraft) {
            session->composer().setStatusInput(OverlayTextInput::caretAtEnd(u"Typing"_s));
        }
        session->historyFlows().showHistory();
        ASSERT_TRUE(session->historyFlows().deleteStatus()) << withDraft;
        EXPECT_TRUE(store->thread(reopened.id)->isResolved());
        // Text in the composer still means to reopen the thread and keeps the turn it had, mine.
        // An empty composer falls back to the resolved thread and its turn, theirs.
        EXPECT_EQ(session->composer().reopening(), withDraft);
        EXPECT_EQ(session->composer().turn(), withDraft ? ThreadTurn::mine : ThreadTurn::theirs);
        EXPECT_FALSE(session->history().canChangeResponsibility()) << "the resolution is the last event";
    }
}

} // namespace
} // namespace vorla::testing

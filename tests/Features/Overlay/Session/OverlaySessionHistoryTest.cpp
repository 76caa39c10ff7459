/*
 * Drives the status history of an open thread: selecting, editing and deleting statuses, with the
 * result checked in both session and store. SetUp builds the timeline oldest first while the
 * session shows it newest first, so a positive offset moves towards a lower timeline index. The
 * usual path is showHistory, moveHistorySelection, showHistoryEditor and saveHistoryStatus, which
 * writes the status and returns to the history. The fixture's own thread is a copy that session
 * edits do not touch, so results are read back from the store.
 */
#include "Features/Overlay/Session/HistoryEditorDraft.h"
#include "OverlaySessionFixture.h"

using namespace vorla;
using namespace vorla::testing;
using namespace Qt::StringLiterals;

namespace {

// Builds an update event under a fresh ID. previousPlaces holds the Places from before the update;
// an empty list means there were none, while nullopt means the update did not change them.
ThreadEvent status(const QString& text, ThreadTurn turn, Date at,
                   const std::optional<QList<ThreadReference>>& previousPlaces = std::nullopt) {
    return update(QUuid::createUuid(), at, text, turn, previousPlaces);
}

// A thread with three statuses, the newest of which added its one Place.
class HistoryTest : public OverlaySessionTest {
protected:
    // Replaces the timeline that makeThread supplied. Third is the latest status, so the thread's
    // current turn is theirs, and its empty previousPlaces is what reverting or deleting it brings
    // back.
    void SetUp() override {
        place = makePlace(u"Spec"_s);
        thread = makeThread(u"Launch"_s, ThreadTurn::mine, now.addingSeconds(-300), {place});
        thread.timeline = {
            status(u"First"_s, ThreadTurn::mine, now.addingSeconds(-300)),
            status(u"Second"_s, ThreadTurn::theirs, now.addingSeconds(-200)),
            status(u"Third"_s, ThreadTurn::theirs, now.addingSeconds(-100), QList<ThreadReference>{})};
        start({thread});
        session->open(thread.id, false);
    }

    // Takes a timeline position, 0 being the oldest. It reads the fixture's copy, so the ID of a
    // status stays available after the store has deleted it.
    QUuid statusID(qsizetype index) const { return thread.timeline.at(index).id(); }
    // Dereferences the current tool, so a tool must be open. The tests fetch the draft anew for
    // each use instead of holding the pointer.
    HistoryEditorDraft* editor() const { return session->tool()->historyEditorDraft(); }
    // Reads the thread from the store at the time of the call, so a value taken before a save does
    // not show that save.
    std::optional<WorkThread> stored() const { return store->thread(thread.id); }

    ThreadReference place;
    WorkThread thread;
};

} // namespace

TEST_F(HistoryTest, ShowsTheNewestStatusFirstOnlyOnAThreadsScreen) {
    session->showHistory();
    ASSERT_TRUE(session->isShowingHistory());
    EXPECT_EQ(session->selectedHistoryID(), statusID(2));
    EXPECT_EQ(session->historyEvents().first().id(), statusID(2));

    // The first step back closes the history and the second leaves the thread for the list, where
    // showHistory opens nothing.
    session->back();
    session->back();
    ASSERT_EQ(session->screen(), OverlayScreen::list());
    session->showHistory();
    EXPECT_FALSE(session->tool());

    session->open(thread.id, false);
    session->setTool(OverlaySession::Tool::snooze());
    session->showHistory();
    EXPECT_EQ(session->tool()->kind(), OverlaySession::Tool::Kind::snooze)
        << "the date editors keep their work";
}

TEST_F(HistoryTest, MovesTheSelectionWithAndWithoutWrapping) {
    // Moves past either end stop there unless wrapping is set: from 1 by -5 the selection stops at
    // 2, the newest. Without a selection the move starts from the newest, so an offset of 1 gives
    // 1, and -1 with wrapping goes round to 0.
    const struct {
        std::optional<qsizetype> from;
        qsizetype offset;
        bool wrapping;
        qsizetype to;
    } cases[] = {
        {1, 1, false, 0},
        {0, 1, false, 0},
        {0, 1, true, 2},
        {2, -1, false, 2},
        {2, -1, true, 0},
        {1, -5, false, 2},
        {std::nullopt, -1, true, 0},
        {std::nullopt, 1, false, 1},
    };
    session->showHistory();
    for (const auto& testCase : cases) {
        // Timeline positions: 0 is the oldest status, 2 the newest.
        session->setSelectedHistoryID(testCase.from ? std::optional(statusID(*testCase.from)) : std::nullopt);
        session->moveHistorySelection(testCase.offset, testCase.wrapping);
        EXPECT_EQ(session->selectedHistoryID(), statusID(testCase.to))
            << (testCase.from ? *testCase.from : -1) << " by " << testCase.offset << " wrapping "
            << testCase.wrapping;
    }

    session->setSelectedHistoryID(statusID(1));
    session->showHistoryEditor();
    session->moveHistorySelection(1, true);
    EXPECT_EQ(session->selectedHistoryID(), statusID(1)) << "the editor holds the selection";
}

TEST_F(HistoryTest, EditsAStatusAndKeepsTheSelection) {
    session->showHistory();
    // One step from the newest status selects Second, which is not the latest and changed no
    // Places, so both toggles below have nothing to act on.
    session->moveHistorySelection(1, false);
    session->showHistoryEditor();
    ASSERT_TRUE(session->isEditingHistory());
    EXPECT_EQ(editor()->input(), OverlayTextInput::caretAtEnd(u"Second"_s));
    EXPECT_FALSE(session->hasHistoryChanges());

    session->toggleHistoryTurn();
    session->toggleHistoryPlacesReversion();
    EXPECT_EQ(editor()->turn(), ThreadTurn::theirs) << "only the latest status changes responsibility";
    EXPECT_FALSE(editor()->revertsPlaces());

    editor()->setInput(OverlayTextInput::caretAtEnd(u"Second  "_s));
    EXPECT_TRUE(session->hasHistoryChanges()) << "trailing blanks are an edit";
    // Text of blanks and a line break cannot be saved, and saveHistoryStatus itself refuses it,
    // not just the query before it.
    editor()->setInput(OverlayTextInput::caretAtEnd(u" \n"_s));
    EXPECT_FALSE(session->canSaveHistory());
    EXPECT_FALSE(session->saveHistoryStatus());

    // The save changes the status in place under the same ID, which is why the selection still
    // finds it afterwards.
    editor()->setInput(OverlayTextInput::caretAtEnd(u"Second, corrected"_s));
    ASSERT_TRUE(session->saveHistoryStatus());
    EXPECT_EQ(stored()->timeline.at(1).update()->text, u"Second, corrected"_s);
    EXPECT_EQ(session->tool()->kind(), OverlaySession::Tool::Kind::history);
    EXPECT_EQ(session->selectedHistoryID(), statusID(1));
    EXPECT_EQ(sounds.last(), SoundCue::statusSaved);
}

TEST_F(HistoryTest, TheSameCharactersInAnotherUnicodeFormAreNoEdit) {
    const WorkThread accented = makeThread(u"Caf\u00e9"_s, ThreadTurn::mine, now.addingSeconds(-60));
    // Replaces the store and session that SetUp made, so the thread has to be opened again.
    start({accented});
    session->open(accented.id, false);
    session->showHistory();
    session->showHistoryEditor();
    // The stored text has a single é character and this one an e with a combining accent, 14
    // against 15 code units. They are compared as equivalent text, and the different caret
    // position is no edit either.
    editor()->setInput({u"Status of Cafe\u0301"_s, {0, 0}});
    EXPECT_FALSE(session->hasHistoryChanges());
    EXPECT_FALSE(session->canSaveHistory());
}

TEST_F(HistoryTest, AnIdleComposerFollowsAChangedResponsibility) {
    session->showHistory();
    session->showHistoryEditor();
    ASSERT_TRUE(session->canChangeHistoryResponsibility());
    // The latest status is theirs, so this turns it to mine. The composer holds no draft and takes
    // over the new turn.
    session->toggleHistoryTurn();
    ASSERT_TRUE(session->saveHistoryStatus());
    EXPECT_EQ(stored()->currentTurn(), ThreadTurn::mine);
    EXPECT_EQ(session->turn(), ThreadTurn::mine);

    session->setStatusInput(OverlayTextInput::caretAtEnd(u"Typing"_s));
    // The save above went back to the history with the status still selected, so the editor can be
    // opened without showHistory.
    session->showHistoryEditor();
    session->toggleHistoryTurn();
    ASSERT_TRUE(session->saveHistoryStatus());
    EXPECT_EQ(stored()->currentTurn(), ThreadTurn::theirs);
    EXPECT_EQ(session->turn(), ThreadTurn::mine) << "a composer draft keeps its own turn";
}

TEST_F(HistoryTest, RevertingPlacesOffersItselfOnlyOnTheUpdateThatChangedThem) {
    session->showHistory();
    session->showHistoryEditor();
    ASSERT_TRUE(session->canRevertHistoryPlaces());
    session->toggleHistoryPlacesReversion();
    EXPECT_TRUE(session->hasHistoryChanges());
    // Third recorded an empty list as its previous Places, so the thread ends up with none. The
    // status is rewritten and no event is added, hence still three.
    ASSERT_TRUE(session->saveHistoryStatus());
    EXPECT_TRUE(stored()->references.isEmpty());
    EXPECT_EQ(stored()->timeline.size(), 3);
}

TEST_F(HistoryTest, DeletesTheLatestStatusAndSelectsTheNewOne) {
    session->showHistory();
    session->showHistoryEditor();
    EXPECT_FALSE(session->deleteHistoryStatus()) << "not from the editor";
    // Leaves the editor for the history, where deletion is allowed, though only for the latest
    // status.
    session->back();
    session->moveHistorySelection(1, false);
    EXPECT_FALSE(session->canDeleteHistoryStatus()) << "an older status";
    EXPECT_FALSE(session->deleteHistoryStatus());

    session->moveHistorySelection(-1, false);
    ASSERT_TRUE(session->deleteHistoryStatus());
    EXPECT_EQ(stored()->timeline.size(), 2);
    EXPECT_TRUE(stored()->references.isEmpty()) << "the Places from before the status come back";
    EXPECT_EQ(session->selectedHistoryID(), statusID(1));
    EXPECT_EQ(session->notice()->text, u"Deleted status. Undo with ⌘Z."_s);
    EXPECT_FALSE(session->notice()->offersDraftUndo);
    EXPECT_EQ(sounds.last(), SoundCue::threadDeleted);

    // Undo and redo go straight to the store here, and the selection is reconciled after each. The
    // status first exists again and keeps its selection, then vanishes, so Second, now the newest,
    // is selected.
    ASSERT_TRUE(store->undo());
    session->setSelectedHistoryID(statusID(2));
    session->reconcileHistorySelection();
    EXPECT_EQ(session->selectedHistoryID(), statusID(2)) << "a selection that exists stays";
    ASSERT_TRUE(store->redo());
    session->reconcileHistorySelection();
    EXPECT_EQ(session->selectedHistoryID(), statusID(1)) << "a vanished status gives way to the newest";
}

TEST_F(HistoryTest, AThreadKeepsItsOnlyStatus) {
    const WorkThread single = makeThread(u"Single"_s, ThreadTurn::mine, now.addingSeconds(-60));
    start({single});
    session->open(single.id, false);
    session->showHistory();
    // The sole status is also the latest, so being the latest is not enough to make a status
    // deletable.
    EXPECT_FALSE(session->canDeleteHistoryStatus());
    EXPECT_FALSE(session->deleteHistoryStatus());
}

TEST_F(HistoryTest, DeletingTheStatusThatReopenedAThreadResolvesItAgain) {
    WorkThread reopened = makeThread(u"Reopened"_s, ThreadTurn::theirs, now.addingSeconds(-300));
    reopened = resolvedThread(reopened, now.addingSeconds(-200));
    // A status after the resolution reopens the thread. Deleting it leaves the resolution as the
    // last event, so the thread is resolved again.
    reopened.timeline.append(status(u"Again"_s, ThreadTurn::mine, now.addingSeconds(-100)));
    for (const bool withDraft : {false, true}) {
        start({reopened});
        session->open(reopened.id, false);
        if (withDraft) {
            session->setStatusInput(OverlayTextInput::caretAtEnd(u"Typing"_s));
        }
        session->showHistory();
        ASSERT_TRUE(session->deleteHistoryStatus()) << withDraft;
        EXPECT_TRUE(store->thread(reopened.id)->isResolved());
        // Without typed text the composer falls back to the turn of the remaining status, theirs.
        // Typed text is kept with its turn, mine, and the composer switches to reopening the
        // thread.
        EXPECT_EQ(session->reopening(), withDraft);
        EXPECT_EQ(session->turn(), withDraft ? ThreadTurn::mine : ThreadTurn::theirs);
        EXPECT_FALSE(session->canChangeHistoryResponsibility()) << "the resolution is the last event";
    }
}

/*
 * Exercises the draft a session keeps of an open thread's Places: how it differs from the saved
 * list, and how it is undone, redone and reset. SetUp opens a stored thread whose three Places are
 * the baseline for that comparison. Tests hand whole lists to setDraftReferences or
 * updatePlacesDraft, the latter with the name of an undo step, then walk the steps with
 * restoreDraft, where false undoes and true redoes. Resetting the composer is a step in the same
 * history and brings back status, turn and Places together.
 */
#include "Features/Overlay/Session/PlaceEditorDraft.h"
#include "OverlaySessionFixture.h"

using namespace vorla;
using namespace vorla::testing;
using namespace Qt::StringLiterals;

namespace {

// A thread with saved Places A, B, C, opened.
class DraftsTest : public OverlaySessionTest {
protected:
    // The order A, B, C matters, because moved and removed Places are judged against it. A test
    // begins with the thread open, no Places draft and an empty undo history.
    void SetUp() override {
        a = makePlace(u"A"_s);
        b = makePlace(u"B"_s);
        c = makePlace(u"C"_s);
        thread = makeThread(u"Thread"_s, ThreadTurn::mine, now.addingSeconds(-60), {a, b, c});
        start({thread});
        session->open(thread.id, false);
    }

    // Reduces Places to their labels, so an expected list checks order and membership and says
    // nothing about a Place's other fields.
    static QList<QString> labels(const QList<ThreadReference>& places) {
        QList<QString> result;
        for (const ThreadReference& place : places) {
            result.append(place.label);
        }
        return result;
    }

    ThreadReference a;
    ThreadReference b;
    ThreadReference c;
    WorkThread thread;
};

} // namespace

TEST_F(DraftsTest, ComparesTheDraftWithTheSavedPlaces) {
    session->setDraftReferences({c, a});
    // B is gone from the draft but still displayed at its saved index 1, between the drafted C and
    // A.
    EXPECT_EQ(labels(session->displayedPlaces()), (QList<QString>{u"C"_s, u"B"_s, u"A"_s}));
    EXPECT_EQ(labels(session->removedPlaces()), QList<QString>{u"B"_s});
    EXPECT_TRUE(session->placeHasChanges(b)) << "removed";
    EXPECT_TRUE(session->placeHasChanges(a)) << "moved among the kept Places";
    EXPECT_TRUE(session->placeHasChanges(c));

    // The restored Place goes back where it was displayed, giving C, B, A and not the saved order,
    // and the restore is a named undo step.
    session->restorePlace(b.id);
    EXPECT_EQ(labels(session->draftReferences()), (QList<QString>{u"C"_s, u"B"_s, u"A"_s}));
    EXPECT_EQ(session->undoActionName(), u"Restore Place"_s);

    // The kept Places A and B are in their saved order, so C alone counts as changed.
    session->setDraftReferences({a, b});
    EXPECT_FALSE(session->placeHasChanges(a)) << "removing another Place moves nothing";
    EXPECT_TRUE(session->placeHasChanges(c));

    const ThreadReference d = makePlace(u"D"_s);
    // C moves from index 2 to index 1 here, yet is unchanged: order is compared among the kept
    // Places, and A still precedes C. D has no saved counterpart, so it is a change.
    session->setDraftReferences({a, c, d});
    EXPECT_EQ(labels(session->displayedPlaces()), (QList<QString>{u"A"_s, u"B"_s, u"C"_s, u"D"_s}));
    EXPECT_TRUE(session->placeHasChanges(d));
    EXPECT_FALSE(session->placeHasChanges(c));
}

TEST_F(DraftsTest, AnEditTakenBackEndsTheDraftButStaysUndoable) {
    ThreadReference edited = a;
    edited.label = u"A2"_s;
    session->updatePlacesDraft({edited, b, c}, u"Edit Place"_s);
    EXPECT_TRUE(session->hasPlacesChanges());
    EXPECT_TRUE(session->hasStatusDraft());
    // This list equals the saved one, so the draft ends instead of remaining as a copy of it. Both
    // edits are still recorded, which makes two undo steps.
    session->updatePlacesDraft({a, b, c}, u"Edit Place"_s);
    EXPECT_FALSE(session->placesDraft());
    EXPECT_FALSE(session->hasPlacesChanges());
    EXPECT_EQ(session->draftUndoHistory().size(), 2);

    session->updatePlacesDraft({a, b, c}, u"Edit Place"_s);
    EXPECT_EQ(session->draftUndoHistory().size(), 2) << "a list equal to the draft records nothing";
}

TEST_F(DraftsTest, KeepsAtMostAHundredUndoSteps) {
    // Counts from 0 to 100 inclusive, so 101 edits are made, one more than the history holds.
    for (int step = 0; step <= 100; ++step) {
        session->updatePlacesDraft({makePlace(u"Step %1"_s.arg(step))}, u"Add Place"_s);
    }
    EXPECT_EQ(session->draftUndoHistory().size(), 100);
    int undone = 0;
    // restoreDraft returns false once nothing is left to undo, which ends the loop. The step back
    // to the saved A, B, C was the one dropped, so the hundredth undo stops at Step 0.
    while (session->restoreDraft(false)) {
        ++undone;
    }
    EXPECT_EQ(undone, 100);
    EXPECT_EQ(labels(session->draftReferences()), QList<QString>{u"Step 0"_s})
        << "the oldest step was dropped";
    EXPECT_EQ(session->draftRedoHistory().size(), 100);

    // One redo leaves 99 steps to redo, so the redo stack is not already empty when the new edit
    // clears it.
    session->restoreDraft(true);
    session->updatePlacesDraft({}, u"Remove Place"_s);
    EXPECT_TRUE(session->draftRedoHistory().isEmpty()) << "a new step empties the redo stack";
}

TEST_F(DraftsTest, ResettingTheComposerIsUndoneAndRedoneWithItsStatus) {
    // The range is a position and a length: 8 and 3 select the word "for". A selection in mid-text
    // shows that undo restores the range as well as the words.
    session->setStatusInput({u"Waiting for review"_s, {8, 3}});
    session->setTurn(ThreadTurn::theirs);
    session->updatePlacesDraft({a}, u"Remove Place"_s);
    ASSERT_TRUE(session->canResetComposer());

    session->resetComposer();
    EXPECT_EQ(session->statusInput(), OverlayTextInput());
    EXPECT_EQ(session->turn(), ThreadTurn::mine);
    EXPECT_FALSE(session->placesDraft());
    EXPECT_EQ(session->notice()->text, u"Composer reset."_s);
    EXPECT_TRUE(session->notice()->offersDraftUndo);
    // With false the question is about undo, with true about redo. After the reset the draft step
    // is the next thing to undo, and after its undo the next to redo.
    EXPECT_TRUE(session->draftHistoryPrecedesText(false));

    EXPECT_TRUE(session->restoreDraft(false));
    EXPECT_EQ(session->statusInput(), (OverlayTextInput{u"Waiting for review"_s, {8, 3}}));
    EXPECT_EQ(session->turn(), ThreadTurn::theirs);
    EXPECT_EQ(labels(session->draftReferences()), QList<QString>{u"A"_s});
    EXPECT_EQ(session->notice()->text, u"Undid Reset composer"_s);
    EXPECT_FALSE(session->notice()->offersDraftUndo);
    // The whole list is compared, so this also proves that the edits and the reset before it
    // played no cue.
    EXPECT_EQ(sounds, QList<SoundCue>{SoundCue::undo});
    EXPECT_TRUE(session->draftHistoryPrecedesText(true));

    EXPECT_TRUE(session->restoreDraft(true));
    EXPECT_EQ(session->statusInput(), OverlayTextInput());
    EXPECT_EQ(session->notice()->text, u"Redid Reset composer"_s);
    EXPECT_EQ(sounds.last(), SoundCue::redo);
}

TEST_F(DraftsTest, TypingAfterADraftStepLetsTheTextUndoFirst) {
    session->updatePlacesDraft({a, c}, u"Remove Place"_s);
    EXPECT_TRUE(session->draftHistoryPrecedesText(false));
    session->setStatusInput(OverlayTextInput::caretAtEnd(u"x"_s));
    EXPECT_FALSE(session->draftHistoryPrecedesText(false));
    // The status is emptied again, as it was at the draft step, but with the history open the
    // draft still does not go first.
    session->setTool(OverlayTool::history());
    session->setStatusInput({});
    EXPECT_FALSE(session->draftHistoryPrecedesText(false)) << "the history keeps its own undo";
}

TEST_F(DraftsTest, EditorsAndDateToolsRefuseDraftUndo) {
    session->updatePlacesDraft({a, c}, u"Remove Place"_s);
    session->setTool(OverlayTool::reminder());
    // canUndo can be true while restoreDraft refuses, so callers have to look at the result. A
    // refusal leaves the draft as it was and plays no sound.
    EXPECT_TRUE(session->canUndo());
    EXPECT_FALSE(session->restoreDraft(false));
    EXPECT_EQ(labels(session->draftReferences()), (QList<QString>{u"A"_s, u"C"_s}));
    EXPECT_TRUE(sounds.isEmpty());

    session->setTool(OverlayTool::places());
    EXPECT_TRUE(session->restoreDraft(false));
    EXPECT_FALSE(session->placesDraft());
}

TEST_F(DraftsTest, ResetsPlacesOnlyWhenThereIsSomethingToReset) {
    session->resetPlaces();
    EXPECT_TRUE(session->draftUndoHistory().isEmpty());

    session->setDraftReferences({b});
    // With a Place editor open the reset is refused and the draft survives. The Places tool below
    // lets the same call through.
    session->setTool(OverlayTool::placeEditor(std::make_shared<PlaceEditorDraft>(std::nullopt)));
    session->resetPlaces();
    EXPECT_TRUE(session->placesDraft());

    session->setTool(OverlayTool::places());
    session->setError(u"Old"_s);
    session->resetPlaces();
    EXPECT_FALSE(session->placesDraft());
    EXPECT_FALSE(session->error());
    EXPECT_EQ(session->notice()->text, u"Places changes reset."_s);
    EXPECT_EQ(session->undoActionName(), u"Reset Places changes"_s);
}

TEST_F(DraftsTest, TheNewThreadScreenStartsFromMyTurnAndNoPlaces) {
    session->create();
    EXPECT_FALSE(session->canResetComposer());
    session->setTurn(ThreadTurn::theirs);
    // A new thread has no stored turn to change, so picking theirs is no change of responsibility,
    // though it does give the composer something to reset.
    EXPECT_FALSE(session->isChangingResponsibility());
    EXPECT_TRUE(session->canResetComposer());
    session->resetComposer();
    EXPECT_EQ(session->turn(), ThreadTurn::mine);

    session->setDraftReferences({a});
    EXPECT_TRUE(session->hasPlacesChanges());
    // A is saved in the thread from SetUp, but the new thread has no saved Places, so here it
    // counts as added.
    EXPECT_TRUE(session->placeHasChanges(a));
}

TEST_F(DraftsTest, LoadingTheComposerAfreshDropsTheDraftHistory) {
    session->updatePlacesDraft({a}, u"Remove Place"_s);
    session->setTurn(ThreadTurn::theirs);
    EXPECT_TRUE(session->isChangingResponsibility());
    // No tool is open, so one step back leaves the thread, and the unsaved draft goes together
    // with its undo steps.
    session->back();
    EXPECT_FALSE(session->placesDraft());
    EXPECT_TRUE(session->draftUndoHistory().isEmpty());
    EXPECT_FALSE(session->canUndo());
}

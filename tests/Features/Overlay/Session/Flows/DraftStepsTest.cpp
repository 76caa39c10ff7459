/*
 * Follows unsaved changes in the composer and the Places tool through their own undo history,
 * which is kept apart from the store's. Updating the Places draft, restoring a Place or resetting
 * records a named step; stepDraft() walks these steps back and forth, and a new one ends the redo
 * side. The tests compare the draft with the saved Places, check which undo goes first when text
 * was typed as well, and see when the open tool blocks a step. Loading the composer afresh
 * discards the history together with the draft.
 */
#include "Features/Overlay/Session/Flows/ComposerFlows.h"
#include "Features/Overlay/Session/Flows/NavigationFlows.h"
#include "Features/Overlay/Session/Flows/PlacesFlows.h"
#include "Features/Overlay/Session/Flows/UndoFlows.h"
#include "Features/Overlay/Session/OverlayStatusLine.h"
#include "Features/Overlay/Session/Places/PlaceEditorDraft.h"
#include "ThreePlacesFixture.h"

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

// Drafts of the Places tool: a thread with saved Places A, B, C, opened.
using OverlaySessionDraftsTest = ThreePlacesSessionTest;

TEST_F(OverlaySessionDraftsTest, ComparesTheDraftWithTheSavedPlaces) {
    // Leaves out B and swaps the other two. The displayed list still includes the removed B so
    // that it can be restored, while the draft holds only C and A.
    draftPlaces({c, a});
    EXPECT_EQ(labels(session->places().displayedPlaces()), (QList<QString>{u"C"_s, u"B"_s, u"A"_s}));
    EXPECT_EQ(labels(session->places().removedPlaces()), QList<QString>{u"B"_s});
    EXPECT_TRUE(session->places().comparison().hasChanges(b)) << "removed";
    EXPECT_TRUE(session->places().comparison().hasChanges(a)) << "moved among the kept Places";
    EXPECT_TRUE(session->places().comparison().hasChanges(c));

    // B returns to the place where it was displayed, between C and A, and the restore is recorded
    // as a step of its own.
    session->placesFlows().restorePlace(b.id);
    EXPECT_EQ(labels(session->places().draftPlaces()), (QList<QString>{u"C"_s, u"B"_s, u"A"_s}));
    EXPECT_EQ(session->undoFlows().stepName(UndoDirection::undo), u"Restore Place"_s);

    draftPlaces({a, b});
    EXPECT_FALSE(session->places().comparison().hasChanges(a)) << "removing another Place moves nothing";
    EXPECT_TRUE(session->places().comparison().hasChanges(c));

    const ThreadReference d = makePlace(u"D"_s);
    // Only the order among kept Places counts as a move. C goes from third to second because B is
    // gone, but it still follows A and so is unchanged; D is new and counts as a change.
    draftPlaces({a, c, d});
    EXPECT_EQ(labels(session->places().displayedPlaces()), (QList<QString>{u"A"_s, u"B"_s, u"C"_s, u"D"_s}));
    EXPECT_TRUE(session->places().comparison().hasChanges(d));
    EXPECT_FALSE(session->places().comparison().hasChanges(c));
}

TEST_F(OverlaySessionDraftsTest, AnEditTakenBackEndsTheDraftButStaysUndoable) {
    // A copy that differs from A only in its label, so it is compared as an edit of the same
    // Place.
    ThreadReference edited = a;
    edited.label = u"A2"_s;
    session->placesFlows().updatePlacesDraft({edited, b, c}, u"Edit Place"_s);
    EXPECT_TRUE(session->places().hasPlacesChanges());
    EXPECT_TRUE(session->composerFlows().hasStatusDraft());
    // The list equals the saved one again, so no draft is needed, but this is the second recorded
    // step and both can be undone.
    session->placesFlows().updatePlacesDraft({a, b, c}, u"Edit Place"_s);
    EXPECT_FALSE(session->places().placesDraft());
    EXPECT_FALSE(session->places().hasPlacesChanges());
    EXPECT_EQ(session->composer().draftHistory().steps(UndoDirection::undo).size(), 2);

    session->placesFlows().updatePlacesDraft({a, b, c}, u"Edit Place"_s);
    EXPECT_EQ(session->composer().draftHistory().steps(UndoDirection::undo).size(), 2)
        << "a list equal to the draft records nothing";
}

TEST_F(OverlaySessionDraftsTest, KeepsAtMostAHundredUndoSteps) {
    // Runs 101 times, one more than the history holds. The step from the saved Places to "Step 0"
    // is dropped, so a hundred undos end at "Step 0" and never get back to A, B, C.
    for (int step = 0; step <= 100; ++step) {
        session->placesFlows().updatePlacesDraft({makePlace(u"Step %1"_s.arg(step))}, u"Add Place"_s);
    }
    EXPECT_EQ(session->composer().draftHistory().steps(UndoDirection::undo).size(), 100);
    int undone = 0;
    while (session->composerFlows().stepDraft(UndoDirection::undo)) {
        ++undone;
    }
    EXPECT_EQ(undone, 100);
    EXPECT_EQ(labels(session->places().draftPlaces()), QList<QString>{u"Step 0"_s})
        << "the oldest step was dropped";
    EXPECT_EQ(session->composer().draftHistory().steps(UndoDirection::redo).size(), 100);

    // Leaves 99 steps to redo, so the empty stack below is the work of the new step.
    EXPECT_TRUE(session->composerFlows().stepDraft(UndoDirection::redo));
    session->placesFlows().updatePlacesDraft({}, u"Remove Place"_s);
    EXPECT_TRUE(session->composer().draftHistory().steps(UndoDirection::redo).isEmpty())
        << "a new step empties the redo stack";
}

TEST_F(OverlaySessionDraftsTest, ResettingTheComposerIsUndoneAndRedoneWithItsStatus) {
    // The selection covers the word "for" instead of a bare caret, so the undo has to bring back
    // the selection along with the text.
    session->composer().setStatusInput({u"Waiting for review"_s, {8, 3}});
    session->composer().setTurn(ThreadTurn::theirs);
    session->placesFlows().updatePlacesDraft({a}, u"Remove Place"_s);
    ASSERT_TRUE(session->composerFlows().canResetComposer());

    // Status, turn and Places are cleared as one step, so a single undo restores all three.
    session->composerFlows().resetComposer();
    EXPECT_EQ(session->composer().statusInput(), OverlayTextInput());
    EXPECT_EQ(session->composer().turn(), ThreadTurn::mine);
    EXPECT_FALSE(session->places().placesDraft());
    EXPECT_EQ(session->notice()->text, u"Composer reset."_s);
    EXPECT_TRUE(session->notice()->offersDraftUndo);
    // The reset is newer than any typing, so an undo takes the draft step before the field's own
    // text undo.
    EXPECT_TRUE(session->composer().draftHistoryPrecedesText(UndoDirection::undo));

    EXPECT_TRUE(session->composerFlows().stepDraft(UndoDirection::undo));
    EXPECT_EQ(session->composer().statusInput(), (OverlayTextInput{u"Waiting for review"_s, {8, 3}}));
    EXPECT_EQ(session->composer().turn(), ThreadTurn::theirs);
    EXPECT_EQ(labels(session->places().draftPlaces()), QList<QString>{u"A"_s});
    EXPECT_EQ(session->notice()->text, u"Undid Reset composer"_s);
    // The notice after an undo does not offer another one, unlike the notice after the reset.
    EXPECT_FALSE(session->notice()->offersDraftUndo);
    EXPECT_EQ(sounds, QList<SoundCue>{SoundCue::undo});
    EXPECT_TRUE(session->composer().draftHistoryPrecedesText(UndoDirection::redo));

    EXPECT_TRUE(session->composerFlows().stepDraft(UndoDirection::redo));
    EXPECT_EQ(session->composer().statusInput(), OverlayTextInput());
    EXPECT_EQ(session->notice()->text, u"Redid Reset composer"_s);
    EXPECT_EQ(sounds.last(), SoundCue::redo);
}

TEST_F(OverlaySessionDraftsTest, TypingAfterADraftStepLetsTheTextUndoFirst) {
    session->placesFlows().updatePlacesDraft({a, c}, u"Remove Place"_s);
    EXPECT_TRUE(session->composer().draftHistoryPrecedesText(UndoDirection::undo));
    // Typing is now the latest change, so the text's undo comes before the older draft step.
    session->composer().setStatusInput(OverlayTextInput::caretAtEnd(u"x"_s));
    EXPECT_FALSE(session->composer().draftHistoryPrecedesText(UndoDirection::undo));
    session->setTool(OverlayTool::history());
    // Emptied so that typed text can't be the reason; the open history tool alone keeps the draft
    // step from going first.
    session->composer().setStatusInput({});
    EXPECT_FALSE(session->composer().draftHistoryPrecedesText(UndoDirection::undo))
        << "the history keeps its own undo";
}

TEST_F(OverlaySessionDraftsTest, EditorsAndDateToolsRefuseDraftUndo) {
    session->placesFlows().updatePlacesDraft({a, c}, u"Remove Place"_s);
    session->setTool(OverlayTool::reminder());
    // The step exists and canStep() reports it, but stepDraft() refuses while a date tool is open
    // and leaves the draft and the sounds untouched.
    EXPECT_TRUE(session->undoFlows().canStep(UndoDirection::undo));
    EXPECT_FALSE(session->composerFlows().stepDraft(UndoDirection::undo));
    EXPECT_EQ(labels(session->places().draftPlaces()), (QList<QString>{u"A"_s, u"C"_s}));
    EXPECT_TRUE(sounds.isEmpty());

    session->setTool(OverlayTool::places());
    EXPECT_TRUE(session->composerFlows().stepDraft(UndoDirection::undo));
    EXPECT_FALSE(session->places().placesDraft());
}

TEST_F(OverlaySessionDraftsTest, ResetsPlacesOnlyWhenThereIsSomethingToReset) {
    // The Places match the saved ones, so there is nothing to reset and no empty step is recorded.
    session->placesFlows().resetPlaces();
    EXPECT_TRUE(session->composer().draftHistory().steps(UndoDirection::undo).isEmpty());

    draftPlaces({b});
    // While a single Place is being edited the reset is refused and the draft stays; back in the
    // Places tool the same call goes through and also clears the old error.
    session->setTool(OverlayTool::placeEditor(std::make_shared<PlaceEditorDraft>(std::nullopt)));
    session->placesFlows().resetPlaces();
    EXPECT_TRUE(session->places().placesDraft());

    session->setTool(OverlayTool::places());
    session->status().setError(u"Old"_s);
    session->placesFlows().resetPlaces();
    EXPECT_FALSE(session->places().placesDraft());
    EXPECT_FALSE(session->error());
    EXPECT_EQ(session->notice()->text, u"Places changes reset."_s);
    EXPECT_EQ(session->undoFlows().stepName(UndoDirection::undo), u"Reset Places changes"_s);
}

TEST_F(OverlaySessionDraftsTest, TheNewThreadScreenStartsFromMyTurnAndNoPlaces) {
    session->navigationFlows().createThread();
    EXPECT_FALSE(session->composerFlows().canResetComposer());
    session->composer().setTurn(ThreadTurn::theirs);
    // A new thread has no stored turn to differ from, so this is not a change of responsibility,
    // though it is still something to reset.
    EXPECT_FALSE(session->composer().isChangingResponsibility());
    EXPECT_TRUE(session->composerFlows().canResetComposer());
    session->composerFlows().resetComposer();
    EXPECT_EQ(session->composer().turn(), ThreadTurn::mine);

    // The saved side is empty here, so a Place that an existing thread already has still counts as
    // added.
    draftPlaces({a});
    EXPECT_TRUE(session->places().hasPlacesChanges());
    EXPECT_TRUE(session->places().comparison().hasChanges(a));
}

TEST_F(OverlaySessionDraftsTest, LoadingTheComposerAfreshDropsTheDraftHistory) {
    session->placesFlows().updatePlacesDraft({a}, u"Remove Place"_s);
    session->composer().setTurn(ThreadTurn::theirs);
    EXPECT_TRUE(session->composer().isChangingResponsibility());
    // Going back loads the composer again, which drops the draft and its steps; the store has no
    // step either, so nothing can be undone.
    session->navigationFlows().goBack();
    EXPECT_FALSE(session->places().placesDraft());
    EXPECT_TRUE(session->composer().draftHistory().steps(UndoDirection::undo).isEmpty());
    EXPECT_FALSE(session->undoFlows().canStep(UndoDirection::undo));
}

} // namespace
} // namespace vorla::testing

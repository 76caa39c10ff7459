/*
 * Exercises single undo and redo steps, which take unsaved draft steps before changes saved in the
 * store. A step that succeeds leaves a notice and a sound, while one that is refused or fails
 * leaves an error message. The tests make changes through the session's flows, take a step and
 * then compare the store with the composer, the screen and the selection. Recorded sounds pile up
 * during a test, so they are cleared before a step whose own sounds are checked.
 */
#include "Features/Overlay/Session/Flows/UndoFlows.h"

#include "Features/Overlay/Session/Flows/ComposerFlows.h"
#include "Features/Overlay/Session/Flows/HistoryFlows.h"
#include "Features/Overlay/Session/Flows/NavigationFlows.h"
#include "Features/Overlay/Session/Flows/PlacesFlows.h"
#include "Features/Overlay/Session/OverlaySessionFixture.h"
#include "Features/Overlay/Session/OverlayStatusLine.h"

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

// Two open threads, Alpha (with one saved Place) listed before Beta.
class OverlaySessionUndoTest : public OverlaySessionTest {
protected:
    void SetUp() override {
        alpha = makeThread(u"Alpha"_s, ThreadTurn::mine, now.addingSeconds(-300), {makePlace(u"Spec"_s)});
        beta = makeThread(u"Beta"_s, ThreadTurn::mine, now.addingSeconds(-200));
        start({alpha, beta});
    }

    void type(const QString& status) {
        session->composer().setStatusInput(OverlayTextInput::caretAtEnd(status));
    }

    // An empty optional means that no notice is shown, which a test can tell apart from a notice
    // with empty text.
    std::optional<QString> noticeText() const {
        return session->notice() ? std::optional(session->notice()->text) : std::nullopt;
    }

    // Creates a thread through the new-thread screen, the latest saved change.
    QUuid createThread(const QString& title) {
        session->navigationFlows().createThread();
        session->composer().setTitleInput(OverlayTextInput::caretAtEnd(title));
        type(u"First status"_s);
        // This must be an EXPECT: a failing ASSERT returns without a value, which does not compile
        // in a function that returns an id. Saving selects the new thread, and that is where the
        // id comes from.
        EXPECT_TRUE(session->composerFlows().saveStatus(now));
        return session->list().selectedID().value_or(QUuid());
    }

    WorkThread alpha;
    WorkThread beta;
};

TEST_F(OverlaySessionUndoTest, DraftStepsComeFirstThenSavedChangesInBothDirections) {
    session->navigationFlows().openThread(alpha.id);
    type(u"Progress"_s);
    ASSERT_TRUE(session->composerFlows().saveStatus(now));
    // Removing the Place stays in the draft, unlike the status saved just before. There is now one
    // step in each history.
    ASSERT_TRUE(session->placesFlows().removePlace(alpha.references.first().id));
    sounds.clear();

    QStringList notices;
    // The first undo takes the draft step and the second the saved one. Redo also starts with the
    // draft, so it does not mirror the undo order: Remove Place comes back before the update.
    for (const bool redo : {false, false, true, true}) {
        redo ? session->undoFlows().step(UndoDirection::redo)
             : session->undoFlows().step(UndoDirection::undo);
        notices.append(noticeText().value_or(QString()));
        EXPECT_FALSE(session->notice()->offersDraftUndo);
    }
    EXPECT_EQ(notices, (QStringList{u"Undid Remove Place"_s, u"Undid Update ‘Alpha’"_s,
                                    u"Redid Remove Place"_s, u"Redid Update ‘Alpha’"_s}));
    EXPECT_EQ(sounds, (QList<SoundCue>{SoundCue::undo, SoundCue::undo, SoundCue::redo, SoundCue::redo}));
    // Two steps back and two forward end where the loop began, with the status saved and the Place
    // gone from the draft.
    EXPECT_EQ(store->thread(alpha.id)->currentStatus(), u"Progress"_s);
    EXPECT_TRUE(session->places().draftPlaces().isEmpty());
    EXPECT_FALSE(session->error());
}

TEST_F(OverlaySessionUndoTest, ToolsWithTheirOwnInputLeaveTheSavedHistoryAlone) {
    session->navigationFlows().openThread(alpha.id);
    session->composer().setTitleInput(OverlayTextInput::caretAtEnd(u"Alpha renamed"_s));
    // The rename gives the saved history a step that could be undone. Without it, an unchanged
    // title would prove nothing.
    ASSERT_TRUE(session->composerFlows().renameThread());
    session->status().setError(u"Earlier"_s);
    session->setTool(OverlayTool::reminder());
    session->undoFlows().step(UndoDirection::undo);
    // The step does nothing at all here: even the earlier error message stays, and no sound is
    // played.
    EXPECT_EQ(session->error(), u"Earlier"_s);
    EXPECT_EQ(store->thread(alpha.id)->title, u"Alpha renamed"_s);
    EXPECT_TRUE(sounds.isEmpty());
}

TEST_F(OverlaySessionUndoTest, AThreadTheUserCameFromIsNotRemoved) {
    // Creating this thread is the latest saved change, so undoing it would remove the very thread
    // that the link was followed from and that going back leads to.
    const QUuid source = createThread(u"Source"_s);
    followLink(source, beta.id);
    // A notice has to be showing now, or its absence after the refused step would say nothing.
    ASSERT_TRUE(session->notice());
    sounds.clear();

    session->undoFlows().step(UndoDirection::undo);
    EXPECT_EQ(session->error(), u"Return to the source thread before removing it with undo."_s);
    EXPECT_FALSE(session->notice());
    EXPECT_EQ(sounds, QList<SoundCue>{SoundCue::error});
    EXPECT_TRUE(store->thread(source));
    EXPECT_EQ(session->screen(), OverlayScreen::detail(beta.id));
}

TEST_F(OverlaySessionUndoTest, TheThreadOnScreenIsRemovedOnlyWithoutUnsavedEdits) {
    const QUuid created = createThread(u"Fresh"_s);
    session->navigationFlows().openThread(created);
    type(u"Typed"_s);
    sounds.clear();

    session->undoFlows().step(UndoDirection::undo);
    EXPECT_EQ(session->error(), u"Save or cancel this draft before removing its thread with undo."_s);
    EXPECT_EQ(sounds, QList<SoundCue>{SoundCue::error});
    EXPECT_TRUE(store->thread(created));

    // The status is emptied so that the edited title alone has to hold back the removal.
    type(QString());
    session->composer().setTitleInput(OverlayTextInput::caretAtEnd(u"Edited"_s));
    session->undoFlows().step(UndoDirection::undo);
    EXPECT_TRUE(store->thread(created)) << "an edited title is unsaved work too";

    // Typing the stored title again counts as no edit, so nothing unsaved is left and the step may
    // go ahead.
    session->composer().setTitleInput(OverlayTextInput::caretAtEnd(u"Fresh"_s));
    sounds.clear();
    session->undoFlows().step(UndoDirection::undo);
    EXPECT_FALSE(store->thread(created));
    EXPECT_EQ(session->screen(), OverlayScreen::list());
    EXPECT_EQ(noticeText(), u"Undid Create ‘Fresh’"_s);
    EXPECT_FALSE(session->error());
    EXPECT_EQ(session->list().selectedID(), alpha.id);
    EXPECT_EQ(sounds, QList<SoundCue>{SoundCue::undo});

    // Redoing a deletion is guarded the same way.
    ASSERT_TRUE(store->deleteThread(beta.id));
    // These calls go straight to the store and leave Beta in place, with its deletion as the next
    // step to redo.
    ASSERT_TRUE(store->undo());
    session->navigationFlows().openThread(beta.id);
    type(u"Typed"_s);
    session->undoFlows().step(UndoDirection::redo);
    EXPECT_EQ(session->error(), u"Save or cancel this draft before removing its thread with redo."_s);
    EXPECT_TRUE(store->thread(beta.id));
}

TEST_F(OverlaySessionUndoTest, RemovingTheThreadOnScreenFromAnOpenToolLeavesNoneOfItsDraftSteps) {
    const QUuid created = createThread(u"Fresh"_s);
    session->navigationFlows().openThread(created);
    session->placesFlows().showPlaces();
    const ThreadReference place = makePlace(u"Note"_s);
    session->placesFlows().updatePlacesDraft({place}, u"Add Place"_s);
    // Adding and removing the same Place leaves two draft steps but no difference from the saved
    // Places. The check for unsaved edits therefore does not hold back the removal below.
    ASSERT_TRUE(session->placesFlows().removePlace(place.id));
    ASSERT_FALSE(session->composerFlows().hasStatusDraft()) << "the draft is back to the saved Places";
    // With the History open, the step goes to the saved changes although draft steps are waiting.
    session->historyFlows().showHistory();

    session->undoFlows().step(UndoDirection::undo);
    ASSERT_FALSE(store->thread(created));
    EXPECT_EQ(session->screen(), OverlayScreen::list());
    EXPECT_FALSE(session->tool());
    // The draft steps belonged to the removed thread. If they stayed, the next undo would bring
    // back a Places draft for a thread that is gone.
    EXPECT_TRUE(session->composer().draftHistory().steps(UndoDirection::undo).isEmpty());

    session->undoFlows().step(UndoDirection::undo);
    EXPECT_EQ(session->error(), u"There is nothing to undo."_s) << "the next undo goes to the saved changes";
    EXPECT_FALSE(session->places().placesDraft());
}

TEST_F(OverlaySessionUndoTest, AnEditedTitleSurvivesAndAnUneditedOneFollowsTheStore) {
    session->navigationFlows().openThread(alpha.id);
    session->composer().setTitleInput(OverlayTextInput::caretAtEnd(u"Alpha renamed"_s));
    ASSERT_TRUE(session->composerFlows().renameThread());

    // The title input equals the stored title, so it counts as unedited and is replaced by
    // whatever the step restores.
    session->undoFlows().step(UndoDirection::undo);
    EXPECT_EQ(session->composer().titleInput(), OverlayTextInput::caretAtEnd(u"Alpha"_s));
    session->undoFlows().step(UndoDirection::redo);
    EXPECT_EQ(session->composer().titleInput(), OverlayTextInput::caretAtEnd(u"Alpha renamed"_s));

    // This text differs from the stored title, so the step changes the store and leaves the input
    // alone.
    session->composer().setTitleInput(OverlayTextInput::caretAtEnd(u"My own title"_s));
    session->undoFlows().step(UndoDirection::undo);
    EXPECT_EQ(store->thread(alpha.id)->title, u"Alpha"_s);
    EXPECT_EQ(session->composer().titleInput(), OverlayTextInput::caretAtEnd(u"My own title"_s));
}

TEST_F(OverlaySessionUndoTest, AStatusTypedOverAResolutionFollowsItAsReopening) {
    session->navigationFlows().openThread(alpha.id);
    resolveInStore(alpha.id);
    // Typing a status adds no draft step, so the undo below reaches the resolution. The text
    // outlasts both steps, and whether it would reopen the thread is worked out again from the
    // restored state.
    type(u"Typed"_s);

    session->undoFlows().step(UndoDirection::undo);
    EXPECT_FALSE(store->thread(alpha.id)->isResolved());
    EXPECT_FALSE(session->composer().reopening());
    session->undoFlows().step(UndoDirection::redo);
    EXPECT_TRUE(store->thread(alpha.id)->isResolved());
    EXPECT_TRUE(session->composer().reopening());
    EXPECT_EQ(session->composer().statusInput().text, u"Typed"_s);
}

TEST_F(OverlaySessionUndoTest, AnUntouchedTurnFollowsTheRestoredThread) {
    session->navigationFlows().openThread(alpha.id);
    session->composer().toggleTurn();
    type(u"Over to them"_s);
    ASSERT_TRUE(session->composerFlows().saveStatus(now));
    // After the save the turn matches the stored thread and has not been touched since, so the
    // undo may set it back to mine.
    ASSERT_EQ(session->composer().turn(), ThreadTurn::theirs);
    session->undoFlows().step(UndoDirection::undo);
    EXPECT_EQ(session->composer().turn(), ThreadTurn::mine);
}

TEST_F(OverlaySessionUndoTest, AnUndoneDeletionBringsTheThreadBackIntoTheList) {
    session->navigationFlows().openThread(beta.id);
    session->composerFlows().deleteThread();
    // Deleting Beta from its own screen has moved the selection to Alpha. Undoing must not move it
    // again, although Beta is listed once more.
    ASSERT_EQ(session->list().selectedID(), alpha.id);
    session->undoFlows().step(UndoDirection::undo);
    EXPECT_TRUE(store->thread(beta.id));
    EXPECT_EQ(session->screen(), OverlayScreen::list());
    EXPECT_EQ(session->list().selectedID(), alpha.id) << "the selection stays while it is listed";
    EXPECT_EQ(noticeText(), u"Undid Delete ‘Beta’"_s);
}

TEST_F(OverlaySessionUndoTest, EmptyHistoriesAndFailedWritesAreReportedByTheirMessage) {
    session->undoFlows().step(UndoDirection::undo);
    EXPECT_EQ(session->error(), u"There is nothing to undo."_s);
    session->undoFlows().step(UndoDirection::redo);
    EXPECT_EQ(session->error(), u"There is nothing to redo."_s);
    // An empty history gives a message without a sound, unlike the failed write below, which plays
    // the error cue.
    EXPECT_TRUE(sounds.isEmpty());

    session->navigationFlows().openThread(alpha.id);
    type(u"Progress"_s);
    ASSERT_TRUE(session->composerFlows().saveStatus(now));
    type(u"Unsaved"_s);
    // Writes start to fail after the save, so there is a saved step whose undo can't be stored.
    failWrites();
    sounds.clear();
    session->undoFlows().step(UndoDirection::undo);
    EXPECT_EQ(session->error(), u"The change could not be saved. Please try again."_s);
    EXPECT_FALSE(session->notice());
    EXPECT_EQ(sounds, QList<SoundCue>{SoundCue::error});
    EXPECT_EQ(store->thread(alpha.id)->currentStatus(), u"Progress"_s);
    EXPECT_EQ(session->composer().statusInput().text, u"Unsaved"_s);
    // The failed step stays in the history and can be tried again; the stored status and the typed
    // text are unchanged too.
    EXPECT_TRUE(store->canUndo());
}

} // namespace
} // namespace vorla::testing

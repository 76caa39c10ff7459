/*
 * Drives an overlay session through undo and redo, checking which history a step comes from, what
 * happens to unsaved input and what the user sees and hears. Each test starts from the same two
 * stored threads, makes changes through `session` or straight in `store`, and then steps back or
 * forward. Results are read from both sides: the store tells whether the saved change was
 * reversed, the session tells what the screen, fields, notice or error became. The order of the
 * setup calls matters, because an undo takes the latest change first. `sounds` collects cues from
 * setup too, so tests clear it before the step they judge.
 */
#include "OverlaySessionFixture.h"

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

// Two open threads, Alpha (with one saved Place) listed before Beta.
class UndoTest : public OverlaySessionTest {
protected:
    // Alpha gets the older time, 300 seconds back against Beta's 200, and two tests below expect
    // the selection to land on Alpha once another thread is gone.
    void SetUp() override {
        alpha = makeThread(u"Alpha"_s, ThreadTurn::mine, now.addingSeconds(-300), {makePlace(u"Spec"_s)});
        beta = makeThread(u"Beta"_s, ThreadTurn::mine, now.addingSeconds(-200));
        start({alpha, beta});
    }

    // Replaces the whole status input rather than adding to it, so an empty string clears what was
    // typed before.
    void type(const QString& status) { session->setStatusInput(OverlayTextInput::caretAtEnd(status)); }

    // An empty optional means no notice is shown, which keeps that apart from a notice whose text
    // is empty.
    std::optional<QString> noticeText() const {
        return session->notice() ? std::optional(session->notice()->text) : std::nullopt;
    }

    // Creates a thread through the new-thread screen, the latest saved change.
    QUuid createThread(const QString& title) {
        // The id is taken from the selection that the save leaves behind, or is null if nothing is
        // selected. EXPECT is used because the ASSERT macros return without a value and cannot
        // stand in a function that returns one.
        session->create();
        session->setTitleInput(OverlayTextInput::caretAtEnd(title));
        type(u"First status"_s);
        EXPECT_TRUE(session->save(now));
        return session->selectedID().value_or(QUuid());
    }

    // These hold the threads as they were handed to start(). Tests use them for their ids and
    // first Places and ask the store for the current state.
    WorkThread alpha;
    WorkThread beta;
};

// The save is a stored change and the Place removal after it exists only in the draft. Undo takes
// the draft step first, then the update. Redo also takes the draft step first, so the redo order
// is not the mirror image of the undo order, as it would be with one shared stack.
TEST_F(UndoTest, DraftStepsComeFirstThenSavedChangesInBothDirections) {
    session->open(alpha.id, false);
    type(u"Progress"_s);
    ASSERT_TRUE(session->save(now));
    ASSERT_TRUE(session->removeReference(alpha.references.first().id));
    // Drops the cues of the setup, so that the list compared below holds just the four steps.
    sounds.clear();

    QStringList notices;
    for (const bool redo : {false, false, true, true}) {
        redo ? session->redo() : session->undo();
        notices.append(noticeText().value_or(QString()));
        EXPECT_FALSE(session->notice()->offersDraftUndo);
    }
    EXPECT_EQ(notices, (QStringList{u"Undid Remove Place"_s, u"Undid Update ‘Alpha’"_s,
                                    u"Redid Remove Place"_s, u"Redid Update ‘Alpha’"_s}));
    EXPECT_EQ(sounds, (QList<SoundCue>{SoundCue::undo, SoundCue::undo, SoundCue::redo, SoundCue::redo}));
    // Two undos and two redos end where they began: the update is in the store again and the
    // removal is in the draft again.
    EXPECT_EQ(store->thread(alpha.id)->currentStatus(), u"Progress"_s);
    EXPECT_TRUE(session->draftReferences().isEmpty());
    EXPECT_FALSE(session->error());
}

TEST_F(UndoTest, ToolsWithTheirOwnInputLeaveTheSavedHistoryAlone) {
    session->open(alpha.id, false);
    session->setTitleInput(OverlayTextInput::caretAtEnd(u"Alpha renamed"_s));
    ASSERT_TRUE(session->commitTitle());
    // The error serves as a marker. An undo that went through would clear it and a refused one
    // would replace it, so finding it unchanged shows that the session left the call alone while
    // the reminder tool was open.
    session->setError(u"Earlier"_s);
    session->setTool(OverlayTool::reminder());
    session->undo();
    EXPECT_EQ(session->error(), u"Earlier"_s);
    EXPECT_EQ(store->thread(alpha.id)->title, u"Alpha renamed"_s);
    EXPECT_TRUE(sounds.isEmpty());
}

TEST_F(UndoTest, AThreadTheUserCameFromIsNotRemoved) {
    // Creating the source is the latest saved change, so the undo below would delete the very
    // thread that the followed link leads back to.
    const QUuid source = createThread(u"Source"_s);
    followLink(source, beta.id);
    // The notice has to be there first, or its absence after the undo would not show that the
    // error took its place.
    ASSERT_TRUE(session->notice());
    sounds.clear();

    session->undo();
    EXPECT_EQ(session->error(), u"Return to the source thread before removing it with undo."_s);
    EXPECT_FALSE(session->notice());
    EXPECT_EQ(sounds, QList<SoundCue>{SoundCue::error});
    EXPECT_TRUE(store->thread(source));
    EXPECT_EQ(session->screen(), OverlayScreen::detail(beta.id));
}

// The same undo is tried three times: with a typed status, with an edited title and with neither.
// The first two must leave the thread stored, and the creation must stay undoable for the third.
TEST_F(UndoTest, TheThreadOnScreenIsRemovedOnlyWithoutUnsavedEdits) {
    const QUuid created = createThread(u"Fresh"_s);
    session->open(created, false);
    type(u"Typed"_s);
    sounds.clear();

    session->undo();
    EXPECT_EQ(session->error(), u"Save or cancel this draft before removing its thread with undo."_s);
    EXPECT_EQ(sounds, QList<SoundCue>{SoundCue::error});
    EXPECT_TRUE(store->thread(created));

    // Clearing the status leaves the edited title as the sole reason to refuse.
    type(QString());
    session->setTitleInput(OverlayTextInput::caretAtEnd(u"Edited"_s));
    session->undo();
    EXPECT_TRUE(store->thread(created)) << "an edited title is unsaved work too";

    // Typing the saved title back counts as no edit, so the undo may now remove the thread and
    // leave for the list.
    session->setTitleInput(OverlayTextInput::caretAtEnd(u"Fresh"_s));
    sounds.clear();
    session->undo();
    EXPECT_FALSE(store->thread(created));
    EXPECT_EQ(session->screen(), OverlayScreen::list());
    EXPECT_EQ(noticeText(), u"Undid Create ‘Fresh’"_s);
    EXPECT_FALSE(session->error());
    EXPECT_EQ(session->selectedID(), alpha.id);
    EXPECT_EQ(sounds, QList<SoundCue>{SoundCue::undo});

    // Redoing a deletion is guarded the same way.
    ASSERT_TRUE(store->deleteThread(beta.id));
    // Deleting and undoing in the store leaves Beta stored with its deletion as the next redo, so
    // the redo below would remove the thread that is open with typed text.
    ASSERT_TRUE(store->undo());
    session->open(beta.id, false);
    type(u"Typed"_s);
    session->redo();
    EXPECT_EQ(session->error(), u"Save or cancel this draft before removing its thread with redo."_s);
    EXPECT_TRUE(store->thread(beta.id));
}

TEST_F(UndoTest, RemovingTheThreadOnScreenFromAnOpenToolLeavesNoneOfItsDraftSteps) {
    const QUuid created = createThread(u"Fresh"_s);
    session->open(created, false);
    session->showPlaces();
    const ThreadReference place = makePlace(u"Note"_s);
    // Adding a Place and then removing it cancels out, so there is no unsaved work for which the
    // undo below would be refused.
    session->updatePlacesDraft({place}, u"Add Place"_s);
    ASSERT_TRUE(session->removeReference(place.id));
    ASSERT_FALSE(session->hasStatusDraft()) << "the draft is back to the saved Places";
    session->showHistory();

    session->undo();
    ASSERT_FALSE(store->thread(created));
    EXPECT_EQ(session->screen(), OverlayScreen::list());
    EXPECT_FALSE(session->tool());
    EXPECT_TRUE(session->draftUndoHistory().isEmpty());

    // A draft step left over from the removed thread would be taken back here and could bring a
    // Places draft with it. The message shows that the saved history was asked instead, and it is
    // empty because the creation was its one change.
    session->undo();
    EXPECT_EQ(session->error(), u"There is nothing to undo."_s) << "the next undo goes to the saved changes";
    EXPECT_FALSE(session->placesDraft());
}

TEST_F(UndoTest, AnEditedTitleSurvivesAndAnUneditedOneFollowsTheStore) {
    session->open(alpha.id, false);
    session->setTitleInput(OverlayTextInput::caretAtEnd(u"Alpha renamed"_s));
    ASSERT_TRUE(session->commitTitle());

    session->undo();
    EXPECT_EQ(session->titleInput(), OverlayTextInput::caretAtEnd(u"Alpha"_s));
    session->redo();
    EXPECT_EQ(session->titleInput(), OverlayTextInput::caretAtEnd(u"Alpha renamed"_s));

    // This title is typed but not committed. The undo still reverses the saved rename, so the
    // store goes back to Alpha while the field keeps the user's text.
    session->setTitleInput(OverlayTextInput::caretAtEnd(u"My own title"_s));
    session->undo();
    EXPECT_EQ(store->thread(alpha.id)->title, u"Alpha"_s);
    EXPECT_EQ(session->titleInput(), OverlayTextInput::caretAtEnd(u"My own title"_s));
}

TEST_F(UndoTest, AStatusTypedOverAResolutionFollowsItAsReopening) {
    session->open(alpha.id, false);
    // The resolution happens in the store, behind the open session, so the status typed next sits
    // on a resolved thread. Whether it counts as reopening must then follow each undo and redo,
    // while the text itself stays.
    resolveInStore(alpha.id);
    type(u"Typed"_s);

    session->undo();
    EXPECT_FALSE(store->thread(alpha.id)->isResolved());
    EXPECT_FALSE(session->reopening());
    session->redo();
    EXPECT_TRUE(store->thread(alpha.id)->isResolved());
    EXPECT_TRUE(session->reopening());
    EXPECT_EQ(session->statusInput().text, u"Typed"_s);
}

TEST_F(UndoTest, AnUntouchedTurnFollowsTheRestoredThread) {
    session->open(alpha.id, false);
    // The toggled turn is saved along with the status. After that it is no longer a pending
    // choice, so the undo may set it back to the stored value.
    session->toggleTurn();
    type(u"Over to them"_s);
    ASSERT_TRUE(session->save(now));
    ASSERT_EQ(session->turn(), ThreadTurn::theirs);
    session->undo();
    EXPECT_EQ(session->turn(), ThreadTurn::mine);
}

TEST_F(UndoTest, AnUndoneDeletionBringsTheThreadBackIntoTheList) {
    session->open(beta.id, false);
    session->deleteThread();
    ASSERT_EQ(session->selectedID(), alpha.id);
    session->undo();
    EXPECT_TRUE(store->thread(beta.id));
    EXPECT_EQ(session->screen(), OverlayScreen::list());
    EXPECT_EQ(session->selectedID(), alpha.id) << "the selection stays while it is listed";
    EXPECT_EQ(noticeText(), u"Undid Delete ‘Beta’"_s);
}

TEST_F(UndoTest, EmptyHistoriesAndFailedWritesAreReportedByTheirMessage) {
    session->undo();
    EXPECT_EQ(session->error(), u"There is nothing to undo."_s);
    session->redo();
    EXPECT_EQ(session->error(), u"There is nothing to redo."_s);
    // An empty history gives a message without a cue, whereas the failed write below plays the
    // error cue.
    EXPECT_TRUE(sounds.isEmpty());

    session->open(alpha.id, false);
    type(u"Progress"_s);
    ASSERT_TRUE(session->save(now));
    type(u"Unsaved"_s);
    // From here the store cannot write, so undoing the saved update must fail as a whole: stored
    // status, typed text and history all stay as they were.
    failWrites();
    sounds.clear();
    session->undo();
    EXPECT_EQ(session->error(), u"The change could not be saved. Please try again."_s);
    EXPECT_FALSE(session->notice());
    EXPECT_EQ(sounds, QList<SoundCue>{SoundCue::error});
    EXPECT_EQ(store->thread(alpha.id)->currentStatus(), u"Progress"_s);
    EXPECT_EQ(session->statusInput().text, u"Unsaved"_s);
    // The change that could not be undone stays in the history, so the user can try again.
    EXPECT_TRUE(store->canUndo());
}

} // namespace
} // namespace vorla::testing

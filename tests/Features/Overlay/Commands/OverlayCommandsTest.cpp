/*
 * Runs the overlay's commands against a session and store holding two open threads and a resolved
 * one, and checks where each leaves the user: the screen, the open tool, a pending question, the
 * focused field and the dismissals reported. The commands act on the session and move the focus,
 * whereas the session's own flows, called directly in places, leave the focus to the test.
 * Situations are small methods that build on one another, and the tables refer to them by member
 * pointer. Tables that change the session call SetUp again for each case, so results do not carry
 * over.
 */
#include "Features/Overlay/Session/Flows/HistoryFlows.h"
#include "Features/Overlay/Session/Flows/NavigationFlows.h"
#include "Features/Overlay/Session/Flows/PlacesFlows.h"
#include "Features/Overlay/Session/OverlayStatusLine.h"
#include "OverlayCommandsFixture.h"

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

// The situations the commands start from, each built on a fresh session.
class CommandsTest : public TwoOpenThreadsAndAResolvedOne<OverlayCommandsTest> {
protected:
    // Turns "no tool" into an empty optional, so a table can state it as {} and a check needs no
    // null test. The explicit std::optional gives both branches of the conditional a common type.
    std::optional<OverlayTool::Kind> toolKind() const {
        return session->tool() ? std::optional(session->tool()->kind()) : std::nullopt;
    }

public:
    // Does nothing, as SetUp already leaves the list on screen; it gives the tables a pointer for
    // that situation. These methods are public because the test classes derive from this one, and
    // C++ does not let a derived class form a pointer to a protected member through the base's
    // name.
    void stayOnTheList() {}
    void showSnoozedList() { session->list().toggleSnoozedThreads(); }
    void showResolvedList() { session->list().toggleResolvedThreads(); }
    void openFirst() { commands().open(first.id); }
    void createThread() { commands().create(); }
    void openReminderEditor() {
        openFirst();
        commands().dateEditor().showReminder();
    }
    // Puts up an error by hand so that a test can see it go away with the tool.
    void failInReminderEditor() {
        openReminderEditor();
        session->status().setError(u"That date has passed."_s);
    }
    void openSnoozeEditor() {
        openFirst();
        commands().dateEditor().showSnooze();
    }
    void openTagPicker() {
        openFirst();
        commands().tags().showPicker();
    }
    void openPlaces() {
        openFirst();
        commands().places().showPlaces();
    }
    // A resolved thread takes no status, so closing its Places leaves no field to focus.
    void openPlacesOfResolved() {
        commands().open(done.id);
        commands().places().showPlaces();
    }
    // The flow opens the editor without moving the focus, so the field is set here as if the user
    // were in it.
    void editPlace() {
        openPlaces();
        session->placesFlows().showPlaceEditor(place);
        focus.setField(OverlayField::placeValue);
    }
    // Changing the label from "Spec" to "Spec v2" makes leaving the editor a question. The focus
    // goes to the label, unlike in editPlace, so a test can tell that it stayed where the user was
    // writing.
    void changePlace() {
        editPlace();
        session->places().placeEditor()->setLabel(u"Spec v2"_s);
        focus.setField(OverlayField::placeLabel);
    }
    void openHistory() {
        openFirst();
        commands().history().show();
    }
    void editStatus() {
        openHistory();
        session->historyFlows().showStatusEditor();
        focus.setField(OverlayField::historyStatus);
    }
    // Builds on editStatus, which sets the focus; the new text is what makes going back ask first.
    void changeStatus() {
        editStatus();
        session->tool()->historyEditorDraft()->setInput(OverlayTextInput::caretAtEnd(u"Edited"_s));
    }
};

using Kind = OverlayScreen::Kind;
using Tool = OverlayTool::Kind;
using C = CommandsTest;
using Situation = void (C::*)();

// One level at a time: an unchanged editor returns to its list, a list tool returns to the thread,
// and a thread returns to the list of threads. A changed editor stays open with a question, and
// the plain list, having nothing left to step back to, hides the overlay.
TEST_F(CommandsTest, EscapeStepsBackOneLevelAndPutsFocusWhereTheUserContinues) {
    const struct {
        const char* name;
        Situation arrange;
        Kind screen;
        std::optional<Tool> tool;
        std::optional<OverlayConfirmation> confirmation;
        std::optional<OverlayField> focus;
        qsizetype dismissals;
    } cases[] = {
        {"plain list hides the overlay", &C::stayOnTheList, Kind::list, {}, {}, {}, 1},
        {"snoozed list", &C::showSnoozedList, Kind::list, {}, {}, OverlayField::search, 0},
        {"resolved list", &C::showResolvedList, Kind::list, {}, {}, OverlayField::search, 0},
        {"a thread", &C::openFirst, Kind::list, {}, {}, OverlayField::search, 0},
        {"the new-thread screen", &C::createThread, Kind::list, {}, {}, OverlayField::search, 0},
        {"the reminder editor", &C::openReminderEditor, Kind::detail, {}, {}, OverlayField::status, 0},
        {"Places", &C::openPlaces, Kind::detail, {}, {}, OverlayField::status, 0},
        {"Places of a resolved thread", &C::openPlacesOfResolved, Kind::detail, {}, {}, {}, 0},
        {"an intact Place editor",
         &C::editPlace,
         Kind::detail,
         Tool::places,
         {},
         OverlayField::placeValue,
         0},
        {"a changed Place editor asks", &C::changePlace, Kind::detail, Tool::placeEditor,
         OverlayConfirmation::discardPlace, OverlayField::placeLabel, 0},
        {"an unchanged status editor", &C::editStatus, Kind::detail, Tool::history, {}, {}, 0},
        {"a changed status editor asks", &C::changeStatus, Kind::detail, Tool::historyEditor,
         OverlayConfirmation::discardHistory, OverlayField::historyStatus, 0},
        {"History", &C::openHistory, Kind::detail, {}, {}, OverlayField::status, 0},
    };
    for (const auto& testCase : cases) {
        SetUp();
        // Cleared before the situation is arranged, so the field found afterwards comes from the
        // case itself.
        focus.setField(std::nullopt);
        (this->*testCase.arrange)();
        commands().back();
        SCOPED_TRACE(testCase.name);
        EXPECT_EQ(session->screen().kind(), testCase.screen);
        EXPECT_EQ(toolKind(), testCase.tool);
        EXPECT_EQ(session->confirmation(), testCase.confirmation);
        EXPECT_EQ(focus.field(), testCase.focus);
        EXPECT_EQ(dismissals.size(), testCase.dismissals);
        // A dismissal carries a flag, true when the user asked for it; hiding the overlay after a
        // save reports false.
        EXPECT_TRUE(dismissals.isEmpty() || dismissals.first()) << "Escape is an explicit dismissal";
        // The first case leaves one entry, which would otherwise be counted in the next, where 0
        // is expected.
        dismissals.clear();
    }
}

// A click beside a tool's panel: each tool goes as its own Escape takes it away, and nothing without a
// tool, not even the overlay, which Escape on the list would hide.
TEST_F(CommandsTest, DismissingTheToolClosesOrStepsBackPerTool) {
    // There is no column for the screen, because it has to stay the same in every case.
    const struct {
        const char* name;
        Situation arrange;
        std::optional<Tool> tool;
        std::optional<OverlayConfirmation> confirmation;
        std::optional<OverlayField> focus;
    } cases[] = {
        {"no tool on the list", &C::stayOnTheList, {}, {}, {}},
        {"no tool on a thread", &C::openFirst, {}, {}, OverlayField::status},
        {"the reminder editor, with its error", &C::failInReminderEditor, {}, {}, OverlayField::status},
        {"the snooze editor", &C::openSnoozeEditor, {}, {}, OverlayField::status},
        {"the tag picker", &C::openTagPicker, {}, {}, OverlayField::status},
        {"History", &C::openHistory, {}, {}, OverlayField::status},
        {"a changed status editor asks", &C::changeStatus, Tool::historyEditor,
         OverlayConfirmation::discardHistory, OverlayField::historyStatus},
        {"Places", &C::openPlaces, {}, {}, OverlayField::status},
        {"an unchanged Place editor", &C::editPlace, Tool::places, {}, OverlayField::placeValue},
        {"a changed Place editor asks", &C::changePlace, Tool::placeEditor, OverlayConfirmation::discardPlace,
         OverlayField::placeLabel},
    };
    for (const auto& testCase : cases) {
        SetUp();
        focus.setField(std::nullopt);
        (this->*testCase.arrange)();
        // Copied before the command, since the session's own value is what the command might
        // change.
        const OverlayScreen screen = session->screen();
        commands().dismissTool();
        SCOPED_TRACE(testCase.name);
        EXPECT_EQ(session->screen(), screen);
        EXPECT_EQ(toolKind(), testCase.tool);
        EXPECT_EQ(session->confirmation(), testCase.confirmation);
        EXPECT_EQ(focus.field(), testCase.focus);
        // Matters for failInReminderEditor, whose error would otherwise outlive the editor it was
        // about.
        EXPECT_FALSE(session->error());
        EXPECT_TRUE(dismissals.isEmpty());
    }
}

// Each question as the commands ask it: either answer takes it away, the cancelling one leaves everything
// as it was, and the destructive one does what the question said.
TEST_F(CommandsTest, OnlyTheDestructiveAnswerDoesWhatTheQuestionAsked) {
    // ask arranges the situation up to the question, kept holds if nothing was lost, and done
    // holds if the destructive answer took effect. They are evaluated after the answer, so they
    // read the state it left.
    const struct {
        const char* name;
        std::function<void()> ask;
        std::function<bool()> kept;
        std::function<bool()> done;
    } cases[] = {
        {"deleting the thread",
         [this] {
             openFirst();
             commands().thread().askToDeleteThread();
         },
         [this] { return store->thread(first.id).has_value(); }, [this] { return !store->thread(first.id); }},
        {"deleting the latest status",
         [this] {
             commands().open(first.id);
             // The latest status can be deleted only if another remains, so a second one is
             // written first: the timeline holds 2 events, and 1 after deletion.
             writeStatus(u"Second status"_s);
             commands().history().show();
             commands().history().requestStatusDeletion();
         },
         [this] { return store->thread(first.id)->timeline.size() == 2; },
         [this] { return store->thread(first.id)->timeline.size() == 1; }},
        {"discarding a status edit",
         [this] {
             changeStatus();
             // The error shows a further difference between the answers: cancelling keeps it
             // beside the draft, while discarding removes both.
             session->status().setError(u"The status could not be saved."_s);
             commands().back();
         },
         [this] { return toolKind() == Tool::historyEditor && session->error(); },
         [this] { return toolKind() == Tool::history && !session->error(); }},
        {"discarding a Place edit",
         [this] {
             changePlace();
             commands().places().cancelEditor();
         },
         [this] { return toolKind() == Tool::placeEditor; },
         [this] {
             // Discarding ends the editor but not the Places tool, and the stored Place still has
             // its old label.
             return toolKind() == Tool::places && store->thread(first.id)->references == QList{place};
         }},
    };
    for (const auto& testCase : cases) {
        for (const OverlayCommands::Answer answer :
             {OverlayCommands::Answer::cancel, OverlayCommands::Answer::destructive}) {
            // Fresh for each answer as well as each case, because a destructive answer changes the
            // store or drops the draft.
            SetUp();
            testCase.ask();
            SCOPED_TRACE(testCase.name);
            // Stops here if no question came up, since answering would then prove nothing.
            ASSERT_TRUE(session->confirmation());
            commands().answer(answer);
            EXPECT_FALSE(session->confirmation());
            EXPECT_TRUE(answer == OverlayCommands::Answer::cancel ? testCase.kept() : testCase.done());
        }
    }

    // With no question pending, even the destructive answer has nothing to act on and the thread
    // stays.
    SetUp();
    commands().open(first.id);
    commands().answer(OverlayCommands::Answer::destructive);
    EXPECT_TRUE(store->thread(first.id)) << "no question, nothing to do";
}

TEST_F(CommandsTest, EscapeWithAPendingDiscardQuestionChangesNothingMore) {
    changeStatus();
    commands().back();
    // The second Escape neither answers the question nor closes the editor behind it.
    commands().back();
    EXPECT_EQ(toolKind(), Tool::historyEditor);
    EXPECT_EQ(session->confirmation(), OverlayConfirmation::discardHistory);
}

TEST_F(CommandsTest, EscapeKeepsAThreadWhoseEditedTitleCannotBeSaved) {
    commands().open(first.id);
    session->composer().setTitleInput(OverlayTextInput::caretAtEnd(u"Renamed"_s));
    // Writes fail from here on, so the rename that going back would save is refused. The screen
    // stays, with the focus on the title and an error shown, rather than losing the typed name.
    failWrites();
    commands().back();
    EXPECT_EQ(session->screen(), OverlayScreen::detail(first.id));
    EXPECT_EQ(focus.field(), OverlayField::title);
    EXPECT_TRUE(session->error());
}

// The counterpart with working writes: leaving the thread is enough to store the new title, with
// no question asked.
TEST_F(CommandsTest, EscapeSavesAnEditedTitleOnTheWayOut) {
    commands().open(first.id);
    session->composer().setTitleInput(OverlayTextInput::caretAtEnd(u"Renamed"_s));
    commands().back();
    EXPECT_EQ(session->screen().kind(), Kind::list);
    EXPECT_EQ(store->thread(first.id)->title, u"Renamed"_s);
}

TEST_F(CommandsTest, NavigationCommandsMoveFocusToTheNewSurface) {
    commands().open(second.id);
    EXPECT_EQ(session->screen(), OverlayScreen::detail(second.id));
    EXPECT_EQ(focus.field(), OverlayField::status);

    commands().open(done.id);
    EXPECT_FALSE(focus.field()) << "a resolved thread takes no status";

    // Goes back through the session flows, so the focus checked further down comes from the create
    // command alone.
    session->navigationFlows().goBack();
    // Text left in the search field becomes the title of the thread created next.
    session->list().setSearchInput(OverlayTextInput::caretAtEnd(u"New idea"_s));
    commands().create();
    EXPECT_EQ(session->composer().titleInput().text, u"New idea"_s);
    EXPECT_EQ(focus.field(), OverlayField::status) << "even with a prefilled title";

    session->navigationFlows().goBack();
    commands().list().toggleResolvedThreads();
    EXPECT_TRUE(session->list().query().showingResolved());
    EXPECT_EQ(focus.field(), OverlayField::search);
    commands().list().toggleSnoozedThreads();
    EXPECT_TRUE(session->list().query().showingSnoozed());
    EXPECT_EQ(focus.field(), OverlayField::search);
}

// The title's form is not enough by itself: with "ABC-12: " and no drafted Place the status gets
// the focus. Once a Place labelled ABC-12 is drafted, the focus goes to the title, where the rest
// is still to be written.
TEST_F(CommandsTest, ANewThreadWithAPrefilledTicketNumberStartsInTheTitle) {
    commands().create();
    session->composer().setTitleInput(OverlayTextInput::caretAtEnd(u"ABC-12: "_s));
    commands().focusCurrentSurface();
    EXPECT_EQ(focus.field(), OverlayField::status) << "no Place was pasted";

    draftPlaces({makePlace(u"ABC-12"_s, u"https://tickets.example.com/ABC-12"_s)});
    commands().focusCurrentSurface();
    EXPECT_EQ(focus.field(), OverlayField::title);
}

TEST_F(CommandsTest, ThePlaceEditorStartsInTheFieldThatNeedsWriting) {
    commands().open(first.id);
    commands().places().showPlaces();
    // The value comes first unless the Place already has one and lacks a title, or links to a
    // thread, where the label is the field to write.
    const struct {
        const char* name;
        std::optional<ThreadReference> place;
        OverlayField::Kind field;
    } cases[] = {
        {"a new Place starts in its value", std::nullopt, OverlayField::placeValue},
        {"a Place with a title and a value", place, OverlayField::placeValue},
        {"a Place with only a value", makePlace(QString(), u"notes.txt"_s), OverlayField::placeLabel},
        {"a thread link, even untitled", makePlace(QString(), QString(), second.id),
         OverlayField::placeLabel},
    };
    // The editor is reopened for each Place on the same session. The flow leaves the focus alone,
    // so focusCurrentSurface makes the choice being checked.
    for (const auto& testCase : cases) {
        session->placesFlows().showPlaceEditor(testCase.place);
        commands().focusCurrentSurface();
        EXPECT_EQ(focus.field(), testCase.field) << testCase.name;
    }
}

TEST_F(CommandsTest, PlacesToolFocusesThePreferredOrFirstPlace) {
    commands().open(first.id);
    commands().places().showPlaces();
    EXPECT_EQ(toolKind(), Tool::places);
    EXPECT_EQ(focus.field(), OverlayField::placeRow(place.id));

    // The second thread was made without Places, so the focus is cleared rather than left on the
    // status field that opening it had focused.
    commands().open(second.id);
    commands().places().showPlaces();
    EXPECT_FALSE(focus.field()) << "no Place to focus";
}

TEST_F(CommandsTest, TagPickerOpensOnlyForAThreadOrANewOne) {
    // A field set beforehand shows that a refused command leaves the focus untouched as well as
    // the tool closed.
    focus.setField(OverlayField::search);
    commands().tags().showPicker();
    EXPECT_FALSE(session->tool());
    EXPECT_EQ(focus.field(), OverlayField::search);

    commands().create();
    commands().tags().showPicker();
    EXPECT_EQ(toolKind(), Tool::tags);
    EXPECT_FALSE(focus.field());

    // Closing the picker returns the focus to the status of the new thread, which is still being
    // written.
    commands().tags().closePicker();
    EXPECT_FALSE(session->tool());
    EXPECT_EQ(focus.field(), OverlayField::status);
}

TEST_F(CommandsTest, HistoryFromTheListOpensTheSelectedThreadFirst) {
    // Selecting a thread in the list does not open it; the History command does that before
    // showing its tool.
    session->list().select(second.id);
    focus.setField(OverlayField::search);
    commands().history().show();
    EXPECT_EQ(session->screen(), OverlayScreen::detail(second.id));
    EXPECT_EQ(toolKind(), Tool::history);
    EXPECT_FALSE(focus.field());

    SetUp();
    // Without an open or a selected thread there is no history to show, so the list stays.
    session->list().select(std::nullopt);
    commands().history().show();
    EXPECT_EQ(session->screen().kind(), Kind::list);
    EXPECT_FALSE(session->tool());
}

TEST_F(CommandsTest, ReminderAndSnoozeEditorsLeaveFocusAlone) {
    commands().open(first.id);
    commands().dateEditor().showReminder();
    EXPECT_EQ(toolKind(), Tool::reminder);
    // Snooze takes the place of the reminder editor without it being closed first, and the focus
    // that opening the thread gave stays on the status.
    commands().dateEditor().showSnooze();
    EXPECT_EQ(toolKind(), Tool::snooze);
    EXPECT_EQ(focus.field(), OverlayField::status);
}

TEST_F(CommandsTest, SavingMovesFocusOnlyWhenTheSaveSucceeded) {
    commands().create();
    session->composer().setTitleInput(OverlayTextInput::caretAtEnd(u"Fresh"_s));
    session->composer().setStatusInput(OverlayTextInput::caretAtEnd(u"Started"_s));
    // Saving a new thread leaves its screen for the list, ready for a search, and keepOpen means
    // no dismissal is reported.
    commands().thread().save(ThreadCommands::Dismissal::keepOpen);
    EXPECT_EQ(session->screen().kind(), Kind::list);
    EXPECT_EQ(focus.field(), OverlayField::search);
    EXPECT_TRUE(dismissals.isEmpty());

    commands().open(first.id);
    session->composer().setStatusInput(OverlayTextInput::caretAtEnd(u"Moved on"_s));
    // Saving an existing thread stays on it, with the status field focused for the next update.
    commands().thread().save(ThreadCommands::Dismissal::keepOpen);
    EXPECT_EQ(session->screen(), OverlayScreen::detail(first.id));
    EXPECT_EQ(focus.field(), OverlayField::status);
    EXPECT_EQ(store->thread(first.id)->currentStatus(), u"Moved on"_s);

    // The save before this used up the typed status, so there is nothing to write. Starting from
    // the title shows that the focus is not pulled to the status in that case.
    focus.setField(OverlayField::title);
    commands().thread().save(ThreadCommands::Dismissal::keepOpen);
    EXPECT_EQ(focus.field(), OverlayField::title) << "nothing to save";

    session->composer().setStatusInput(OverlayTextInput::caretAtEnd(u"Done for today"_s));
    commands().thread().save(ThreadCommands::Dismissal::dismiss);
    EXPECT_EQ(dismissals, QList<bool>{false}) << "a save hides the overlay without the closing cue";
}

TEST_F(CommandsTest, SavingOpensAHeldNotificationInsteadOfDismissing) {
    commands().open(first.id);
    session->composer().setStatusInput(OverlayTextInput::caretAtEnd(u"Sent the draft"_s));
    // The typed status is not saved yet, so the notification is held back instead of replacing the
    // screen; the assertion below confirms that before the save releases it.
    session->navigationFlows().openNotification(second.id);
    ASSERT_EQ(session->screen(), OverlayScreen::detail(first.id));
    commands().thread().save(ThreadCommands::Dismissal::dismiss);
    EXPECT_EQ(session->screen(), OverlayScreen::detail(second.id));
    EXPECT_TRUE(dismissals.isEmpty()) << "the notified thread stays on screen";
    EXPECT_EQ(focus.field(), OverlayField::status);

    // The second thread has no unsaved text, so asking to dismiss after saving does nothing at
    // all.
    commands().thread().save(ThreadCommands::Dismissal::dismiss);
    EXPECT_TRUE(dismissals.isEmpty()) << "nothing to save";
}

TEST_F(CommandsTest, ResolvingMovesOnAndFocusesTheNextSurface) {
    commands().open(first.id);
    commands().thread().resolve();
    EXPECT_TRUE(store->thread(first.id)->isResolved());
    EXPECT_EQ(session->screen().kind(), Kind::list);
    EXPECT_EQ(focus.field(), OverlayField::search);

    // The same command on a resolved thread does not reopen it at once: it puts the composer in
    // reopening mode and waits for a status.
    commands().open(done.id);
    commands().thread().resolve();
    EXPECT_TRUE(session->composer().reopening());
    EXPECT_EQ(focus.field(), OverlayField::status) << "a resolved thread is reopened with a status";
}

TEST_F(CommandsTest, TitleEditingFinishesOrCancelsIntoTheComposer) {
    commands().open(first.id);
    focus.setField(OverlayField::title);
    session->composer().setTitleInput(OverlayTextInput::caretAtEnd(u"Alpha two"_s));
    commands().thread().finishTitleEditing();
    EXPECT_EQ(store->thread(first.id)->title, u"Alpha two"_s);
    EXPECT_EQ(focus.field(), OverlayField::status);

    // A second rename, this time refused by the store, keeps the title in focus so that the typed
    // text can be corrected or cancelled.
    focus.setField(OverlayField::title);
    session->composer().setTitleInput(OverlayTextInput::caretAtEnd(u"Alpha three"_s));
    failWrites();
    commands().thread().finishTitleEditing();
    EXPECT_EQ(focus.field(), OverlayField::title) << "the refused rename stays to be fixed";
    EXPECT_TRUE(session->error());

    // Cancelling returns to the last stored title, "Alpha two" from the first rename and not the
    // "Alpha" the thread began with, and clears the error too.
    commands().thread().cancelTitleEditing();
    EXPECT_EQ(session->composer().titleInput(), OverlayTextInput::caretAtEnd(u"Alpha two"_s));
    EXPECT_FALSE(session->error());
    EXPECT_EQ(focus.field(), OverlayField::status);
}

TEST_F(CommandsTest, StatusDeletionIsAskedOnlyInTheHistoryListForTheLatestStatus) {
    commands().open(first.id);
    commands().history().requestStatusDeletion();
    EXPECT_FALSE(session->confirmation()) << "History is not open";

    // With two statuses the latest could be deleted, so the missing question below is due to the
    // open editor.
    writeStatus(u"Second status"_s);
    commands().history().show();
    session->historyFlows().showStatusEditor();
    commands().history().requestStatusDeletion();
    EXPECT_FALSE(session->confirmation()) << "not while the status is being edited";

    // One step back from the unchanged editor reaches the History list, where the same request is
    // accepted.
    session->navigationFlows().goBack();
    commands().history().requestStatusDeletion();
    EXPECT_EQ(session->confirmation(), OverlayConfirmation::deleteStatus);
}

TEST_F(CommandsTest, PlaceEditorCommands) {
    commands().open(first.id);
    commands().places().showPlaces();
    // An empty optional opens the editor for a new Place.
    session->placesFlows().showPlaceEditor(std::nullopt);
    commands().places().deleteEditedPlace();
    EXPECT_EQ(toolKind(), Tool::placeEditor) << "a new Place has nothing to delete";

    session->places().placeEditor()->setValue(u"https://example.com/new"_s);
    commands().places().cancelEditor();
    EXPECT_EQ(session->confirmation(), OverlayConfirmation::discardPlace);
    // Drops the question without answering it, which leaves the editor and its typed value in
    // place for applyEditor.
    session->setConfirmation(std::nullopt);

    // Applying adds the new Place to the drafts beside the saved one, making 2, and returns to the
    // Places list.
    commands().places().applyEditor();
    EXPECT_EQ(toolKind(), Tool::places);
    EXPECT_EQ(session->places().draftPlaces().size(), 2);

    session->placesFlows().showPlaceEditor(place);
    // Deleting a saved Place from its editor marks it as removed in the draft and goes back to the
    // list, with the focus on the row that the session names.
    commands().places().deleteEditedPlace();
    EXPECT_EQ(toolKind(), Tool::places);
    EXPECT_TRUE(session->places().isPlaceRemoved(place.id));
    EXPECT_EQ(focus.field(), session->places().placesFocus());
}

TEST_F(CommandsTest, RemovingAPlaceKeepsFocusOnASavedOneAndMovesOnFromANewOne) {
    commands().open(first.id);
    commands().places().showPlaces();
    const ThreadReference added = makePlace(u"Notes"_s, u"notes.txt"_s);
    // place is already in the store while added exists only as a draft, which decides what
    // removing each one does.
    draftPlaces({place, added});

    commands().places().removePlace(place.id);
    EXPECT_TRUE(session->places().isPlaceRemoved(place.id));
    EXPECT_EQ(focus.field(), OverlayField::placeRow(place.id)) << "listed as pending removal";

    // A Place that was never saved has no removal to keep pending, so its row goes and the focus
    // needs a new target.
    commands().places().removePlace(added.id);
    EXPECT_EQ(focus.field(), OverlayField::placeRow(place.id)) << "the first listed Place";
}

} // namespace
} // namespace vorla::testing

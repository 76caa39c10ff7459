/*
 * Compares the rows of the actions palette with what the current screen, tool, selection, focus
 * and store call for. A test brings the session into a state, asks screen() for the rows, and then
 * compares them or runs one and looks at the outcome. A list of rows is a snapshot: it keeps the
 * thread and the availability it was built with, so tests ask for a new one after a change. Tests
 * that walk through several states call SetUp() again between them. The app's own rows are built
 * separately, and OverlayActionsPresentation appends them.
 */
#include "Features/Overlay/Commands/ActionIDs.h"
#include "Features/Overlay/Commands/OverlayCommandsFixture.h"
#include "Features/Overlay/Commands/Palette/OverlayActionsPresentation.h"
#include "Features/Overlay/Session/Flows/HistoryFlows.h"
#include "Features/Overlay/Session/Flows/PlacesFlows.h"
#include "Features/Overlay/Session/Flows/UndoFlows.h"
#include "Features/Settings/AppPreferences.h"

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

// A palette row as the user reads it; "tip" marks a row that only explains a key.
struct PaletteRow {
    QString id;
    QString title;
    QString shortcut;
    // Holds a hint on a row that can run and the reason on one that cannot.
    QString detail;
    // The defaults describe an ordinary row, so the expected tables spell out these two flags only
    // where a row is disabled or a tip.
    bool enabled = true;
    bool tip = false;

    // Compares all six fields, so matching two lists checks the order, the wording, the keys and
    // the state of every row at once.
    friend bool operator==(const PaletteRow&, const PaletteRow&) = default;
    // GoogleTest finds this friend through the argument's type and uses it to print a row when a
    // comparison fails.
    friend void PrintTo(const PaletteRow& row, std::ostream* out) {
        *out << row.id.toStdString() << " \"" << row.title.toStdString() << "\" ["
             << row.shortcut.toStdString() << "] " << row.detail.toStdString()
             << (row.enabled ? "" : " disabled") << (row.tip ? " tip" : "");
    }
};

// A row counts as a tip when it has nothing to perform. That is separate from being enabled:
// "navigate" is expected to be both enabled and a tip.
QList<PaletteRow> paletteRows(const QList<OverlayAction>& actions) {
    QList<PaletteRow> result;
    for (const OverlayAction& action : actions) {
        result.append(
            {action.id, action.title, action.shortcut, action.detail, action.enabled, !action.perform});
    }
    return result;
}

// Returns a reference into the given list. With a temporary such as screen(), the row has to be
// used within the same expression, since the list is gone after it.
const OverlayAction& rowOf(const QList<OverlayAction>& actions, const QString& id) {
    const auto found = std::ranges::find(actions, id, &OverlayAction::id);
    EXPECT_NE(found, actions.end()) << id.toStdString();
    return *found;
}

// The undo row while there is nothing to undo. It stays in the list, dimmed and with its reason,
// instead of disappearing.
const PaletteRow undoNothing{u"undo"_s, u"Undo saved change"_s, u"⌘Z"_s, u"No saved changes to undo."_s,
                             false};
// Also expected after a deletion, since a new change gives undo a step but redo none.
const PaletteRow redoNothing{u"redo"_s, u"Redo saved change"_s, u"⇧⌘Z"_s, u"No saved changes to redo."_s,
                             false};

// The tests use the open threads first and second, the resolved thread done, and a Place of the
// first thread.
class PaletteRowsTest : public TwoOpenThreadsAndAResolvedOne<OverlayCommandsTest> {
protected:
    // Builds the rows from the state at this moment. Keep the result to test old rows, or call
    // again to see a change.
    QList<OverlayAction> screen() { return commands().palette().screenActions(); }
};

TEST_F(PaletteRowsTest, TheListWithoutASelectionOffersItsOwnCommandsThenUndoAndRedo) {
    // Without a selection the rows for a single thread, such as "open" or "delete", drop out, and
    // "copyUpdate" still covers the whole list.
    session->list().select(std::nullopt);
    const QString switchHint = u"Switch lists while keeping the current search and tags."_s;
    EXPECT_EQ(paletteRows(screen()),
              (QList<PaletteRow>{
                  {u"new"_s, u"New thread"_s, u"⌘N"_s, {}},
                  {u"resolvedThreads"_s, u"Show resolved threads"_s, u"⇧⌘R"_s, switchHint},
                  {u"snoozedThreads"_s, u"Show snoozed threads"_s, u"⇧⌘S"_s, switchHint},
                  {u"copyUpdate"_s, u"Copy update"_s, u"⇧⌘C"_s, u"Copy all threads in the current list."_s},
                  {u"navigate"_s, u"Select a thread"_s, u"↑↓ / ⇥"_s, u"Shift+Tab moves up; ⌘J moves down."_s,
                   true, true},
                  {u"filter"_s, u"Filter by tag"_s, u"#"_s, u"Type a hashtag in search."_s, true, true},
                  {u"back"_s, u"Dismiss Vorla"_s, u"esc"_s, {}},
                  undoNothing,
                  redoNothing,
              }));
    // The context is the header the palette shows above these rows.
    EXPECT_EQ(commands().palette().context(), u"Threads"_s);
    // The key in the detail is named as the keyboard labels it, like the shortcuts.
    EXPECT_EQ(rowOf(screen(), u"navigate"_s).shownDetail(), u"Shift+Tab moves up; Ctrl+J moves down."_s);
}

TEST_F(PaletteRowsTest, ASelectedThreadAddsItsRowsByItsState) {
    // The ids are compared in full and in order, while the titles name only wording that depends
    // on the state. A resolved thread has no reminder or snooze rows, and its "resolve" row reads
    // as reopening.
    const struct {
        const char* name;
        std::function<void()> arrange;
        QStringList ids;
        QStringList titles;
    } cases[] = {
        {"open thread",
         [this] { session->list().select(first.id); },
         {u"new"_s, u"resolvedThreads"_s, u"snoozedThreads"_s, u"copyUpdate"_s, u"copyThread"_s,
          u"statusHistory"_s, u"reminder"_s, u"snooze"_s, u"delete"_s, u"open"_s, u"resolve"_s, u"navigate"_s,
          u"filter"_s, u"back"_s, u"undo"_s, u"redo"_s},
         {u"Set reminder…"_s, u"Snooze…"_s, u"Delete thread…"_s, u"Update thread"_s, u"Resolve"_s,
          u"Dismiss Vorla"_s}},
        {"resolved thread",
         [this] {
             // Switches the list before selecting, as the resolved thread belongs to the resolved
             // list. The switch also turns "back" into "Back to threads" instead of dismissing.
             session->list().toggleResolvedThreads();
             session->list().select(done.id);
         },
         {u"new"_s, u"resolvedThreads"_s, u"snoozedThreads"_s, u"copyUpdate"_s, u"copyThread"_s,
          u"statusHistory"_s, u"delete"_s, u"open"_s, u"resolve"_s, u"navigate"_s, u"filter"_s, u"back"_s,
          u"undo"_s, u"redo"_s},
         {u"Hide resolved threads"_s, u"Delete thread…"_s, u"View thread"_s, u"Reopen with a status"_s,
          u"Back to threads"_s}},
        {"reminder set, snooze passed",
         [this] {
             ASSERT_TRUE(store->setReminder(first.id, ThreadReminder::day(2026, 3, 12)));
             // The snooze ended a minute ago, so its row has to offer a new one, "Snooze…", while
             // the reminder that is set reads "Edit reminder…".
             ASSERT_TRUE(store->setSnooze(first.id, now.addingSeconds(-60)));
             session->list().select(first.id);
         },
         {u"new"_s, u"resolvedThreads"_s, u"snoozedThreads"_s, u"copyUpdate"_s, u"copyThread"_s,
          u"statusHistory"_s, u"reminder"_s, u"snooze"_s, u"delete"_s, u"open"_s, u"resolve"_s, u"navigate"_s,
          u"filter"_s, u"back"_s, u"undo"_s, u"redo"_s},
         {u"Edit reminder…"_s, u"Snooze…"_s}},
        {"snoozed list",
         [this] {
             // An hour ahead, so the thread counts as snoozed and can be selected in the snoozed
             // list.
             ASSERT_TRUE(store->setSnooze(second.id, now.addingSeconds(3600)));
             session->list().toggleSnoozedThreads();
             session->list().select(second.id);
         },
         {u"new"_s, u"resolvedThreads"_s, u"snoozedThreads"_s, u"copyUpdate"_s, u"copyThread"_s,
          u"statusHistory"_s, u"reminder"_s, u"snooze"_s, u"delete"_s, u"open"_s, u"resolve"_s, u"navigate"_s,
          u"filter"_s, u"back"_s, u"undo"_s, u"redo"_s},
         {u"Hide snoozed threads"_s, u"Edit snooze…"_s, u"Back to threads"_s}},
    };
    for (const auto& testCase : cases) {
        // Starts every case from fresh threads and a fresh session, so that a switched list or a
        // stored snooze does not carry over to the next one. The arrange functions reach both
        // through the fixture and so see the new ones.
        SetUp();
        testCase.arrange();
        const QList<OverlayAction> actions = screen();
        EXPECT_EQ(ids(actions), testCase.ids) << testCase.name;
        QStringList titles;
        for (const OverlayAction& action : actions) {
            titles.append(action.title);
        }
        // Looks for each title anywhere in the list, as the positions are already settled by the
        // ids.
        for (const QString& title : testCase.titles) {
            EXPECT_TRUE(titles.contains(title)) << testCase.name << ": " << title.toStdString();
        }
    }
}

TEST_F(PaletteRowsTest, AListWithoutMatchesHasNothingToCopy) {
    session->list().setSearchInput(OverlayTextInput::caretAtEnd(u"nothing like this"_s));
    // The single row is wrapped in a list to go through the same comparison and failure output as
    // whole lists.
    EXPECT_EQ(paletteRows({rowOf(screen(), u"copyUpdate"_s)}),
              (QList<PaletteRow>{
                  {u"copyUpdate"_s, u"Copy update"_s, u"⇧⌘C"_s, u"No matching threads to copy."_s, false}}));
}

TEST_F(PaletteRowsTest, ListRowsActOnTheThreadTheyWereBuiltFor) {
    session->list().select(first.id);
    const QList<OverlayAction> actions = screen();
    // The selection moves on after the rows were built. A row that looked up the selection only
    // when run would now act on the second thread.
    session->list().select(second.id);

    rowOf(actions, u"reminder"_s).run();
    EXPECT_EQ(session->screen(), OverlayScreen::detail(first.id));
    EXPECT_TRUE(session->isToolOpen(OverlayTool::Kind::reminder));

    // The reminder row has left the session on the thread's screen with a tool open, so the delete
    // row gets a fresh list to start from.
    SetUp();
    session->list().select(first.id);
    const QList<OverlayAction> again = screen();
    session->list().select(second.id);
    rowOf(again, u"delete"_s).run();
    EXPECT_EQ(session->screen(), OverlayScreen::detail(first.id));
    // The row opens the thread and asks for confirmation; it does not delete by itself.
    EXPECT_EQ(session->confirmation(), OverlayConfirmation::deleteThread);
}

TEST_F(PaletteRowsTest, ResolveFromTheListResolvesTheSelectedThread) {
    session->list().select(second.id);
    rowOf(screen(), u"resolve"_s).run();
    EXPECT_TRUE(store->thread(second.id)->isResolved());
    // After resolving, the keyboard is in the search field, so the user can go on from the list.
    EXPECT_EQ(focus.field(), OverlayField::search);
}

TEST_F(PaletteRowsTest, AThreadsScreenOffersComposingThenTheThreadThenTheFocusedField) {
    commands().open(first.id);
    // The focus decides part of the list. In the status, "turn" carries the Tab key and "newLine"
    // is explained; in the title, Tab is taken away from "turn" and "finishTitle" appears.
    focus.setField(OverlayField::status);
    // Nothing has been written or changed yet, so saving and both resets are dimmed, each with a
    // detail saying what it needs or would do.
    EXPECT_EQ(paletteRows(screen()),
              (QList<PaletteRow>{
                  {u"save"_s, u"Save update"_s, u"↩"_s, u"Write a status or change Places first."_s, false},
                  {u"turn"_s, u"Switch to Waiting"_s, u"⇥"_s, {}},
                  {u"resetPlaces"_s, u"Reset Places changes"_s, u"⇧⌘P"_s,
                   u"Discard pending Places changes and keep your status text."_s, false},
                  {u"resetComposer"_s,
                   u"Reset composer"_s,
                   {},
                   u"Clear the status, reset responsibility, and discard pending Places changes."_s,
                   false},
                  {u"title"_s, u"Edit title"_s, u"⌘T"_s, {}},
                  {u"tags"_s, u"Tags"_s, u"⌘⇧T"_s, {}},
                  {u"copyThread"_s, u"Copy thread"_s, u"⌘C"_s, {}},
                  {u"reminder"_s, u"Set reminder…"_s, u"⌘R"_s, {}},
                  {u"snooze"_s, u"Snooze…"_s, u"⌘S"_s, {}},
                  {u"statusHistory"_s, u"Edit history"_s, u"⌘H"_s, {}},
                  {u"places"_s, u"Places"_s, u"⌘P"_s, {}},
                  {u"addPlace"_s, u"Add place"_s, {}, {}},
                  {u"resolve"_s, u"Resolve"_s, u"⇧⌘↩"_s, {}},
                  {u"delete"_s, u"Delete thread…"_s, u"⌘⌫"_s, {}},
                  {u"newLine"_s, u"Add a line to the status"_s, u"⇧↩"_s,
                   u"Markdown formatting is supported."_s, true, true},
                  {u"back"_s, u"Back to threads"_s, u"esc"_s, {}},
                  undoNothing,
                  redoNothing,
              }));
    EXPECT_EQ(commands().palette().context(), u"Thread"_s);

    focus.setField(OverlayField::title);
    const QList<OverlayAction> editingTitle = screen();
    EXPECT_EQ(rowOf(editingTitle, u"turn"_s).shortcut, QString()) << "Tab switches only from the status";
    // Cuts the list from "finishTitle" to its end, which checks what follows it without repeating
    // the thread's rows.
    EXPECT_EQ(ids(editingTitle).mid(ids(editingTitle).indexOf(u"finishTitle"_s)),
              (QStringList{u"finishTitle"_s, u"back"_s, u"undo"_s, u"redo"_s}));
    EXPECT_EQ(rowOf(editingTitle, u"back"_s).title, u"Cancel title editing"_s);
    // Typed after the rows were built, so the "back" row has to cancel the title as it stands when
    // the row runs.
    session->composer().setTitleInput(OverlayTextInput::caretAtEnd(u"Renamed"_s));
    rowOf(editingTitle, u"back"_s).run();
    EXPECT_EQ(session->composer().titleInput().text, u"Alpha"_s) << "the edit is cancelled";
    EXPECT_EQ(session->screen(), OverlayScreen::detail(first.id)) << "and the thread stays open";
}

TEST_F(PaletteRowsTest, AResolvedThreadOffersNoComposingRows) {
    commands().open(done.id);
    const QList<OverlayAction> actions = screen();
    // Saving, switching the turn and both resets are missing, and so are the reminder and the
    // snooze, which only an open thread offers.
    EXPECT_EQ(ids(actions),
              (QStringList{u"title"_s, u"tags"_s, u"copyThread"_s, u"statusHistory"_s, u"places"_s,
                           u"addPlace"_s, u"resolve"_s, u"delete"_s, u"back"_s, u"undo"_s, u"redo"_s}));
    // Places can still be looked at on a resolved thread, so "addPlace" keeps its position but
    // cannot run.
    EXPECT_FALSE(rowOf(actions, u"addPlace"_s).enabled);
    EXPECT_EQ(rowOf(actions, u"resolve"_s).title, u"Reopen with a status"_s);
    EXPECT_EQ(commands().palette().context(), u"Resolved thread"_s);
}

// A thread deleted while its screen is up: the rows that would act on it are dimmed with the reason, and
// the way out, and undo of the deletion, stay.
TEST_F(PaletteRowsTest, TheScreenOfAThreadThatIsGoneSaysWhyItsRowsCannotRun) {
    commands().open(first.id);
    focus.setField(OverlayField::status);
    // Deletes through the store and not through a row, so the session is left on the detail screen
    // of a thread it can no longer find.
    ASSERT_TRUE(store->deleteThread(first.id));
    const QString gone = u"This thread no longer exists."_s;
    EXPECT_EQ(paletteRows(screen()), (QList<PaletteRow>{
                                         {u"title"_s, u"Edit title"_s, u"⌘T"_s, gone, false},
                                         {u"tags"_s, u"Tags"_s, u"⌘⇧T"_s, gone, false},
                                         {u"back"_s, u"Back to threads"_s, u"esc"_s, {}},
                                         {u"undo"_s, u"Undo Delete ‘Alpha’"_s, u"⌘Z"_s,
                                          u"Text editors have their own undo."_s, true},
                                         redoNothing,
                                     }));
    // Running "back" from here has to work without the thread and end on the list.
    rowOf(screen(), u"back"_s).run();
    EXPECT_EQ(session->screen(), OverlayScreen::list());
}

TEST_F(PaletteRowsTest, ANewThreadCannotBeCreatedWithoutAStatus) {
    // Opens the composer for a new thread with an empty status, which is what dims both ways of
    // creating it.
    commands().create();
    const QList<OverlayAction> actions = screen();
    EXPECT_EQ(paletteRows({rowOf(actions, u"save"_s), rowOf(actions, u"saveClose"_s)}),
              (QList<PaletteRow>{{u"save"_s, u"Create thread"_s, u"↩"_s, u"Write a status first."_s, false},
                                 {u"saveClose"_s, u"Create thread and dismiss"_s, u"⇧⌘↩"_s,
                                  u"Write a status first."_s, false}}));
    EXPECT_EQ(rowOf(actions, u"title"_s).title, u"Add title"_s);
    EXPECT_EQ(commands().palette().context(), u"New thread"_s);

    session->composer().setStatusInput(OverlayTextInput::caretAtEnd(u"Kickoff"_s));
    // Asks for the rows again, because the list above still holds "save" as disabled from before
    // the status was written.
    rowOf(screen(), u"save"_s).run();
    EXPECT_EQ(session->screen(), OverlayScreen::list());
    // The fixture's three threads and the new one.
    EXPECT_EQ(store->threads().size(), 4);
}

TEST_F(PaletteRowsTest, AFollowedLinkLeadsBackToItsSourceThread) {
    // Ends on the second thread, reached by a link from the first. "back" then retraces the link
    // instead of going to the list.
    followLink(first.id, second.id);
    EXPECT_EQ(rowOf(screen(), u"back"_s).title, u"Back to source thread"_s);
    rowOf(screen(), u"back"_s).run();
    EXPECT_EQ(session->screen(), OverlayScreen::detail(first.id));
}

TEST_F(PaletteRowsTest, UndoAndRedoAreNamedAfterTheNextStep) {
    session->list().select(second.id);
    rowOf(screen(), u"resolve"_s).run();
    const QList<OverlayAction> actions = screen();
    // Stops the test here if there is no step to undo, before the step's name is dereferenced
    // below.
    ASSERT_TRUE(rowOf(actions, u"undo"_s).enabled);
    // The step's name is taken from the undo flow itself, so this checks that the row uses it, not
    // how a step is worded.
    EXPECT_EQ(rowOf(actions, u"undo"_s).title,
              u"Undo "_s + *session->undoFlows().stepName(UndoDirection::undo));
    EXPECT_EQ(rowOf(actions, u"undo"_s).detail, u"Text editors have their own undo."_s);

    rowOf(actions, u"undo"_s).run();
    EXPECT_FALSE(store->thread(second.id)->isResolved());
    // Undoing has made the redo step available, which only a newly built list can show.
    EXPECT_TRUE(rowOf(screen(), u"redo"_s).enabled);
}

TEST_F(PaletteRowsTest, EachToolListsItsOwnRowsUnderItsOwnHeader) {
    commands().open(first.id);
    // Each tool replaces the thread's rows and the header. The status editor and the Place editor
    // list no undo or redo rows, and the Place editor is left through "cancel" instead of "back".
    // The reminder editor is the exception: screenActions() still gives the thread's rows under
    // "Thread".
    const struct {
        const char* name;
        std::function<void()> arrange;
        QString context;
        QStringList ids;
    } cases[] = {
        {"History",
         [this] { commands().history().show(); },
         u"History"_s,
         {u"editStatus"_s, u"deleteStatus"_s, u"navigateHistory"_s, u"back"_s, u"undo"_s, u"redo"_s}},
        {"status editor",
         [this] {
             commands().history().show();
             // The status editor opens from History and edits the status selected there, so
             // History has to be shown first.
             session->historyFlows().showStatusEditor();
         },
         u"Edit status"_s,
         {u"saveStatus"_s, u"turn"_s, u"newLine"_s, u"back"_s}},
        {"Places with no row focused",
         [this] {
             commands().places().showPlaces();
             // Without a focused row there is no Place to act on, so only the rows for the whole
             // tool remain.
             focus.setField(std::nullopt);
         },
         u"Places"_s,
         {u"addPlace"_s, u"resetPlaces"_s, u"resetComposer"_s, u"navigate"_s, u"numberedLinks"_s, u"paste"_s,
          u"back"_s, u"undo"_s, u"redo"_s}},
        {"Places with a row focused",
         [this] {
             commands().places().showPlaces();
             // Focusing the Place's row adds the actions that need one Place, from "editPlace" to
             // "removePlace".
             focus.setField(OverlayField::placeRow(place.id));
         },
         u"Places"_s,
         {u"addPlace"_s, u"editPlace"_s, u"copyPlaceValue"_s, u"activatePlace"_s, u"pageTitle"_s, u"moveUp"_s,
          u"moveDown"_s, u"removePlace"_s, u"resetPlaces"_s, u"resetComposer"_s, u"navigate"_s,
          u"numberedLinks"_s, u"paste"_s, u"back"_s, u"undo"_s, u"redo"_s}},
        {"new Place",
         [this] {
             commands().places().showPlaces();
             // No Place is passed, so the editor is for a new one and offers no "deletePlace".
             session->placesFlows().showPlaceEditor(std::nullopt);
         },
         u"Add place"_s,
         {u"savePlace"_s, u"icon"_s, u"fields"_s, u"return"_s, u"cancel"_s}},
        {"saved Place",
         [this] {
             commands().places().showPlaces();
             session->placesFlows().showPlaceEditor(place);
         },
         u"Edit place"_s,
         {u"savePlace"_s, u"icon"_s, u"fields"_s, u"return"_s, u"deletePlace"_s, u"cancel"_s}},
        {"reminder editor (its own rows come from the editor)",
         [this] { commands().dateEditor().showReminder(); },
         u"Thread"_s,
         {u"save"_s, u"turn"_s, u"resetPlaces"_s, u"resetComposer"_s, u"title"_s, u"tags"_s, u"copyThread"_s,
          u"reminder"_s, u"snooze"_s, u"statusHistory"_s, u"places"_s, u"addPlace"_s, u"resolve"_s,
          u"delete"_s, u"newLine"_s, u"back"_s, u"undo"_s, u"redo"_s}},
    };
    for (const auto& testCase : cases) {
        SetUp();
        // Opened again for each case, since SetUp() has just put a new session in place of the one
        // that had the thread open.
        commands().open(first.id);
        testCase.arrange();
        EXPECT_EQ(commands().palette().context(), testCase.context) << testCase.name;
        EXPECT_EQ(ids(screen()), testCase.ids) << testCase.name;
    }
}

TEST_F(PaletteRowsTest, ToolRowsExplainWhatCannotRun) {
    commands().open(first.id);
    // Adds a second status, so the one the thread started with is no longer the latest.
    writeStatus(u"Second status"_s);
    commands().history().show();
    // One step down from the latest status leads to the older one. The assertion below makes sure
    // of that before the reasons are checked.
    session->history().moveSelection(1, Wrapping::clamped);
    ASSERT_EQ(session->history().selectedStatus()->text, u"Status of Alpha"_s);
    EXPECT_EQ(
        paletteRows({rowOf(screen(), u"deleteStatus"_s)}),
        (QList<PaletteRow>{{u"deleteStatus"_s, u"Delete latest status…"_s, u"⌘⌫"_s,
                            u"Only the latest status can be deleted; keep at least one status."_s, false}}));
    // The editor now holds the older status, so its text may be edited but the turn may not be
    // switched.
    session->historyFlows().showStatusEditor();
    EXPECT_EQ(paletteRows({rowOf(screen(), u"turn"_s)}),
              (QList<PaletteRow>{{u"turn"_s, u"Switch to Waiting"_s, u"⇥"_s,
                                  u"Responsibility can only be changed on the latest status."_s, false}}));

    SetUp();
    commands().open(first.id);
    commands().places().showPlaces();
    // The editor for a new Place starts without a title or value, so there is nothing to apply to
    // the draft.
    session->placesFlows().showPlaceEditor(std::nullopt);
    EXPECT_EQ(paletteRows({rowOf(screen(), u"savePlace"_s)}),
              (QList<PaletteRow>{
                  {u"savePlace"_s, u"Apply to draft"_s, u"↩"_s, u"Enter a title or value first."_s, false}}));
}

TEST_F(PaletteRowsTest, AThreadLinkInThePlaceEditorHasNoIconOrValueRows) {
    // A Place that points to the second thread. With no icon or value to edit, the rows "icon",
    // "fields" and "return" have to be missing.
    const ThreadReference link = makePlace(u"Budget"_s, QString(), second.id);
    commands().open(first.id);
    // Puts the link among the thread's drafted Places first, so the editor opens on one that is
    // already there.
    draftPlaces({link});
    commands().places().showPlaces();
    session->placesFlows().showPlaceEditor(link);
    EXPECT_EQ(ids(screen()), (QStringList{u"savePlace"_s, u"deletePlace"_s, u"cancel"_s}));
}

TEST_F(PaletteRowsTest, TagSuggestionsOfTheFocusedFieldTakeOverTheRows) {
    const WorkTag work{QUuid::createUuid(), u"work"_s};
    // Starts again with a store that knows the tag, as there must be something for the search text
    // to suggest.
    start({first}, {work});
    focus.setField(OverlayField::search);
    // "#wo" is the beginning of the tag "work", and the search field has the focus, so its
    // suggestions replace the list's rows.
    session->list().setSearchInput(OverlayTextInput::caretAtEnd(u"#wo"_s));
    EXPECT_EQ(commands().palette().context(), u"Tag suggestions"_s);
    EXPECT_EQ(ids(screen()), (QStringList{u"cycleTag"_s, u"dismissTags"_s}));

    // Cycling marks a suggestion. Only then is there something to confirm, which is why
    // "confirmTag" appears in the next list.
    rowOf(screen(), u"cycleTag"_s).run();
    EXPECT_EQ(ids(screen()), (QStringList{u"cycleTag"_s, u"confirmTag"_s, u"dismissTags"_s}));
    // The text is still "#wo" here, so the header returns to "Threads" because of the dismissal
    // alone.
    rowOf(screen(), u"dismissTags"_s).run();
    EXPECT_EQ(commands().palette().context(), u"Threads"_s) << "dismissed until the text changes";
}

TEST_F(PaletteRowsTest, TheAppRowsAskWhetherAnUpdateCheckCanStart) {
    bool canCheck = false;
    int checks = 0;
    int settings = 0;
    // The services are handed over when a session is made, so the old session goes first and a new
    // one is built with the callbacks below.
    session.reset();
    OverlaySessionServices withUpdater = services(pageTitles);
    withUpdater.canCheckForUpdates = [&canCheck] { return canCheck; };
    withUpdater.onCheckForUpdates = [&checks] { ++checks; };
    withUpdater.onOpenSettings = [&settings] { ++settings; };
    session = std::make_unique<OverlaySession>(withUpdater);

    EXPECT_EQ(paletteRows(commands().palette().appActions()),
              (QList<PaletteRow>{{u"settings"_s, u"Settings…"_s, u"⌘,"_s, {}},
                                 {u"checkForUpdates"_s, u"Check for Updates…"_s, {}, {}, false}}));
    // Running a disabled row does nothing, which the count of zero confirms.
    commands().palette().appActions().at(1).run();
    EXPECT_EQ(checks, 0);

    canCheck = true;
    const QList<OverlayAction> actions = commands().palette().appActions();
    // No check could start any more, but the row built a moment ago still runs: its availability
    // is not asked for again.
    canCheck = false;
    ASSERT_TRUE(actions.at(1).enabled) << "asked once, when the rows were built";
    actions.at(1).run();
    actions.at(0).run();
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(settings, 1);
}

TEST_F(PaletteRowsTest, ThePresentationAppendsTheAppRowsAndHidesTheDeleteKeyWhereBackspaceCloses) {
    // Separate from the fixture's preferences and passed to make() directly, so SetUp() does not
    // reset it.
    AppPreferences preferences;
    preferences.setBackspaceClosesOverlay(true);
    session->list().select(first.id);
    // Builds the presentation from the state at each call and checks every time that the two app
    // rows come last. The shortcut is returned as a copy, since the presentation ends with the
    // call.
    const auto deleteKey = [&] {
        const OverlayActionsPresentation shown =
            OverlayActionsPresentation::make({}, *session, focus, preferences);
        EXPECT_EQ(ids(shown.actions).mid(ids(shown.actions).size() - 2),
                  (QStringList{u"settings"_s, u"checkForUpdates"_s}));
        return rowOf(shown.actions, u"delete"_s).shortcut;
    };
    EXPECT_EQ(deleteKey(), QString()) << "Ctrl+Backspace is not offered while Backspace closes the overlay";

    // The key is withheld only while the preference is on and Backspace would close the overlay
    // from the open list with an empty search. Each case changes one of these and has to bring the
    // key back.
    const struct {
        const char* name;
        std::function<void()> arrange;
    } shownAgain[] = {
        {"typed search", [this] { session->list().setSearchInput(OverlayTextInput::caretAtEnd(u"a"_s)); }},
        {"resolved list",
         [this] {
             session->list().toggleResolvedThreads();
             session->list().select(done.id);
         }},
        {"preference off", [&preferences] { preferences.setBackspaceClosesOverlay(false); }},
    };
    for (const auto& testCase : shownAgain) {
        SetUp();
        // Set before every case, as the flag outlives SetUp(). The last case turns it off again
        // when it is arranged.
        preferences.setBackspaceClosesOverlay(true);
        session->list().select(first.id);
        testCase.arrange();
        EXPECT_EQ(deleteKey(), u"⌘⌫"_s) << testCase.name;
    }

    // An editor that brings its own rows and header has them shown in place of the screen's, with
    // the app rows still added. The empty first argument used above falls back to the screen's
    // rows.
    const OverlayActionsPresentation editor = OverlayActionsPresentation::make(
        {.context = u"Reminder"_s,
         .actions = QList<OverlayAction>{OverlayAction::informational(u"x"_s, u"X"_s, {})}},
        *session, focus, preferences);
    EXPECT_EQ(editor.context, u"Reminder"_s);
    EXPECT_EQ(ids(editor.actions), (QStringList{u"x"_s, u"settings"_s, u"checkForUpdates"_s}));
}

} // namespace
} // namespace vorla::testing

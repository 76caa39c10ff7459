/*
 * Checks how keys, commands and palette rows act on the date editor of an open session. SetUp
 * stores a thread, opens it and shows its reminder editor, and the tests then read the outcome
 * back from the store, the session and the focus. The key tests are tables passed to runCases
 * along with SetUp, so that a row can start from a newly opened editor. Whether the editor is in
 * text or calendar mode decides which keys it consumes and which it leaves to the focused control.
 */
#include "Features/Overlay/Commands/DateEditor/DateEditorActions.h"
#include "Features/Overlay/Commands/DateEditor/DateEditorCommands.h"
#include "Features/Overlay/Commands/OverlayKeyRouterFixture.h"
#include "Features/Overlay/Session/DateEditor/ThreadDateEditor.h"

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

// The reminder editor over a thread with a reminder on 20 March, its keys pressed in the field, which holds
// the present value.
class DateEditorStepsTest : public OverlayKeyRouterTest {
protected:
    // Also called by hand, as the reset for the key tables and halfway through the palette test,
    // so it has to restore everything a test may have changed, including the text control that
    // openCalendar clears.
    void SetUp() override {
        WorkThread thread = makeThread(u"Budget review"_s, ThreadTurn::mine, berlin(2026, 3, 9, 9));
        thread.reminder = ThreadReminder::day(2026, 3, 20);
        id = thread.id;
        start({thread});
        commands().open(id);
        // The session has an editor only once this has run, so the field's text can be copied from
        // it only afterwards.
        commands().dateEditor().showReminder();
        text.content = editor()->input().text;
        textControl = &text;
    }

    // Asks the session on each call, so it gives null after a close and the new editor after
    // another SetUp. A pointer kept from before would miss both.
    std::shared_ptr<ThreadDateEditor> editor() const { return session->dateEditor(); }

    // Writes the text to both the editor, which reads a date from it, and the fake field, which
    // the key handling sees. Changing just one would leave the two disagreeing.
    void typeText(const QString& typed) {
        editor()->setInput(OverlayTextInput::caretAtEnd(typed));
        text.content = typed;
    }

    void openCalendar() {
        editor()->openCalendar();
        // The calendar holds the keyboard.
        textControl = nullptr;
    }

    // Reads the stored thread and not the editor, so it shows what was really saved. The thread
    // must exist in the store.
    std::optional<ThreadReminder> reminder() const { return store->thread(id)->reminder; }

    // Closed, with the status field given the keyboard.
    bool closed() const { return !session->tool() && !editor() && focus.field() == OverlayField::status; }

    QUuid id;
};

TEST_F(DateEditorStepsTest, TheCommandsChangeTheOpenEditorAndNothingOnceItClosed) {
    DateEditorCommands dateEditor = commands().dateEditor();
    // Text put into the editor does not touch the stored reminder, which is why the last check of
    // this test can still expect 20 March.
    dateEditor.editInput(OverlayTextInput::caretAtEnd(u"friday"_s));
    EXPECT_EQ(editor()->input().text, u"friday"_s);
    // The hour is passed before the time is switched on, and the check below expects 15:00 to
    // survive that switch.
    dateEditor.chooseDate(berlin(2026, 3, 12, 15));
    dateEditor.includeTime(true);
    EXPECT_EQ(editor()->date(), berlin(2026, 3, 12, 15));
    EXPECT_TRUE(editor()->includesTime());

    // The same commands object is used on both sides of the close. The later calls find no editor,
    // so 13 March must not reach the store.
    dateEditor.close();
    dateEditor.chooseDate(berlin(2026, 3, 13, 9));
    dateEditor.applySelection();
    EXPECT_FALSE(editor());
    EXPECT_EQ(reminder(), ThreadReminder::day(2026, 3, 20)) << "nothing saved once the editor closed";
}

TEST_F(DateEditorStepsTest, TextModeKeys) {
    const auto nothing = [] {};
    const auto stillOpen = [this] { EXPECT_TRUE(editor()); };
    // A row holds its name, the preparation, the press (key, modifiers, auto-repeat), whether the
    // press is consumed, the name of the step concerned and a final check. Consumed does not mean
    // that something changed: Ctrl+R is swallowed without effect. With no row selected, Down and
    // Tab go to the first row, "today", while Up and Shift+Tab go to the last, "calendar".
    runCases(
        {
            {"Return saves the reading",
             [&] { typeText(u"tomorrow"_s); },
             {Qt::Key_Return},
             true,
             "dateEditorReturn",
             [&] {
                 // The fixture's present day is 10 March 2026, so "tomorrow" reads as the 11th
                 // and, in the Ctrl+Return row, "today" as the 10th.
                 EXPECT_EQ(reminder(), ThreadReminder::day(2026, 3, 11));
                 EXPECT_TRUE(closed());
             }},
            {"keypad Enter too",
             [&] { typeText(u"tomorrow"_s); },
             {Qt::Key_Enter, Qt::KeypadModifier},
             true,
             "dateEditorReturn",
             [&] { EXPECT_EQ(reminder(), ThreadReminder::day(2026, 3, 11)); }},
            {"Return on an unreadable text does nothing",
             [&] { typeText(u"banana"_s); },
             {Qt::Key_Return},
             true,
             "dateEditorReturn",
             [&] {
                 // The key is consumed although "banana" gives no date, so the old reminder stays
                 // and the editor remains open for correcting the text.
                 EXPECT_EQ(reminder(), ThreadReminder::day(2026, 3, 20));
                 EXPECT_TRUE(editor());
             }},
            {"Down from nothing selects the first row",
             [&] { typeText(u"banana"_s); },
             {Qt::Key_Down},
             true,
             "dateEditorArrows",
             [&] { EXPECT_EQ(editor()->selectedID(), u"today"_s); }},
            {"Up from nothing selects the calendar",
             [&] { typeText(u"banana"_s); },
             {Qt::Key_Up},
             true,
             "dateEditorArrows",
             [&] { EXPECT_EQ(editor()->selectedID(), u"calendar"_s); }},
            {"Tab moves down",
             nothing,
             {Qt::Key_Tab},
             true,
             "dateEditorTab",
             [&] { EXPECT_EQ(editor()->selectedID(), u"today"_s); }},
            {"Shift+Tab wraps up",
             nothing,
             {Qt::Key_Backtab, shift},
             true,
             "dateEditorTab",
             [&] { EXPECT_EQ(editor()->selectedID(), u"calendar"_s); }},
            {"Return on the calendar row opens it",
             [&] { editor()->moveSelection(-1); },
             {Qt::Key_Return},
             true,
             "dateEditorReturn",
             [&] { EXPECT_TRUE(editor()->choosingDate()); }},
            {"Escape closes without saving",
             [&] { typeText(u"tomorrow"_s); },
             {Qt::Key_Escape},
             true,
             "dateEditorEscape",
             [&] {
                 // The typed "tomorrow" could have been saved as 11 March, so finding 20 March
                 // shows that Escape drops a valid reading.
                 EXPECT_TRUE(closed());
                 EXPECT_EQ(reminder(), ThreadReminder::day(2026, 3, 20));
             }},
            {"Ctrl+Backspace in an empty field removes",
             [&] { typeText(QString()); },
             {Qt::Key_Backspace, ctrl},
             true,
             "dateEditorRemove",
             [&] {
                 // Removal takes effect at once, with no Return to confirm it. The next row sends
                 // the same key as an auto-repeat over a blank field: it is consumed but removes
                 // nothing, so holding the key to clear text stops short of deleting the reminder.
                 EXPECT_FALSE(reminder());
                 EXPECT_TRUE(closed());
             }},
            {"a held Ctrl+Backspace removes nothing",
             [&] { typeText(u"  "_s); },
             {Qt::Key_Backspace, ctrl, true},
             true,
             "dateEditorRemove",
             [&] { EXPECT_TRUE(reminder()); }},
            {"Ctrl+Backspace with text deletes text",
             nothing,
             {Qt::Key_Backspace, ctrl},
             false,
             "dateEditorRemove",
             [&] { EXPECT_TRUE(reminder()); }},
            {"Ctrl+Return saves",
             [&] { typeText(u"today"_s); },
             {Qt::Key_Return, ctrl},
             true,
             "dateEditorSave",
             [&] { EXPECT_EQ(reminder(), ThreadReminder::day(2026, 3, 10)); }},
            {"Ctrl+K opens the editor's own rows",
             nothing,
             {Qt::Key_K, ctrl},
             true,
             "dateEditorActions",
             [&] {
                 // The four rows are save, remove, choose a date and cancel. The assertion on the
                 // optional list has to come before its size is read.
                 EXPECT_EQ(paletteOpenings, 1);
                 EXPECT_EQ(paletteRequest.context, u"Reminder"_s);
                 ASSERT_TRUE(paletteRequest.actions);
                 EXPECT_EQ(paletteRequest.actions->size(), 4);
             }},
            {"Ctrl+T in text mode does nothing",
             nothing,
             {Qt::Key_T, ctrl},
             true,
             "dateEditorCommandKeys",
             [&] { EXPECT_FALSE(editor()->includesTime()); }},
            {"Ctrl+R does nothing", nothing, {Qt::Key_R, ctrl}, true, "dateEditorCommandKeys", stillOpen},
            {"Ctrl+A is the field's", nothing, {Qt::Key_A, ctrl}, false, "dateEditorCommandKeys", nothing},
            {"Ctrl+Z is the field's", nothing, {Qt::Key_Z, ctrl}, false, "dateEditorCommandKeys", stillOpen},
            {"Ctrl+Shift+Z is the field's",
             nothing,
             {Qt::Key_Z, ctrlShift},
             false,
             "dateEditorCommandKeys",
             nothing},
            {"letters are the field's", nothing, {Qt::Key_T}, false, "dateEditorUnhandled", nothing},
            {"Left is the field's", nothing, {Qt::Key_Left}, false, "dateEditorUnhandled", nothing},
            {"Return while an input method composes is the field's",
             [&] {
                 // The text is readable on purpose: without the composing flag this Return would
                 // save 11 March. It must go to the input method, which uses it to finish the
                 // composition.
                 typeText(u"tomorrow"_s);
                 text.composing = true;
             },
             {Qt::Key_Return},
             false,
             "dateEditorInputMethod",
             stillOpen},
        },
        [this] { SetUp(); });
}

TEST_F(DateEditorStepsTest, CalendarModeLeavesTheArrowsReturnAndTabToTheCalendar) {
    // Runs as the preparation of each row, after the reset, so the key arrives with the calendar
    // open and no text control.
    const auto calendar = [&] { openCalendar(); };
    // Down, Return and Tab are consumed in text mode but must pass through here, or the calendar
    // could not be worked by keyboard. The Ctrl shortcuts for saving and for the time stay with
    // the editor. A null check leaves just the handling of the press to be tested.
    runCases(
        {
            {"Right is the calendar's", calendar, {Qt::Key_Right}, false, "dateEditorUnhandled", nullptr},
            {"Down is the calendar's", calendar, {Qt::Key_Down}, false, "dateEditorUnhandled", nullptr},
            {"Return is the calendar's",
             calendar,
             {Qt::Key_Return},
             false,
             "dateEditorUnhandled",
             [&] { EXPECT_TRUE(editor()); }},
            {"Tab is the calendar's", calendar, {Qt::Key_Tab}, false, "dateEditorUnhandled", nullptr},
            {"Ctrl+Backspace is the calendar's",
             calendar,
             {Qt::Key_Backspace, ctrl},
             false,
             "dateEditorRemove",
             [&] { EXPECT_TRUE(reminder()); }},
            {"Ctrl+T switches the time",
             calendar,
             {Qt::Key_T, ctrl},
             true,
             "dateEditorIncludesTime",
             [&] { EXPECT_TRUE(editor()->includesTime()); }},
            {"Ctrl+Return saves the picked day",
             calendar,
             {Qt::Key_Return, ctrl},
             true,
             "dateEditorSave",
             [&] {
                 // The calendar starts on the present value, so saving without a move writes 20
                 // March again. As the date is the same before and after, the closed editor is
                 // what shows that the save ran.
                 EXPECT_EQ(reminder(), ThreadReminder::day(2026, 3, 20));
                 EXPECT_TRUE(closed());
             }},
            {"Escape writes the day into the field",
             calendar,
             {Qt::Key_Escape},
             true,
             "dateEditorEscape",
             [&] {
                 // The first Escape only goes back to text mode. The day is written as year, month
                 // and day, so 20 March becomes 2026-03-20.
                 EXPECT_FALSE(editor()->choosingDate());
                 EXPECT_EQ(editor()->input().text, u"2026-03-20"_s);
             }},
        },
        [this] { SetUp(); });
}

TEST_F(DateEditorStepsTest, PaletteRowsFollowTheMode) {
    // Joins id, title and shortcut into one string per row, so a single comparison covers order,
    // wording and keys. The enabled flag is left out and needs its own check.
    const auto ids = [](const QList<OverlayAction>& rows) {
        QStringList list;
        for (const OverlayAction& row : rows) {
            list.append(row.id + u'|' + row.title + u'|' + row.shortcut);
        }
        return list;
    };
    // Builds the rows anew on each call and returns them by value, so they show the editor's mode
    // at that moment.
    const auto rows = [this] { return *dateEditorActions::request(editor()).actions; };
    // In text mode plain Return saves. Once the calendar is open Return belongs to it, so the save
    // row then shows ⌘↩.
    EXPECT_EQ(ids(rows()), (QStringList{u"saveDate|Set reminder|↩"_s, u"removeDate|Remove reminder|"_s,
                                        u"chooseDate|Choose date…|"_s, u"close|Cancel|esc"_s}));
    // Index 2 is the row that switches modes. It keeps the id chooseDate in both and changes only
    // its title.
    rows()[2].run();
    EXPECT_TRUE(editor()->choosingDate());
    EXPECT_EQ(ids(rows()), (QStringList{u"saveDate|Set reminder|⌘↩"_s, u"removeDate|Remove reminder|"_s,
                                        u"chooseDate|Enter a date|"_s, u"close|Cancel|esc"_s}));
    // A row holds on to its editor, and cancelling an editor the session let go of leaves a newer one open.
    const QList<OverlayAction> held = rows();
    // Index 1 removes the reminder and closes the tool, which leaves the held rows with an editor
    // the session no longer shows.
    held[1].run();
    EXPECT_FALSE(reminder());
    EXPECT_FALSE(session->tool());
    // Opens the newer editor before the old Cancel row, index 3, is run. Checking for the snooze
    // kind shows that this one was left alone.
    commands().dateEditor().showSnooze();
    held[3].run();
    EXPECT_TRUE(session->isToolOpen(OverlayTool::Kind::snooze));

    // Without a present value there is nothing to remove, and an unreadable text cannot be applied.
    SetUp();
    // The editor was opened while the reminder still existed, so the shorter list below shows that
    // the rows follow a later change in the store.
    ASSERT_TRUE(store->setReminder(id, std::nullopt));
    typeText(u"banana"_s);
    EXPECT_EQ(rows().size(), 3);
    // The save row keeps its place at index 0 and is disabled instead of being dropped, so only
    // the remove row is missing from the usual four.
    EXPECT_FALSE(rows()[0].enabled);
}

} // namespace
} // namespace vorla::testing

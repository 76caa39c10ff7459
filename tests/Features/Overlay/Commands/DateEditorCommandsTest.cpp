/*
 * Hands translated key events and a fake text field straight to the date editor's commands and
 * checks what they do. For each table row, runCases rebuilds the session, editor and field, lets
 * the row arrange its state, presses one key and compares whether it was consumed. Saves and
 * removals are read from the store, and closings are counted through the session's toolChanged
 * signal. The last test skips the keys and runs the palette rows themselves.
 */
#include "Features/Overlay/Commands/DateEditorCommands.h"

#include "Features/Overlay/Session/Reminders/ThreadDateEditor.h"
#include "Features/Settings/AppPreferences.h"
#include "OverlayKeyRouterFixture.h"

#include <memory>

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

// One row of a key table, filled by position, so the order of the fields matters to the tables
// below.
struct KeyCase {
    const char* name;
    // Runs after reset and must not be empty, since it is called without a test. Rows with nothing
    // to prepare pass an empty lambda.
    std::function<void()> arrange;
    Press press;
    // True if the commands keep the key, even when it has no effect; false if it is left to the
    // focused control.
    bool consumed;
    // May be null when the consumed flag is all there is to test.
    std::function<void()> check;
};

// The reminder editor over a thread with a reminder on 20 March, its keys pressed in the field.
class DateEditorCommandsTest : public OverlaySessionTest {
protected:
    // Not run by the test framework: runCases calls it for each row, and a test without a table
    // has to call it first.
    void reset() {
        WorkThread thread = makeThread(u"Budget review"_s, ThreadTurn::mine, berlin(2026, 3, 9, 9));
        thread.reminder = ThreadReminder::day(2026, 3, 20);
        id = thread.id;
        start({thread});
        session->navigation().open(id);
        // Opens the reminder editor for the thread opened just before, so the editor can be
        // fetched from the session only after this.
        session->setTool(OverlayTool::reminder());
        closes = 0;
        paletteRows.clear();
        editor = session->dateEditor();
        // Connected after the tool was opened, so that opening goes unnoticed. Switching to
        // another tool would not count either, as only a change to no tool raises the number.
        QObject::connect(session.get(), &OverlaySession::toolChanged, [this] {
            if (!session->tool()) {
                ++closes;
            }
        });
        // A new control also clears the composing flag that an earlier row may have set.
        field = FakeTextControl();
        field.content = editor->input().text;
    }

    // Keeps the editor's input and the field's content equal, as handleKey is given both.
    void typeText(const QString& text) {
        editor->setInput(OverlayTextInput::caretAtEnd(text));
        field.content = text;
    }

    // Sends one key through translation and handling and returns whether it was consumed. The key
    // must be one that translate accepts, because its result is dereferenced.
    bool press(const Press& key) {
        const std::optional<OverlayKeyEvent> translated =
            OverlayKeyEvent::translate(key.qtKey, key.modifiers, QString(), key.repeat);
        EXPECT_TRUE(translated) << "key " << key.qtKey;
        // Made anew for each press, so nothing carries over except what the editor and the field
        // hold. The callback stores the rows that Ctrl+K offers.
        DateEditorCommands commands(*editor,
                                    [this](const QList<OverlayAction>& rows) { paletteRows = rows; });
        // The field is passed in calendar mode too, so there the editor's own mode has to decide
        // that a key is left alone.
        return commands.handleKey(*translated, &field);
    }

    void runCases(std::initializer_list<KeyCase> cases) {
        for (const KeyCase& testCase : cases) {
            // Adds the row's name to failure messages, which would otherwise all point to the same
            // lines.
            SCOPED_TRACE(testCase.name);
            reset();
            testCase.arrange();
            EXPECT_EQ(press(testCase.press), testCase.consumed);
            // A null entry becomes an empty std::function, and calling that would throw.
            if (testCase.check) {
                testCase.check();
            }
        }
    }

    std::optional<ThreadReminder> reminder() const { return store->thread(id)->reminder; }

    QUuid id;
    // Shared ownership keeps the editor usable after the session has closed the tool, so it does
    // not turn null as the session's own pointer may.
    std::shared_ptr<ThreadDateEditor> editor;
    FakeTextControl field;
    // Closings since the last reset. A key that saves, removes or cancels is expected to bring it
    // to exactly 1.
    int closes = 0;
    QList<OverlayAction> paletteRows;
};

TEST_F(DateEditorCommandsTest, TextModeKeys) {
    const auto nothing = [] {};
    // Rows that differ only in state show what decides: Ctrl+Backspace removes the reminder over
    // an empty field, is swallowed when auto-repeated over a blank one, and goes to the field when
    // there is text to delete.
    runCases({
        {"Return saves the reading",
         [&] { typeText(u"tomorrow"_s); },
         {Qt::Key_Return},
         true,
         [&] {
             // With 10 March as the present day, "tomorrow" is the 11th. The count of 1 shows that
             // saving closes the editor once.
             EXPECT_EQ(reminder(), ThreadReminder::day(2026, 3, 11));
             EXPECT_EQ(closes, 1);
         }},
        {"keypad Enter too",
         [&] { typeText(u"tomorrow"_s); },
         {Qt::Key_Enter, Qt::KeypadModifier},
         true,
         [&] { EXPECT_EQ(reminder(), ThreadReminder::day(2026, 3, 11)); }},
        {"Return on an unreadable text does nothing",
         [&] { typeText(u"banana"_s); },
         {Qt::Key_Return},
         true,
         [&] {
             // Return is swallowed, but with no date to save the reminder stays on 20 March and no
             // close is counted.
             EXPECT_EQ(reminder(), ThreadReminder::day(2026, 3, 20));
             EXPECT_EQ(closes, 0);
         }},
        {"Down from nothing selects the first row",
         [&] { typeText(u"banana"_s); },
         {Qt::Key_Down},
         true,
         [&] { EXPECT_EQ(editor->selectedID(), u"today"_s); }},
        {"Up from nothing selects the calendar",
         [&] { typeText(u"banana"_s); },
         {Qt::Key_Up},
         true,
         [&] { EXPECT_EQ(editor->selectedID(), u"calendar"_s); }},
        {"Tab moves down",
         nothing,
         {Qt::Key_Tab},
         true,
         [&] { EXPECT_EQ(editor->selectedID(), u"today"_s); }},
        {"Shift+Tab wraps up",
         nothing,
         {Qt::Key_Backtab, shift},
         true,
         [&] { EXPECT_EQ(editor->selectedID(), u"calendar"_s); }},
        {"Return on the calendar row opens it",
         [&] { editor->moveSelection(-1); },
         {Qt::Key_Return},
         true,
         [&] { EXPECT_TRUE(editor->choosingDate()); }},
        {"Escape closes without saving",
         [&] { typeText(u"tomorrow"_s); },
         {Qt::Key_Escape},
         true,
         [&] {
             // Escape closes just as a save does, so the unchanged 20 March is what tells the two
             // apart.
             EXPECT_EQ(closes, 1);
             EXPECT_EQ(reminder(), ThreadReminder::day(2026, 3, 20));
         }},
        {"Ctrl+Backspace in an empty field removes",
         [&] { typeText(QString()); },
         {Qt::Key_Backspace, ctrl},
         true,
         [&] { EXPECT_FALSE(reminder()); }},
        {"a held Ctrl+Backspace removes nothing",
         [&] { typeText(u"  "_s); },
         {Qt::Key_Backspace, ctrl, true},
         true,
         [&] { EXPECT_TRUE(reminder()); }},
        {"Ctrl+Backspace with text deletes text",
         nothing,
         {Qt::Key_Backspace, ctrl},
         false,
         [&] { EXPECT_TRUE(reminder()); }},
        {"Ctrl+Return saves",
         [&] { typeText(u"today"_s); },
         {Qt::Key_Return, ctrl},
         true,
         [&] { EXPECT_EQ(reminder(), ThreadReminder::day(2026, 3, 10)); }},
        {"Ctrl+K opens the palette",
         nothing,
         {Qt::Key_K, ctrl},
         true,
         [&] { EXPECT_EQ(paletteRows.size(), 4); }},
        {"Ctrl+T in text mode does nothing",
         nothing,
         {Qt::Key_T, ctrl},
         true,
         [&] { EXPECT_FALSE(editor->includesTime()); }},
        {"Ctrl+R does nothing", nothing, {Qt::Key_R, ctrl}, true, nothing},
        {"Ctrl+A is the field's", nothing, {Qt::Key_A, ctrl}, false, nothing},
        {"Ctrl+Z is the field's", nothing, {Qt::Key_Z, ctrl}, false, nothing},
        {"Ctrl+Shift+Z is the field's", nothing, {Qt::Key_Z, ctrlShift}, false, nothing},
        {"letters are the field's", nothing, {Qt::Key_T}, false, nothing},
        {"Left is the field's", nothing, {Qt::Key_Left}, false, nothing},
        {"Return while an input method composes is the field's",
         [&] {
             // A readable text makes the row meaningful: only the composing flag keeps this Return
             // from saving and closing.
             typeText(u"tomorrow"_s);
             field.composing = true;
         },
         {Qt::Key_Return},
         false,
         [&] { EXPECT_EQ(closes, 0); }},
    });
}

TEST_F(DateEditorCommandsTest, CalendarModeLeavesTheArrowsReturnAndTabToTheCalendar) {
    // Looks up the editor when it runs, not when it is defined, because reset replaces the editor
    // before each row.
    const auto calendar = [&] { editor->openCalendar(); };
    // The unconsumed keys move and pick within the calendar. Ctrl+T has an effect only in this
    // mode; in text mode it is swallowed and the time stays off.
    runCases({
        {"Right is the calendar's", calendar, {Qt::Key_Right}, false, nullptr},
        {"Down is the calendar's", calendar, {Qt::Key_Down}, false, nullptr},
        {"Return is the calendar's", calendar, {Qt::Key_Return}, false, [&] { EXPECT_EQ(closes, 0); }},
        {"Tab is the calendar's", calendar, {Qt::Key_Tab}, false, nullptr},
        {"Ctrl+Backspace is the calendar's",
         calendar,
         {Qt::Key_Backspace, ctrl},
         false,
         [&] { EXPECT_TRUE(reminder()); }},
        {"Ctrl+T switches the time",
         calendar,
         {Qt::Key_T, ctrl},
         true,
         [&] { EXPECT_TRUE(editor->includesTime()); }},
        {"Ctrl+Return saves the picked day",
         calendar,
         {Qt::Key_Return, ctrl},
         true,
         [&] { EXPECT_EQ(reminder(), ThreadReminder::day(2026, 3, 20)); }},
        {"Escape writes the day into the field",
         calendar,
         {Qt::Key_Escape},
         true,
         [&] {
             // Escape steps back to text mode with the day as 2026-03-20, and the count of 0 shows
             // that the tool stayed open.
             EXPECT_FALSE(editor->choosingDate());
             EXPECT_EQ(editor->input().text, u"2026-03-20"_s);
             EXPECT_EQ(closes, 0);
         }},
    });
}

TEST_F(DateEditorCommandsTest, PaletteRowsFollowTheMode) {
    reset();
    // Puts the parts of a row that the user sees, along with its id, into one string, so a
    // mismatch prints as readable text.
    const auto ids = [](const QList<OverlayAction>& rows) {
        QStringList list;
        for (const OverlayAction& row : rows) {
            list.append(row.id + u'|' + row.title + u'|' + row.shortcut);
        }
        return list;
    };
    // No palette callback is needed, as the rows are fetched directly and Ctrl+K is never pressed
    // here.
    DateEditorCommands commands(*editor, {});
    EXPECT_EQ(ids(commands.actions()),
              (QStringList{u"saveDate|Set reminder|↩"_s, u"removeDate|Remove reminder|"_s,
                           u"chooseDate|Choose date…|"_s, u"close|Cancel|esc"_s}));
    // The list is fetched again for each step because titles and shortcuts depend on the mode.
    // Index 2 opens the calendar, after which the save row shows ⌘↩ instead of ↩.
    commands.actions()[2].run();
    EXPECT_TRUE(editor->choosingDate());
    EXPECT_EQ(ids(commands.actions()),
              (QStringList{u"saveDate|Set reminder|⌘↩"_s, u"removeDate|Remove reminder|"_s,
                           u"chooseDate|Enter a date|"_s, u"close|Cancel|esc"_s}));
    // Index 1 is the remove row. It runs with the calendar still open, so removal is not tied to
    // text mode.
    commands.actions()[1].run();
    EXPECT_FALSE(reminder());
    EXPECT_EQ(closes, 1);

    // Without a present value there is nothing to remove, and an unreadable text cannot be applied.
    reset();
    // Cleared after the editor opened, so the three rows below reflect the store's present value
    // and not the one at opening.
    ASSERT_TRUE(store->setReminder(id, std::nullopt));
    typeText(u"banana"_s);
    // Needs new commands, since reset has put another editor in place of the one used above.
    const QList<OverlayAction> rows = DateEditorCommands(*editor, {}).actions();
    EXPECT_EQ(rows.size(), 3);
    // Saving stays listed first but disabled while "banana" gives no date.
    EXPECT_FALSE(rows[0].enabled);
}

} // namespace
} // namespace vorla::testing

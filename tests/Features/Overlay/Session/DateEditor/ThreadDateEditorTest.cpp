/*
 * Runs the date editor inside a real session and checks what typed text, presets and the calendar
 * end up storing. open() starts a session over one thread, opens that thread, switches to the tool
 * for the purpose and takes the editor from the session. From there a test feeds text or calendar
 * changes to the editor, applies the highlighted row, and compares the stored thread and the
 * number of closes. Default times come from the shared preferences and the current time from now,
 * so a test that changes either does so before the step that reads it.
 */
#include "Features/Overlay/Session/DateEditor/ThreadDateEditor.h"

#include "Features/Overlay/Session/Flows/NavigationFlows.h"
#include "Features/Overlay/Session/OverlaySessionFixture.h"
#include "Features/Settings/AppPreferences.h"

#include <memory>

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;
using Purpose = ThreadDateEditor::Purpose;

// The editor the session opens over one open thread, on Tuesday 10 March 2026 at noon in Berlin, counting
// the times the tool closes.
class ThreadDateEditorTest : public OverlaySessionTest {
protected:
    void open(Purpose purpose, const std::optional<ThreadReminder>& reminder = std::nullopt,
              std::optional<Date> snoozedUntil = std::nullopt) {
        WorkThread thread = makeThread(u"Budget review"_s, ThreadTurn::mine, berlin(2026, 3, 9, 9));
        thread.reminder = reminder;
        thread.snoozedUntil = snoozedUntil;
        id = thread.id;
        start({thread});
        // The thread is opened before the tool is set because the editor works on the open thread.
        session->navigationFlows().openThread(id);
        session->setTool(purpose == Purpose::snooze ? OverlayTool::snooze() : OverlayTool::reminder());
        editor = session->dateEditor();
        ASSERT_TRUE(editor);
        QObject::connect(session.get(), &OverlaySession::toolChanged, [this] {
            if (!session->tool()) {
                ++closes;
            }
        });
    }

    void typeText(const QString& text) { editor->setInput(OverlayTextInput::caretAtEnd(text)); }

    // Dereferences the lookup without a check, so the thread must still be in the store.
    WorkThread stored() const { return *store->thread(id); }

    QStringList choiceIDs() const {
        QStringList ids;
        for (const ThreadDateEditor::Choice& choice : editor->choices()) {
            ids.append(choice.id);
        }
        return ids;
    }

    QUuid id;
    std::shared_ptr<ThreadDateEditor> editor;
    // open() does not reset this, so the count runs on when one test opens the editor twice.
    int closes = 0;
};

struct TypedCase {
    const char* name;
    Purpose purpose;
    QString text;
    // Minutes after midnight, so 9 * 60 is 09:00; null means no default time.
    std::optional<qint64> defaultMinutes;
    // Expected both as the editor's reading and, after applying, as the value in the store.
    ThreadReminder saved;
};

// What a typed text saves, with and without the default times; a snooze is always a moment.
TEST_F(ThreadDateEditorTest, TypedTextSavesItsReadingWithTheDefaultTimeOnADay) {
    // Readings count from Tuesday 10 March at noon: "friday at 5pm" is 13 March at 17:00, and
    // "next monday" with a default of 8 * 60 is 16 March at 08:00. "in an hour" already names a
    // moment, so it gives 13:00 and ignores the default.
    const TypedCase cases[] = {
        {"day stays a day", Purpose::reminder, u"tomorrow"_s, std::nullopt, ThreadReminder::day(2026, 3, 11)},
        {"day gets the default", Purpose::reminder, u"tomorrow"_s, 9 * 60,
         ThreadReminder::time(berlin(2026, 3, 11, 9))},
        {"typed time beats the default", Purpose::reminder, u"tomorrow 9am"_s, 14 * 60,
         ThreadReminder::time(berlin(2026, 3, 11, 9))},
        {"weekday", Purpose::reminder, u"friday at 5pm"_s, std::nullopt,
         ThreadReminder::time(berlin(2026, 3, 13, 17))},
        {"snooze day at its start", Purpose::snooze, u"tomorrow"_s, std::nullopt,
         ThreadReminder::time(berlin(2026, 3, 11))},
        {"snooze day at the default", Purpose::snooze, u"next monday"_s, 8 * 60,
         ThreadReminder::time(berlin(2026, 3, 16, 8))},
        {"snooze relative", Purpose::snooze, u"in an hour"_s, 8 * 60,
         ThreadReminder::time(berlin(2026, 3, 10, 13))},
    };
    for (const TypedCase& example : cases) {
        SCOPED_TRACE(example.name);
        if (example.purpose == Purpose::snooze) {
            preferences.setDefaultSnoozeTime(example.defaultMinutes);
        } else {
            preferences.setDefaultReminderTime(example.defaultMinutes);
        }
        open(example.purpose);
        typeText(example.text);
        EXPECT_EQ(editor->selectedID(), u"input"_s);
        EXPECT_EQ(editor->parsed(), example.saved);
        editor->applySelection();
        EXPECT_EQ(closes, 1);
        if (example.purpose == Purpose::snooze) {
            // A snooze is stored as a plain moment, so the expected reminder is converted with the
            // Berlin calendar first; a reminder is stored as it is and can stay a day without a
            // time.
            EXPECT_EQ(stored().snoozedUntil, example.saved.date(berlinCalendar()));
        } else {
            EXPECT_EQ(stored().reminder, example.saved);
        }
        preferences.setDefaultReminderTime(std::nullopt);
        preferences.setDefaultSnoozeTime(std::nullopt);
        // Without this the second case would already count two closes.
        closes = 0;
    }
}

TEST_F(ThreadDateEditorTest, RowsListTheReadingThePresetsAndTheCalendar) {
    preferences.setDefaultReminderTime(9 * 60);
    open(Purpose::reminder);
    EXPECT_EQ(choiceIDs(), (QStringList{u"today"_s, u"tomorrow"_s, u"monday"_s, u"calendar"_s}));
    typeText(u"14 sep"_s);
    const QList<ThreadDateEditor::Choice> rows = editor->choices();
    // The reading goes in front of the four rows listed before typing, so the presets move down by
    // one: today is row 1, tomorrow row 2, monday row 3 and the calendar row 4.
    ASSERT_EQ(rows.size(), 5);
    // "14 sep" has no year and resolves to the coming one, in 2026. The default of 9 * 60 supplies
    // the time, and a narrow no-break space stands before AM.
    EXPECT_EQ(rows[0].title, u"Mon, Sep 14, 2026 at 9:00\u202fAM"_s);
    EXPECT_EQ(rows[2].title, u"Tomorrow"_s);
    EXPECT_EQ(rows[2].detail, u"Wed, Mar 11 at 9:00\u202fAM"_s);
    EXPECT_EQ(rows[3].reminder, ThreadReminder::time(berlin(2026, 3, 16, 9)));
    EXPECT_EQ(rows[4].title, u"Choose date…"_s);

    // A preset saves its own value.
    editor->choose(u"today"_s);
    EXPECT_EQ(stored().reminder, ThreadReminder::time(berlin(2026, 3, 10, 9)));
    EXPECT_EQ(closes, 1);
}

TEST_F(ThreadDateEditorTest, AnUnreadableTextSavesNothingAndTheHighlightFollowsTheArrows) {
    open(Purpose::snooze);
    typeText(u"banana"_s);
    // Text that can't be read adds no row of its own, so just the snooze presets and the calendar
    // remain, with none of them highlighted.
    EXPECT_EQ(choiceIDs(), (QStringList{u"hour"_s, u"tomorrow"_s, u"monday"_s, u"calendar"_s}));
    EXPECT_FALSE(editor->selectedID());
    EXPECT_FALSE(editor->canApply());
    editor->applySelection();
    EXPECT_EQ(closes, 0);
    EXPECT_FALSE(stored().snoozedUntil);

    // With nothing highlighted, a step back lands on the last row; the step forward from there
    // wraps round to the first. The apply title changes with the highlighted row.
    editor->moveSelection(-1);
    EXPECT_EQ(editor->selectedID(), u"calendar"_s);
    EXPECT_EQ(editor->applyTitle(), u"Choose date"_s);
    editor->moveSelection(1);
    EXPECT_EQ(editor->selectedID(), u"hour"_s);
    EXPECT_EQ(editor->applyTitle(), u"Snooze"_s);
    // The next keystroke takes the highlight back to the reading, or to nothing.
    typeText(u"banana split"_s);
    EXPECT_FALSE(editor->selectedID());
}

TEST_F(ThreadDateEditorTest, AStoredValueIsOfferedAsTextAndKeptExactly) {
    // The 17 seconds matter: the offered text goes down to the minute only, so reading that text
    // again would lose them.
    const Date stored930 = berlin(2025, 9, 14, 9, 30, 17);
    open(Purpose::reminder, ThreadReminder::time(stored930));
    EXPECT_EQ(editor->input().text, u"2025-09-14 at 09:30"_s);
    // The range covers all 19 characters of the text, so the first keystroke replaces the whole
    // value.
    EXPECT_EQ(editor->input().selection, (TextRange{0, 19}));
    EXPECT_EQ(editor->selectedID(), u"input"_s);
    editor->applySelection();
    EXPECT_EQ(stored().reminder, ThreadReminder::time(stored930)) << "seconds included";
}

TEST_F(ThreadDateEditorTest, AnEmptyFieldRemovesThePresentValueOrJustCloses) {
    open(Purpose::reminder, ThreadReminder::day(2026, 3, 20));
    // Clears the text offered for the stored day, which turns applying into a removal.
    typeText(QString());
    EXPECT_EQ(editor->applyTitle(), u"Remove reminder"_s);
    EXPECT_TRUE(editor->canApply());
    editor->applySelection();
    EXPECT_FALSE(stored().reminder);
    EXPECT_EQ(closes, 1);

    open(Purpose::snooze);
    // This thread has no snooze, so the title is neutral and applying just closes; the count goes
    // from 1 to 2.
    EXPECT_EQ(editor->applyTitle(), u"Apply"_s);
    editor->applySelection();
    EXPECT_EQ(closes, 2);
}

TEST_F(ThreadDateEditorTest, ASnoozeInThePastIsRefusedAndTheEditorStaysOpen) {
    open(Purpose::snooze);
    // Four hours before the pinned noon. The text reads well, and it is the save that is refused,
    // so the message appears as the session's error and the text stays for correction.
    typeText(u"today at 8am"_s);
    editor->applySelection();
    EXPECT_EQ(closes, 0);
    EXPECT_EQ(session->error(), u"Choose a snooze time in the future."_s);
    EXPECT_EQ(editor->input().text, u"today at 8am"_s);
}

// A day picked on the calendar is a day chosen without a time: it gets the default time as a typed one does.
TEST_F(ThreadDateEditorTest, APickedDayGetsTheDefaultReminderTime) {
    struct Case {
        const char* name;
        std::optional<qint64> defaultMinutes;
        bool includesTime;
        ThreadReminder saved;
    };
    const Case cases[] = {
        {"no default", std::nullopt, false, ThreadReminder::day(2026, 3, 12)},
        {"default", 10 * 60, false, ThreadReminder::time(berlin(2026, 3, 12, 10))},
        {"with a time", 10 * 60, true, ThreadReminder::time(berlin(2026, 3, 12, 9))},
    };
    for (const Case& example : cases) {
        SCOPED_TRACE(example.name);
        // Cleared before opening, since a default left by the previous case would open the
        // calendar with a time already included.
        preferences.setDefaultReminderTime(std::nullopt);
        open(Purpose::reminder);
        // Opened on tomorrow at 09:00 with the time off, then moved a day on as the calendar does.
        editor->openCalendar();
        EXPECT_TRUE(editor->choosingDate());
        EXPECT_EQ(editor->date(), berlin(2026, 3, 11, 9));
        EXPECT_FALSE(editor->includesTime());
        editor->setDate(berlin(2026, 3, 12, 9));
        editor->setIncludesTime(example.includesTime);
        // Set only after the day is picked, so the case shows that the default is looked up when
        // the choice is applied.
        preferences.setDefaultReminderTime(example.defaultMinutes);
        EXPECT_EQ(editor->applyTitle(), u"Set reminder"_s);
        editor->applySelection();
        EXPECT_EQ(stored().reminder, example.saved);
    }
}

TEST_F(ThreadDateEditorTest, LeavingTheCalendarWritesItsChoiceAsText) {
    preferences.setDefaultReminderTime(10 * 60);
    open(Purpose::reminder);
    typeText(u"friday"_s);
    editor->openCalendar();
    EXPECT_EQ(editor->date(), berlin(2026, 3, 13, 10)) << "opened on the reading, default time included";
    EXPECT_TRUE(editor->includesTime());
    // Turning the time off leaves just the date in the text. Reading that text again adds the
    // default of 10 * 60, which is why the stored reminder is back at 10:00.
    editor->setIncludesTime(false);
    editor->returnToInput();
    EXPECT_FALSE(editor->choosingDate());
    EXPECT_EQ(editor->input().text, u"2026-03-13"_s);
    EXPECT_EQ(editor->selectedID(), u"input"_s);
    editor->applySelection();
    EXPECT_EQ(stored().reminder, ThreadReminder::time(berlin(2026, 3, 13, 10)));
}

// Berlin springs forward at 02:00 on 29 March 2026 and falls back at 03:00 on 25 October 2026.
TEST_F(ThreadDateEditorTest, DaylightSavingChangesKeepTheChosenMoment) {
    now = berlin(2026, 3, 28, 12);
    // 02:30 does not exist on 29 March, because clocks go from 02:00 straight to 03:00. The result
    // is 03:00, the first time after the gap, and not 03:30.
    preferences.setDefaultReminderTime(2 * 60 + 30);
    open(Purpose::reminder);
    typeText(u"tomorrow"_s);
    EXPECT_EQ(editor->parsed(), ThreadReminder::time(berlin(2026, 3, 29, 3)))
        << "the gap's next existing time";
    editor->openCalendar();
    EXPECT_EQ(editor->date(), berlin(2026, 3, 29, 3));

    // The second 02:30 of the autumn night, stored and edited: the edited text keeps to that occurrence.
    const Date first = berlin(2026, 10, 25, 2, 30);
    // 02:30 comes twice that night, an hour apart. The next assertion makes sure that berlin()
    // gave the earlier one, since an hour after the later one would be 03:30.
    const Date second = first.addingSeconds(3600);
    ASSERT_EQ(berlinCalendar().fields(second).hour, 2);
    now = berlin(2026, 10, 20, 12);
    open(Purpose::reminder, ThreadReminder::time(second));
    EXPECT_EQ(editor->input().text, u"2026-10-25 at 02:30"_s);
    // Fifteen minutes past the stored second 02:30. The text alone fits both occurrences, and the
    // stored reminder decides between them.
    typeText(u"2026-10-25 at 02:45"_s);
    EXPECT_EQ(editor->parsed(), ThreadReminder::time(second.addingSeconds(15 * 60)));
    open(Purpose::reminder);
    typeText(u"2026-10-25 at 02:45"_s);
    EXPECT_EQ(editor->parsed(), ThreadReminder::time(first.addingSeconds(15 * 60)))
        << "nothing edited: the first";
}

} // namespace
} // namespace vorla::testing

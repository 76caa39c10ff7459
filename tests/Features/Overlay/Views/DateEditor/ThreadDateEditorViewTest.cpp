/*
 * Drives the date editor through the whole overlay with key presses and checks the editor's state,
 * the reminder in the store and what the screen shows. Each test starts on the thread's screen,
 * opens the editor with Ctrl+R or Ctrl+S, and waits in shownEditor until the entrance is over and
 * the editor has the keyboard; only then does it type. In text mode an expression is typed and
 * applied with Return. Up and Return lead from there to the calendar, where Ctrl+T switches the
 * time on or off and Ctrl+Return saves. The last test saves pictures of both modes.
 */
#include "Features/Overlay/Views/DateEditor/ThreadDateEditorView.h"

#include "DesignSystem/CommandHint.h"
#include "Features/Overlay/Session/DateEditor/ThreadDateEditor.h"
#include "Features/Overlay/Session/Flows/NavigationFlows.h"
#include "Features/Overlay/Views/ActiveOverlayFixture.h"
#include "Features/Overlay/Views/Common/OverlayModalFrame.h"
#include "Features/Overlay/Views/Common/OverlayTextField.h"
#include "Features/Overlay/Views/Common/ScaleFadeEffect.h"
#include "Features/Overlay/Views/DateEditor/ReminderCalendarPicker.h"
#include "Features/Overlay/Views/DateEditor/TimeOfDayField.h"
#include "Features/Overlay/Views/Eventually.h"
#include "Features/Overlay/Views/OverlayModalLayer.h"
#include "Features/Overlay/Views/Thread/ThreadDetailControlsChip.h"
#include "Features/Overlay/Views/Thread/ThreadDetailView.h"
#include "support/TestAppearance.h"

#include <QCalendarWidget>
#include <QDir>
#include <QLabel>

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

// The editor inside the whole overlay, reached by its keys from a thread's screen, on Tuesday 10 March 2026
// at noon in Berlin.
class ThreadDateEditorViewTest : public ActiveOverlayTest {
protected:
    // Runs before every test, and again by hand in Screenshots, so it has to build a complete new
    // overlay each time and not rely on a first run.
    void SetUp() override {
        thread = makeThread(u"Budget review with finance"_s, ThreadTurn::mine, berlin(2026, 3, 9, 9));
        build({thread});
        session->navigationFlows().openThread(thread.id);
        settle();
    }

    // The widget and the session have to agree: a visible editor counts only while the session
    // shows the date editor's panel. Null when no editor qualifies.
    ThreadDateEditorView* editorView() const {
        for (auto* shown : view->findChildren<ThreadDateEditorView*>()) {
            if (shown->isVisible() && session->isShowing(OverlayTool::Panel::dateEditor)) {
                return shown;
            }
        }
        return nullptr;
    }

    // The editor has come in and its field or calendar holds the keyboard.
    ThreadDateEditorView* shownEditor() {
        // An ASSERT cannot be used here, since it returns without a value. After a timeout the
        // failure is recorded and the result may be null, which is why callers assert on it.
        EXPECT_TRUE(eventually([this] {
            const auto* panel = view->findChild<OverlayModalFrame*>();
            // Without a panel, or with no scale and fade effect on it, the entrance is null and
            // the wait goes on.
            const auto* entrance = panel ? qobject_cast<ScaleFadeEffect*>(panel->graphicsEffect()) : nullptr;
            return editorView() && entrance && entrance->progress() == 1.0 && keyboardHolder() &&
                   editorView()->isAncestorOf(keyboardHolder());
        }));
        return editorView();
    }

    // Looks only in the first detail view that is visible within the overlay. Null when there is
    // none or it has no chip of that name, so callers that wait for a chip test for null first.
    ThreadDetailControlsChip* chip(const QString& name) const {
        for (ThreadDetailView* detail : view->findChildren<ThreadDetailView*>()) {
            if (detail->isVisibleTo(view.get())) {
                return detail->findChild<ThreadDetailControlsChip*>(name);
            }
        }
        return nullptr;
    }

    // Read from the store, because the member below is the test's own copy and does not follow
    // what the editor saves. The thread must still be in the store.
    std::optional<ThreadReminder> reminder() const { return store->thread(thread.id)->reminder; }

    WorkThread thread;
};

TEST_F(ThreadDateEditorViewTest, ATypedReminderIsSavedWithReturnAndTheChipNamesIt) {
    press(Keystroke{Qt::Key_R, Qt::ControlModifier});
    ThreadDateEditorView* editor = shownEditor();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->accessibleName(), u"Reminder editor"_s);
    ASSERT_TRUE(qobject_cast<OverlayTextField*>(keyboardHolder()));
    EXPECT_EQ(keyboardHolder()->accessibleName(), u"Reminder expression"_s);
    type(u"tomorrow 9am"_s);
    press(Keystroke{Qt::Key_Return});
    // Now is 10 March, so "tomorrow 9am" is 11 March at 9:00.
    const ThreadReminder expected = ThreadReminder::time(berlin(2026, 3, 11, 9));
    EXPECT_EQ(reminder(), expected);
    EXPECT_TRUE(eventually([this] { return !session->tool(); }));
    EXPECT_TRUE(eventually([&] {
        return chip(u"reminderChip"_s) &&
               chip(u"reminderChip"_s)->text() == expected.label(now, berlinCalendar());
    }));
    // The comparison above uses the app's own label; this one pins the literal words, with the
    // narrow no-break space before AM.
    EXPECT_EQ(chip(u"reminderChip"_s)->text(), u"Reminder tomorrow, 9:00\u202fAM"_s);

    // Opened again on the saved reminder, emptied and applied: gone.
    press(Keystroke{Qt::Key_R, Qt::ControlModifier});
    ASSERT_TRUE(shownEditor());
    // The field comes back with the absolute date and time, not with the words that were typed.
    EXPECT_EQ(qobject_cast<OverlayTextField*>(keyboardHolder())->text(), u"2026-03-11 at 09:00"_s);
    // A single Backspace empties the field, which needs its whole text to be selected on opening.
    press(Keystroke{Qt::Key_Backspace});
    press(Keystroke{Qt::Key_Return});
    EXPECT_FALSE(reminder());
}

TEST_F(ThreadDateEditorViewTest, ADayPickedWithTheArrowKeysGetsTheDefaultTime) {
    // Counted in minutes from midnight: 600 is 10:00.
    preferences.setDefaultReminderTime(10 * 60);
    press(Keystroke{Qt::Key_R, Qt::ControlModifier});
    ASSERT_TRUE(shownEditor());
    // Up leaves the text field for what is offered beside it and Return opens the calendar. The
    // keyboard moves with that, so the editor is waited for again.
    press(QList<Keystroke>{{Qt::Key_Up}, {Qt::Key_Return}});
    ThreadDateEditorView* editor = shownEditor();
    ASSERT_TRUE(editor);
    ASSERT_TRUE(editor->findChild<ReminderCalendarPicker*>()->isAncestorOf(keyboardHolder()));
    EXPECT_EQ(editor->editor().date(), berlin(2026, 3, 11, 10)) << "opened on tomorrow at the default time";
    EXPECT_TRUE(editor->editor().includesTime());
    // Without its time the picked day is a day like a typed one, and gets the default time on saving.
    press(Keystroke{Qt::Key_T, Qt::ControlModifier});
    EXPECT_FALSE(editor->editor().includesTime());
    press(Keystroke{Qt::Key_Right});
    EXPECT_EQ(editor->editor().date(), berlin(2026, 3, 12, 10)) << "the day moved, the time kept";
    press(Keystroke{Qt::Key_Return, Qt::ControlModifier});
    EXPECT_EQ(reminder(), ThreadReminder::time(berlin(2026, 3, 12, 10)));
}

// The calendar's time shows as every other time of the app does, in the locale's short form, and takes a
// time typed in that form or in the 24-hour one.
TEST_F(ThreadDateEditorViewTest, TheTimeFieldShowsTheLocalesTimeAndTakesEitherForm) {
    press(Keystroke{Qt::Key_R, Qt::ControlModifier});
    ASSERT_TRUE(shownEditor());
    // No default time is set here, and Ctrl+T switches the time on. In the test above, where one
    // was set, the same key switched it off.
    press(QList<Keystroke>{{Qt::Key_Up}, {Qt::Key_Return}, {Qt::Key_T, Qt::ControlModifier}});
    ThreadDateEditorView* editor = shownEditor();
    ASSERT_TRUE(editor && editor->editor().includesTime());
    auto* time = editor->findChild<TimeOfDayField*>();
    ASSERT_TRUE(time && time->isVisible());
    EXPECT_EQ(time->text(), u"9:00 AM"_s);
    EXPECT_EQ(time->accessibleName(), u"Reminder time"_s);

    for (const auto& [typed, moment] : {std::pair{u"21:30"_s, berlin(2026, 3, 11, 21, 30)},
                                        std::pair{u"8:15 pm"_s, berlin(2026, 3, 11, 20, 15)}}) {
        // Selecting everything first makes the typed text replace the time left by the previous
        // round. The editor's date is checked without Return or leaving the field, so typing alone
        // must have passed the time on.
        time->setFocus();
        time->selectAll();
        type(typed);
        EXPECT_EQ(editor->editor().date(), moment) << typed.toStdString();
    }
    press(Keystroke{Qt::Key_Return, Qt::ControlModifier});
    // The second round's 8:15 pm replaced 21:30, so 20:15 is what gets saved.
    EXPECT_EQ(reminder(), ThreadReminder::time(berlin(2026, 3, 11, 20, 15)));
}

TEST_F(ThreadDateEditorViewTest, ARefusedSnoozeShowsItsErrorInsideTheEditor) {
    press(Keystroke{Qt::Key_S, Qt::ControlModifier});
    ThreadDateEditorView* editor = shownEditor();
    ASSERT_TRUE(editor);
    // Four hours before the fixture's noon, so the expression reads well but the snooze is
    // refused.
    type(u"today at 8am"_s);
    press(Keystroke{Qt::Key_Return});
    ASSERT_TRUE(eventually([editor] {
        const auto* error = editor->findChild<QLabel*>(u"dateEditorError"_s);
        return error->isVisible() && error->text() == u"Choose a snooze time in the future."_s;
    }));
    EXPECT_TRUE(session->isShowing(OverlayTool::Panel::dateEditor));
    // One Escape both closes the editor and clears the error from the session.
    press(Keystroke{Qt::Key_Escape});
    EXPECT_TRUE(eventually([this] { return !session->tool() && !session->error(); }));
}

// Pictures of the editor in text mode (a typed date with its reading and presets) and in calendar mode.
TEST_F(ThreadDateEditorViewTest, Screenshots) {
    QDir().mkpath(u"screenshots"_s);
    const struct {
        const char* name;
        // Run once the editor has the keyboard, to bring it into the state to be pictured.
        std::function<void()> arrange;
    } pictures[] = {
        {"text", [] { type(u"tomorrow 9am"_s); }},
        {"calendar",
         [] {
             press(QList<Keystroke>{{Qt::Key_Up}, {Qt::Key_Return}});
             press(Keystroke{Qt::Key_T, Qt::ControlModifier});
         }},
    };
    for (const auto& picture : pictures) {
        for (const bool dark : {false, true}) {
            // Two pictures in two looks make four rounds, each on a new overlay so that nothing
            // typed or opened in one shows in the next.
            SetUp();
            view->setPalette(appearance(dark));
            press(Keystroke{Qt::Key_R, Qt::ControlModifier});
            ASSERT_TRUE(shownEditor());
            picture.arrange();
            ASSERT_TRUE(shownEditor());
            // The scrim is waited for separately, since shownEditor only follows the panel's
            // entrance.
            ASSERT_TRUE(
                eventually([this] { return view->findChild<OverlayModalLayer*>()->scrimOpacity() == 1.0; }));
            settle();
            EXPECT_TRUE(view->grab().toImage().save(u"screenshots/reminder-editor-%1-%2.png"_s.arg(
                QLatin1StringView(picture.name), dark ? u"dark"_s : u"light"_s)));
        }
    }
}

} // namespace
} // namespace vorla::testing

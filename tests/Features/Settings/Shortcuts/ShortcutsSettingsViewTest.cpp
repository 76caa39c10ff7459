/*
 * Tests the Shortcuts page mainly by simulated mouse and key events, and compares what the
 * recorder shows and announces with what the fake controller was told and what the preferences
 * hold. A recording starts with a click or Space, takes the whole keyboard, and ends with a valid
 * combination, Escape, or the loss of the focus, the page's visibility or the page itself. At its
 * end the grab is released and the controller hears "stopped", before the new shortcut if there is
 * one.
 */
#include "Features/Settings/Shortcuts/ShortcutsSettingsView.h"

#include "DesignSystem/ReduceMotion.h"
#include "DesignSystem/VorlaColor.h"
#include "Features/Settings/AppPreferences.h"
#include "Features/Settings/InMemoryUserDefaults.h"
#include "Features/Settings/SettingsPageReader.h"
#include "Features/Settings/Shortcuts/FakeShortcutSettings.h"
#include "Features/Settings/Shortcuts/ShortcutRecorderButton.h"

#include <QLineEdit>
#include <QScopeGuard>
#include <QShortcut>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace vorla {
namespace {

using testing::FakeShortcutSettings;
using testing::labelShowing;
using testing::shows;

// What Super+Alt+K is recorded as: Super becomes KeyModifier::control and Alt becomes option,
// while Ctrl becomes command, as the table of key presses below shows. Its text on the page is
// Alt+Super+K.
const OverlayShortcut controlOptionK{40, KeyModifier::control | KeyModifier::option, QStringLiteral("K")};
// In brackets because visibleTexts writes a push button's text that way, which tells it from a
// label.
const QString restoreDefault = QStringLiteral("[Restore Default]");
const QString recordingBegan =
    QStringLiteral("Recording overlay shortcut. Press a shortcut including Ctrl, Super, or Alt.");
const QString keyRefused =
    QStringLiteral("Unsupported shortcut. Include Ctrl, Super, or Alt. Press Escape to cancel.");

// The page in a shown, active window, after a search field that has the keyboard, as in the Settings
// window; a window shortcut stands for the application's own Ctrl+Q.
class ShortcutsSettingsViewTest : public ::testing::Test {
protected:
    ShortcutsSettingsViewTest() {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(field);
        layout->addWidget(page);
        QObject::connect(new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q), &window), &QShortcut::activated,
                         &window, [this] { ++quits; });
        window.show();
        window.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
        field->setFocus();
    }

    ShortcutRecorderButton& recorder() const {
        return *testing::control<ShortcutRecorderButton>(*page, QStringLiteral("Overlay shortcut"));
    }

    // Presses keys the way the user does: to whatever has the keyboard.
    static void press(Qt::Key key, Qt::KeyboardModifiers modifiers = {}) {
        // Sent to the focus widget rather than to the recorder, so a test also fails if the
        // recorder has lost the keyboard.
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }

    // Checks the start as well as making it. A failed ASSERT returns from this helper only, and
    // the calling test goes on.
    void startRecording() {
        QTest::mouseClick(&recorder(), Qt::LeftButton);
        ASSERT_TRUE(recorder().isRecording());
        ASSERT_TRUE(recorder().hasFocus());
        // The whole keyboard, so that no other program's grab takes a combination first.
        ASSERT_EQ(QWidget::keyboardGrabber(), &recorder());
    }

    // The order matters: members are destroyed from the last to the first, so the window deletes
    // the page while the controller and the preferences it was given still exist. A page that goes
    // while recording still reports the end to the controller.
    InMemoryUserDefaults defaults;
    AppPreferences preferences{&defaults};
    FakeShortcutSettings controller{preferences};
    QWidget window;
    QLineEdit* field = new QLineEdit(&window);
    ShortcutsSettingsView* page = new ShortcutsSettingsView(preferences, controller, &window);
    int quits = 0;
};

TEST_F(ShortcutsSettingsViewTest, RecordingAValidShortcutPassesItOnAfterTheEndOfRecording) {
    EXPECT_TRUE(shows(*page, QStringLiteral("Keyboard shortcut")));
    EXPECT_TRUE(shows(*page, QStringLiteral("Show or hide Vorla")));
    EXPECT_TRUE(shows(*page, QStringLiteral("Open your active work from any app.")));
    EXPECT_EQ(recorder().accessibleDescription(),
              QStringLiteral("Alt+Space. Press to record a replacement shortcut."));
    EXPECT_FALSE(shows(*page, restoreDefault));

    startRecording();
    EXPECT_EQ(controller.calls, QStringList{QStringLiteral("recording")});
    EXPECT_EQ(recorder().accessibleDescription(), recordingBegan);
    // A second click while recording changes nothing.
    QTest::mouseClick(&recorder(), Qt::LeftButton);

    press(Qt::Key_K, Qt::MetaModifier | Qt::AltModifier);
    EXPECT_FALSE(recorder().isRecording());
    // One "recording" although the recorder was clicked twice. "stopped" comes before "set", so
    // the controller knows that recording is over when the new shortcut arrives.
    EXPECT_EQ(controller.calls, (QStringList{QStringLiteral("recording"), QStringLiteral("stopped"),
                                             QStringLiteral("set Alt+Super+K")}));
    EXPECT_EQ(preferences.shortcut(), controlOptionK);
    EXPECT_EQ(recorder().accessibleDescription(),
              QStringLiteral("Alt+Super+K. Press to record a replacement shortcut."));
    EXPECT_TRUE(field->hasFocus()) << "the keyboard goes back to the field that had it";
    EXPECT_TRUE(shows(*page, restoreDefault));
}

// Each change of what the recorder shows moves on a spring of half a second's response: a quarter of the way
// in, it shows neither the shortcut it leaves nor the prompt it goes to. Under Reduce Motion the prompt is
// there at once.
TEST_F(ShortcutsSettingsViewTest, TheRecorderMovesBetweenItsStatesOnASpringUnlessMotionIsReduced) {
    auto* motion = recorder().findChild<QVariantAnimation*>();
    ASSERT_TRUE(motion);
    for (const bool reduced : {false, true}) {
        reduceMotion::setOn(reduced);
        // Reduce Motion outlives a single test; the guard switches it off at the end of each turn,
        // also when an ASSERT leaves the test early.
        const auto restore = qScopeGuard([] { reduceMotion::setOn(false); });
        const QImage atRest = recorder().grab().toImage();
        startRecording();
        QImage midway;
        if (!reduced) {
            ASSERT_EQ(motion->state(), QAbstractAnimation::Running);
            // The duration is in milliseconds: 1.5 responses of 500 ms would be 750, and 735 is
            // 1.47 of them.
            EXPECT_NEAR(motion->duration(), 735, 1) << "a spring of 0.5 s settles in about 1.5 responses";
            motion->pause();
            motion->setCurrentTime(motion->duration() / 4);
            midway = recorder().grab().toImage();
            motion->resume();
        }
        EXPECT_TRUE(QTest::qWaitFor([motion] { return motion->state() == QAbstractAnimation::Stopped; }))
            << reduced;
        const QImage recording = recorder().grab().toImage();
        EXPECT_NE(recording, atRest);
        if (!reduced) {
            EXPECT_NE(midway, atRest);
            EXPECT_NE(midway, recording);
        }
        press(Qt::Key_Escape);
        ASSERT_FALSE(recorder().isRecording());
        // Without Reduce Motion the animation must be running right after Escape; with it, the
        // recorder must have jumped to its end state.
        EXPECT_EQ(motion->state() == QAbstractAnimation::Running, !reduced) << "leaving moves too";
        EXPECT_TRUE(QTest::qWaitFor([motion] { return motion->state() == QAbstractAnimation::Stopped; }));
        field->setFocus();
    }
}

TEST_F(ShortcutsSettingsViewTest, EachKeyPressBecomesTheShortcutItNames) {
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        OverlayShortcut recorded;
    };
    // Each row differs from the shortcut stored before it, the first from the default, so a press
    // that stored nothing would fail the comparison. Ctrl is expected as command, Alt as option,
    // Super as control. The keypad's 1 is recorded with the number 83, and the keypad modifier
    // itself is left out. Ctrl+Shift+Q is accepted, though plain Ctrl+Q is refused in the next
    // test.
    const Case cases[] = {
        {Qt::Key_K,
         Qt::ControlModifier | Qt::AltModifier,
         {40, KeyModifier::command | KeyModifier::option, QStringLiteral("K")}},
        {Qt::Key_Space, Qt::AltModifier, OverlayShortcut::defaultShortcut()},
        {Qt::Key_Q,
         Qt::ControlModifier | Qt::ShiftModifier,
         {12, KeyModifier::command | KeyModifier::shift, QStringLiteral("Q")}},
        {Qt::Key_Up,
         Qt::ControlModifier | Qt::ShiftModifier,
         {126, KeyModifier::command | KeyModifier::shift, QStringLiteral("↑")}},
        {Qt::Key_F5, Qt::MetaModifier, {96, KeyModifier::control, QStringLiteral("F5")}},
        {Qt::Key_F13, Qt::MetaModifier, {105, KeyModifier::control, QStringLiteral("F13")}},
        {Qt::Key_Tab, Qt::AltModifier, {48, KeyModifier::option, QStringLiteral("⇥")}},
        {Qt::Key_1,
         Qt::ControlModifier | Qt::KeypadModifier,
         {83, KeyModifier::command, QStringLiteral("1")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.recorded.displayText().toStdString());
        startRecording();
        press(c.key, c.modifiers);
        EXPECT_FALSE(recorder().isRecording());
        EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);
        EXPECT_EQ(preferences.shortcut(), c.recorded);
    }
    EXPECT_EQ(quits, 0);
}

TEST_F(ShortcutsSettingsViewTest, AKeyThatCannotBeAShortcutIsRefusedAndRecordingGoesOn) {
    startRecording();
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    };
    // Without Ctrl, Alt or Super; the application's own Ctrl+Q, Ctrl+W and Ctrl+comma; Tab, which would
    // otherwise move the keyboard on.
    const Case refused[] = {{Qt::Key_K, {}},
                            {Qt::Key_K, Qt::ShiftModifier},
                            {Qt::Key_Q, Qt::ControlModifier},
                            {Qt::Key_W, Qt::ControlModifier},
                            {Qt::Key_Comma, Qt::ControlModifier},
                            {Qt::Key_Tab, {}},
                            {Qt::Key_Odiaeresis, Qt::ControlModifier}};
    // All rows run in one recording, so each refusal must leave the recorder ready for the next
    // key. Ctrl+Ö shows that a modifier alone is not enough: it has Ctrl and is still refused,
    // with the same message.
    for (const Case& c : refused) {
        SCOPED_TRACE(c.key);
        press(c.key, c.modifiers);
        EXPECT_TRUE(recorder().isRecording());
        EXPECT_TRUE(recorder().showsInvalidKey());
        EXPECT_EQ(recorder().accessibleDescription(), keyRefused);
    }
    EXPECT_EQ(quits, 0) << "Ctrl+Q reached the recorder, not the application";
    // The refusals stay within the recorder: the controller has heard only of the start.
    EXPECT_EQ(controller.calls, QStringList{QStringLiteral("recording")});

    // A modifier pressed on its own is no attempt; the next valid shortcut is recorded.
    press(Qt::Key_Control, Qt::ControlModifier);
    EXPECT_TRUE(recorder().isRecording());
    press(Qt::Key_Space, Qt::AltModifier);
    EXPECT_FALSE(recorder().showsInvalidKey());
    // Alt+Space is the shortcut already stored, and it is passed on all the same.
    EXPECT_EQ(controller.calls.last(), QStringLiteral("set Alt+Space"));
}

TEST_F(ShortcutsSettingsViewTest, RecordingEndsOnceHoweverItEnds) {
    struct Case {
        const char* how;
        std::function<void()> end;
        // Whether the field that had the keyboard before has it again.
        std::optional<bool> keyboardBackToField;
    };
    const Case cases[] = {
        {"Escape", [] { press(Qt::Key_Escape); }, true},
        {"a click elsewhere", [this] { field->setFocus(Qt::MouseFocusReason); }, true},
        {"disabled", [this] { page->setEnabled(false); }, std::nullopt},
        {"hidden", [this] { page->hide(); }, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        // Undoes what the row before did: a disabled or hidden page cannot start a recording, and
        // the field must have the keyboard before the recorder takes it. The log is emptied so
        // that it holds this row's calls only.
        page->setEnabled(true);
        page->show();
        field->setFocus();
        controller.calls.clear();
        startRecording();
        c.end();
        EXPECT_FALSE(recorder().isRecording());
        EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);
        // Exactly one "stopped", although a row may touch more than one way to end: hiding the
        // page, for instance, takes the focus from the recorder too.
        EXPECT_EQ(controller.calls, (QStringList{QStringLiteral("recording"), QStringLiteral("stopped")}));
        if (c.keyboardBackToField) {
            EXPECT_EQ(field->hasFocus(), *c.keyboardBackToField);
        }
        EXPECT_EQ(preferences.shortcut(), OverlayShortcut::defaultShortcut());
    }
}

TEST_F(ShortcutsSettingsViewTest, FromTheKeyboardTheRecorderKeepsTheKeyboardAfterRecording) {
    // Here the recorder has the keyboard before recording, so there is no earlier field to return
    // it to.
    recorder().setFocus(Qt::TabFocusReason);
    press(Qt::Key_Space);
    ASSERT_TRUE(recorder().isRecording());
    press(Qt::Key_Escape);
    EXPECT_FALSE(recorder().isRecording());
    EXPECT_TRUE(recorder().hasFocus());
}

TEST_F(ShortcutsSettingsViewTest, APageClosedWhileRecordingTellsTheEndOfRecording) {
    startRecording();
    // The window owns the page; deleting it here takes it out of the window's children, so it is
    // not deleted twice. From here on recorder() must not be called.
    delete page;
    EXPECT_EQ(controller.calls, (QStringList{QStringLiteral("recording"), QStringLiteral("stopped")}));
    EXPECT_EQ(QWidget::keyboardGrabber(), nullptr);
}

TEST_F(ShortcutsSettingsViewTest, RestoreDefaultShowsWhileAnyPartDiffersAndBringsBackAltSpace) {
    // Set on the preferences directly, so it is not logged and the one call below comes from the
    // button.
    preferences.setShortcut(controlOptionK);
    EXPECT_TRUE(shows(*page, restoreDefault));
    // findChild returns a single push button, so this relies on Restore Default being the one it
    // meets first.
    page->findChild<QPushButton*>()->click();
    EXPECT_EQ(controller.calls, QStringList{QStringLiteral("set Alt+Space")});
    EXPECT_EQ(preferences.shortcut(), OverlayShortcut::defaultShortcut());
    EXPECT_FALSE(shows(*page, restoreDefault));

    // The default combination under another label is not the default.
    preferences.setShortcut({49, KeyModifier::option, QStringLiteral("space")});
    EXPECT_TRUE(shows(*page, restoreDefault));
}

TEST_F(ShortcutsSettingsViewTest, TheFooterShowsTheRefusedChangeFirstThenTheRegistrationError) {
    const QString unavailable =
        QStringLiteral("Alt+Space is unavailable because another app is already using it.");
    const QString refused = QStringLiteral("Choose a shortcut that includes Ctrl, Super, or Alt.");
    EXPECT_EQ(labelShowing(*page, unavailable), nullptr);

    controller.setRegistrationError(unavailable);
    // The label is kept, because once its text changes labelShowing can no longer find it by this
    // one.
    const QLabel* footer = labelShowing(*page, unavailable);
    ASSERT_NE(footer, nullptr);
    EXPECT_TRUE(footer->isVisibleTo(page));
    EXPECT_EQ(footer->palette().color(QPalette::WindowText), VorlaColor::red(page->palette()));
    EXPECT_EQ(
        recorder().accessibleDescription(),
        QStringLiteral("Alt+Space. This shortcut is unavailable to Vorla. Press to record a replacement."));

    // The fake answers the next change with this text and leaves the preference at Alt+Space, so
    // both errors are then set and the refused change must win.
    controller.refusal = refused;
    startRecording();
    press(Qt::Key_K, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_TRUE(shows(*page, refused));
    EXPECT_FALSE(shows(*page, unavailable));

    // Nothing sets the registration error again: it was only covered, and shows once the change
    // error is gone.
    controller.setChangeError(std::nullopt);
    EXPECT_TRUE(shows(*page, unavailable));
    controller.setRegistrationError(std::nullopt);
    EXPECT_FALSE(footer->isVisibleTo(page));
    EXPECT_EQ(recorder().accessibleDescription(),
              QStringLiteral("Alt+Space. Press to record a replacement shortcut."));
}

TEST_F(ShortcutsSettingsViewTest, CloseWithBackspaceStartsOnAndWritesThePreference) {
    SettingsSwitch& toggle = testing::switchNamed(*page, QStringLiteral("Close with Backspace"));
    EXPECT_TRUE(toggle.isChecked());

    testing::press(toggle);
    EXPECT_FALSE(preferences.backspaceClosesOverlay());
    EXPECT_EQ(defaults.object(QStringLiteral("backspaceClosesOverlay")), UserDefaults::Value(false));

    // The other direction: a change made elsewhere must move the switch.
    preferences.setBackspaceClosesOverlay(true);
    EXPECT_TRUE(toggle.isChecked());
}

} // namespace
} // namespace vorla

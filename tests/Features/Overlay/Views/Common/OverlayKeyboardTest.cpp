/*
 * Drives a key monitor that watches one window and hands each key press, with a description of the
 * focused text control, to a handler whose result decides whether the control still gets the key.
 * The fixture's handler stores a snapshot of each call and swallows the keys a test has listed.
 * Tests send keys or raw events to the search field or the editor, then compare the snapshots with
 * what the widgets hold afterwards. The window has to be active and the field focused first,
 * because keys of an inactive window are not offered.
 */
#include "Features/Overlay/Views/Common/OverlayKeyboard.h"

#include "Features/Overlay/Commands/FocusedTextControl.h"
#include "Features/Overlay/Commands/OverlayKeyEvent.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QShortcut>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>
#include <memory>

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

// What the handler saw of one key and of the focused text control at that moment.
struct SeenKey {
    OverlayKeyEvent key;
    // Stays false when the handler got a null control; the fields after it then keep their
    // defaults too.
    bool hadTextControl = false;
    bool composing = false;
    QString text;
    bool selection = false;
    bool canUndo = false;
};

// An overlay-like window with a search field and a status editor, active, with a handler that records
// every key and swallows those it is told to.
class OverlayKeyboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        window = std::make_unique<QWidget>();
        auto* layout = new QVBoxLayout(window.get());
        search = new QLineEdit(window.get());
        status = new QPlainTextEdit(window.get());
        layout->addWidget(search);
        layout->addWidget(status);
        keyboard = new OverlayKeyboard(window.get(), recorder());
        activate(*window);
        search->setFocus();
        // Activation and focus may arrive later through the event loop, so the setup waits for
        // them instead of assuming them.
        ASSERT_TRUE(QTest::qWaitFor([this] { return search->hasFocus(); }, 2000));
    }

    static void activate(QWidget& widget) {
        widget.show();
        widget.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&widget, 2000));
    }

    // The handler reads the test's members at the moment of each key, so a test can change what is
    // swallowed after the monitor was built.
    OverlayKeyboard::Handler recorder() {
        return [this](const OverlayKeyEvent& key, FocusedTextControl* control) {
            SeenKey record;
            record.key = key;
            if (control != nullptr) {
                record.hadTextControl = true;
                record.composing = control->isComposing();
                record.text = control->text();
                record.selection = control->hasSelection();
                record.canUndo = control->canUndo();
                // The undo runs after the snapshot was filled, so the record keeps the text from
                // before it. Any test that presses U with something to undo triggers this.
                if (key.keyText == u"u" && control->canUndo()) {
                    control->undo();
                }
            }
            seen.append(record);
            // True keeps the key from the focused control, false lets it through.
            return swallow.contains(key.keyText) || (swallowReturn && key.isReturn());
        };
    }

    std::unique_ptr<QWidget> window;
    QLineEdit* search = nullptr;
    QPlainTextEdit* status = nullptr;
    // Becomes null by itself when a test deletes the monitor.
    QPointer<OverlayKeyboard> keyboard;
    QList<SeenKey> seen;
    QStringList swallow;
    bool swallowReturn = false;
};

TEST_F(OverlayKeyboardTest, TheHandlerDecidesWhetherTheFocusedFieldGetsTheKey) {
    // Only K is swallowed: O is typed into the field, and K is recorded but leaves the text at
    // "o".
    swallow = {u"k"_s};
    QTest::keyClicks(search, u"ok"_s);
    EXPECT_EQ(search->text(), u"o"_s) << "the swallowed key never reached the field";
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen.at(0).key.keyText, u"o"_s);
    EXPECT_TRUE(seen.at(1).hadTextControl);
    EXPECT_EQ(seen.at(1).text, u"o"_s) << "the field as it was before the key";

    QTest::keyClick(search, Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_EQ(seen.size(), 3);
    EXPECT_EQ(seen.last().key.keyText, u"r"_s);
    // The key text stays the lower-case letter although Shift is held; Shift shows up only in the
    // modifiers, and Ctrl is reported as command.
    EXPECT_EQ(seen.last().key.modifiers, KeyModifier::command | KeyModifier::shift);
}

TEST_F(OverlayKeyboardTest, AKeyTheFieldIgnoresIsOfferedOnce) {
    // Qt passes a key that a widget ignores on to its parent, so the same press travels from the
    // field to the window. The monitor must not count that second delivery as a new key.
    QTest::keyClick(search, Qt::Key_F5);
    EXPECT_EQ(seen.size(), 1);
}

TEST_F(OverlayKeyboardTest, TheEditorIsDescribedToTheHandlerAndItsUndoCanBeUsed) {
    status->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([this] { return status->hasFocus(); }, 2000));
    QTest::keyClicks(status, u"ab"_s);
    status->selectAll();
    // Without this the editor would receive Ctrl+U as well, and its text could change by some way
    // other than the control's undo.
    swallow = {u"u"_s};
    QTest::keyClick(status, Qt::Key_U, Qt::ControlModifier);
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_TRUE(seen.last().selection);
    EXPECT_TRUE(seen.last().canUndo);
    EXPECT_EQ(seen.last().text, u"ab"_s);
    EXPECT_NE(status->toPlainText(), u"ab"_s) << "the handler undid the typing through the control";
}

// A key held down on X11 arrives as a release and a press of the same moment for each repeat; when the
// window system is busy it no longer marks them as repeats.
TEST_F(OverlayKeyboardTest, AHeldKeyRepeatsEvenWhenItsRepeatsComeAsReleaseAndPressOfOneMoment) {
    // Events are built by hand because the timestamp and the repeat mark have to be chosen. They
    // are delivered synchronously, so an event on the stack lives long enough.
    const auto send = [this](QEvent::Type type, quint64 timestamp, bool autoRepeat = false) {
        QKeyEvent event(type, Qt::Key_Backspace, Qt::NoModifier, QString(), autoRepeat);
        event.setTimestamp(timestamp);
        QApplication::sendEvent(search, &event);
    };
    // Seven events give four records, as releases are not offered. The press at 1000 is new, the
    // one at 1500 shares its moment with the release before it and counts as a repeat, the one at
    // 1533 is marked as a repeat, and the one at 2000 comes 400 after the last release and is new
    // again.
    send(QEvent::KeyPress, 1000);
    send(QEvent::KeyRelease, 1500);
    send(QEvent::KeyPress, 1500);
    send(QEvent::KeyRelease, 1533, true);
    send(QEvent::KeyPress, 1533, true);
    send(QEvent::KeyRelease, 1600);
    send(QEvent::KeyPress, 2000);
    QList<bool> repeats;
    for (const SeenKey& key : seen) {
        repeats.append(key.key.isRepeat);
    }
    EXPECT_EQ(repeats, (QList<bool>{false, true, true, false})) << "a fresh press after the release is new";
}

TEST_F(OverlayKeyboardTest, UncommittedInputMethodTextIsReported) {
    // Preedit text is shown in the field but is not yet part of its value. The handler is still
    // called for Return and has to learn from the control that a composition is open.
    QInputMethodEvent composing(u"ni"_s, {});
    QApplication::sendEvent(search, &composing);
    QTest::keyClick(search, Qt::Key_Return);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_TRUE(seen.last().composing);

    // An event with a commit string and no preedit text ends the composition, so the next Return
    // is reported as an ordinary one.
    QInputMethodEvent committed;
    committed.setCommitString(u"你"_s);
    QApplication::sendEvent(search, &committed);
    QTest::keyClick(search, Qt::Key_Return);
    ASSERT_EQ(seen.size(), 2);
    EXPECT_FALSE(seen.last().composing);
}

TEST_F(OverlayKeyboardTest, KeysOfOtherWindowsAndOfAnInactiveWindowPassUntouched) {
    QWidget palette;
    auto* field = new QLineEdit(&palette);
    // Activating the second window also takes the active state from the watched one, which the
    // last part of the test relies on.
    activate(palette);
    field->setFocus();
    QTest::keyClicks(field, u"xy"_s);
    EXPECT_TRUE(seen.isEmpty()) << "another window's keys";
    EXPECT_EQ(field->text(), u"xy"_s);

    // The key is sent straight to the field, past the window system, so only the monitor's own
    // check of the active window can keep it from the handler.
    QTest::keyClicks(search, u"z"_s);
    EXPECT_TRUE(seen.isEmpty()) << "the watched window is shown but not active";
}

TEST_F(OverlayKeyboardTest, ANewHandlerTakesTheNextKeyAndARemovedMonitorNone) {
    int replaced = 0;
    keyboard->setHandler([&replaced](const OverlayKeyEvent&, FocusedTextControl*) {
        ++replaced;
        // Swallowing the key is what leaves the search field empty below.
        return true;
    });
    QTest::keyClicks(search, u"a"_s);
    EXPECT_EQ(replaced, 1);
    EXPECT_TRUE(seen.isEmpty());
    EXPECT_TRUE(search->text().isEmpty());

    // After the monitor is gone the key goes to the field directly: the counter stays at 1 and "b"
    // is typed.
    delete keyboard;
    QTest::keyClicks(search, u"b"_s);
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(search->text(), u"b"_s);
}

// Qt looks for a matching shortcut before it delivers a press to the focused widget, so the
// handler comes first only if the monitor claims the key at that earlier stage.
TEST_F(OverlayKeyboardTest, NoApplicationShortcutFiresBeforeTheHandler) {
    QWidget elsewhere;
    int fired = 0;
    auto* shortcut = new QShortcut(QKeySequence(u"Ctrl+K"_s), &elsewhere);
    shortcut->setContext(Qt::ApplicationShortcut);
    QObject::connect(shortcut, &QShortcut::activated, [&fired] { ++fired; });

    QTest::keyClick(search, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(fired, 0);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen.last().key.keyText, u"k"_s);
}

} // namespace
} // namespace vorla::testing

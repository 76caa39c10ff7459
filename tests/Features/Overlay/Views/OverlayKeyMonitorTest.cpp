/*
 * Sends real key presses through the whole overlay and checks that the tag picker, the palette and
 * the date editor are served by one shared key monitor. The fixture opens one thread, and the
 * single scenario then walks from tool to tool, so each step starts from the state the step before
 * it left. Waits on keyboard focus stand between the steps, because a key sent before focus has
 * moved would reach the wrong view.
 */
#include "Features/Overlay/Session/DateEditor/ThreadDateEditor.h"
#include "Features/Overlay/Session/Flows/NavigationFlows.h"
#include "Features/Overlay/Session/Tags/TagPicker.h"
#include "Features/Overlay/Views/Actions/OverlayActionsView.h"
#include "Features/Overlay/Views/ActiveOverlayFixture.h"
#include "Features/Overlay/Views/Common/OverlayKeyboard.h"
#include "Features/Overlay/Views/DateEditor/ThreadDateEditorView.h"
#include "Features/Overlay/Views/Eventually.h"
#include "Features/Overlay/Views/Tags/TagPickerView.h"

#include <algorithm>

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

// The whole overlay on a thread's screen, on Tuesday 10 March 2026 at noon in Berlin.
class OverlayKeyMonitorTest : public ActiveOverlayTest {
protected:
    void SetUp() override {
        thread = makeThread(u"Budget review"_s, ThreadTurn::mine, berlin(2026, 3, 9, 9));
        build({thread});
        session->navigationFlows().openThread(thread.id);
        settle();
    }

    // Key monitors anywhere in the application's windows.
    static qsizetype monitors() {
        // The search goes through each top-level window's whole object tree, so a tool that
        // brought a monitor of its own, however deep, would raise the count to 2.
        qsizetype count = 0;
        for (const QWidget* window : QApplication::topLevelWidgets()) {
            count += window->findChildren<OverlayKeyboard*>().size();
        }
        return count;
    }

    // The view of the kind holds the keyboard.
    template <typename View> bool hasKeyboard() const {
        const QWidget* holder = QApplication::focusWidget();
        const auto shown = view->findChildren<View*>();
        return std::ranges::any_of(shown, [holder](const View* candidate) {
            return candidate->isVisible() && holder != nullptr && candidate->isAncestorOf(holder);
        });
    }

    // Null while no palette is visible, so callers first wait until the palette has the keyboard.
    OverlayActionsView* palette() const {
        for (OverlayActionsView* shown : view->findChildren<OverlayActionsView*>()) {
            if (shown->isVisible()) {
                return shown;
            }
        }
        return nullptr;
    }

    // A copy from before the overlay was built. The test uses its id and reads the thread's
    // present state from the store.
    WorkThread thread;
};

// Every tool, and the palette over it, takes its keys from the overlay's one monitor, whichever of them
// opened first.
TEST_F(OverlayKeyMonitorTest, EveryToolTakesItsKeysFromTheOneMonitor) {
    EXPECT_EQ(monitors(), 1);

    press(Keystroke{Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier});
    ASSERT_TRUE(eventually([this] { return hasKeyboard<TagPickerView>(); }));
    EXPECT_EQ(monitors(), 1);
    type(u"urgent"_s);
    press(Keystroke{Qt::Key_Return});
    // An assertion that stops the test, since the next line dereferences the picker. Return
    // assigns the tag and leaves the picker open for the palette to cover.
    ASSERT_TRUE(session->tagPicker());
    EXPECT_TRUE(session->tagPicker()->isAssigned(u"urgent"_s));

    // The palette over the picker takes the keys before it.
    press(Keystroke{Qt::Key_K, Qt::ControlModifier});
    ASSERT_TRUE(eventually([this] { return hasKeyboard<OverlayActionsView>(); }));
    EXPECT_EQ(monitors(), 1);
    const std::optional<QString> first = palette()->state().selectedID();
    press(Keystroke{Qt::Key_Down});
    // Down has to change the palette's selection, which shows that the key did not go to the
    // picker underneath.
    EXPECT_NE(palette()->state().selectedID(), first);
    press(Keystroke{Qt::Key_Escape});
    ASSERT_TRUE(eventually([this] { return !view->actionsPresented(); }));
    EXPECT_TRUE(session->isToolOpen(OverlayTool::Kind::tags)) << "Escape closed the palette only";
    ASSERT_TRUE(eventually([this] { return hasKeyboard<TagPickerView>(); }));
    press(Keystroke{Qt::Key_Escape});
    EXPECT_FALSE(session->tool());

    press(Keystroke{Qt::Key_R, Qt::ControlModifier});
    ASSERT_TRUE(eventually([this] { return hasKeyboard<ThreadDateEditorView>(); }));
    EXPECT_EQ(monitors(), 1);
    type(u"tomorrow"_s);
    press(Keystroke{Qt::Key_Return});
    // The fixture's day is 10 March, so "tomorrow" is stored as a reminder for 11 March.
    EXPECT_EQ(store->thread(thread.id)->reminder, ThreadReminder::day(2026, 3, 11));
    EXPECT_FALSE(session->tool());
}

} // namespace
} // namespace vorla::testing

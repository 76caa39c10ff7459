/*
 * Exercises the date editor without a session, so a save or a close can be seen only as a signal.
 * open() puts the stage on the thread's detail screen, builds the editor, connects a recorder to
 * each signal and then calls appear(). The tests act on the editor and read the outcome from saved
 * and closes.
 */
#include "Features/Overlay/Session/DateEditor/ThreadDateEditor.h"
#include "Features/Overlay/Session/FeatureWorld.h"

#include <gtest/gtest.h>

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;
using Purpose = ThreadDateEditor::Purpose;

// A date editor with no session: it asks to save and to close, and whoever made it answers.
class ThreadDateEditorRequestsTest : public ::testing::Test {
protected:
    void open(Purpose purpose) {
        world.stage.setScreen(OverlayScreen::detail(thread.id));
        editor =
            std::make_unique<ThreadDateEditor>(purpose, world.services.clock, world.stage, world.preferences);
        QObject::connect(editor.get(), &ThreadDateEditor::saveRequested,
                         [this](const std::optional<ThreadReminder>& reminder) { saved.append(reminder); });
        QObject::connect(editor.get(), &ThreadDateEditor::closeRequested, [this] { ++closes; });
        editor->appear();
    }

    WorkThread thread = makeThread(u"Budget review"_s, ThreadTurn::mine, berlin(2026, 3, 9, 9));
    FeatureWorld world{{thread}};
    // Declared after world, so it is destroyed before the clock, stage and preferences it was
    // built with.
    std::unique_ptr<ThreadDateEditor> editor;
    QList<std::optional<ThreadReminder>> saved;
    int closes = 0;
};

TEST_F(ThreadDateEditorRequestsTest, ASnoozeIsAskedForAsTheMomentItEndsAtTheDefaultTime) {
    open(Purpose::snooze);
    editor->setInput(OverlayTextInput::caretAtEnd(u"tomorrow"_s));
    editor->applySelection();
    const Calendar calendar = berlinCalendar();
    // Taken from the preferences rather than written as an hour, so the test doesn't depend on
    // what the default snooze time is.
    const Date expected =
        world.preferences.applyingDefaultSnoozeTime(ThreadReminder::day(2026, 3, 11), calendar)
            .date(calendar);
    EXPECT_EQ(saved, (QList<std::optional<ThreadReminder>>{ThreadReminder::time(expected)}));
    EXPECT_EQ(closes, 0) << "closing waits for the store to take it";
}

TEST_F(ThreadDateEditorRequestsTest, AnEmptyFieldWithNothingToRemoveOnlyCloses) {
    open(Purpose::reminder);
    // The thread has no reminder, so empty text leaves nothing to save or remove and the editor
    // asks to close at once.
    editor->applySelection();
    EXPECT_TRUE(saved.isEmpty());
    EXPECT_EQ(closes, 1);
}

} // namespace
} // namespace vorla::testing

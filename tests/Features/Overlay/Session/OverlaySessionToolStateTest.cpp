/*
 * Checks that the date editor and the tag picker live exactly as long as their tool is open.
 * setTool creates the matching object, keeps it when the same tool is set again, and drops it when
 * another tool or none takes over, so a new opening starts from the stored thread and not from old
 * input. Both save to the store by themselves, and the date editor also closes its tool after a
 * successful save.
 */
#include "Features/Overlay/Session/DateEditor/ThreadDateEditor.h"
#include "Features/Overlay/Session/Flows/NavigationFlows.h"
#include "Features/Overlay/Session/OverlaySessionFixture.h"
#include "Features/Overlay/Session/Tags/TagPicker.h"

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

// One thread with a reminder on 20 March and the tag "dev", open on its screen; another tag "design".
class OverlaySessionToolStateTest : public OverlaySessionTest {
protected:
    void SetUp() override {
        dev = WorkTag{QUuid::createUuid(), u"dev"_s};
        thread = makeThread(u"Budget review"_s, ThreadTurn::mine, now.addingSeconds(-60), {}, {dev.id});
        thread.reminder = ThreadReminder::day(2026, 3, 20);
        start({thread}, {dev, WorkTag{QUuid::createUuid(), u"design"_s}});
        session->navigationFlows().openThread(thread.id);
    }

    WorkTag dev;
    WorkThread thread;
};

TEST_F(OverlaySessionToolStateTest, TheDateEditorLivesFromItsToolOpeningUntilItCloses) {
    EXPECT_FALSE(session->dateEditor());
    session->setTool(OverlayTool::reminder());
    // Holding on to the first editor keeps it alive, so a later one cannot get the same address
    // and the comparison for a different object means something.
    const std::shared_ptr<ThreadDateEditor> editor = session->dateEditor();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->purpose(), ThreadDateEditor::Purpose::reminder);
    EXPECT_EQ(editor->input().text, u"2026-03-20"_s) << "opened on the present value";

    // Leaves both a changed text and a moved selection behind, the two things that a later opening
    // must not show.
    editor->setInput(OverlayTextInput::caretAtEnd(u"tomorrow"_s));
    editor->moveSelection(1);
    session->setTool(OverlayTool::reminder());
    EXPECT_EQ(session->dateEditor(), editor) << "the same tool set again keeps its state";

    session->setTool(OverlayTool::snooze());
    ASSERT_TRUE(session->dateEditor());
    EXPECT_EQ(session->dateEditor()->purpose(), ThreadDateEditor::Purpose::snooze);

    session->setTool(OverlayTool::tags());
    EXPECT_FALSE(session->dateEditor());
    session->setTool(OverlayTool::reminder());
    ASSERT_TRUE(session->dateEditor());
    EXPECT_NE(session->dateEditor(), editor);
    EXPECT_EQ(session->dateEditor()->input().text, u"2026-03-20"_s) << "nothing of the last opening is left";
    EXPECT_EQ(session->dateEditor()->selectedID(), u"input"_s);
}

TEST_F(OverlaySessionToolStateTest, TheDateEditorSavesAndClosesItsToolWithoutAView) {
    session->setTool(OverlayTool::reminder());
    // The expected date of 11 March shows that "tomorrow" is counted from the fixture's clock,
    // which stands on 10 March 2026, and not from the real date.
    session->dateEditor()->setInput(OverlayTextInput::caretAtEnd(u"tomorrow"_s));
    session->dateEditor()->applySelection();
    EXPECT_EQ(store->thread(thread.id)->reminder, ThreadReminder::day(2026, 3, 11));
    EXPECT_FALSE(session->tool());
    EXPECT_FALSE(session->dateEditor());

    // A refused save keeps the editor open with the error; closing it then clears the error too.
    session->setTool(OverlayTool::snooze());
    const std::shared_ptr<ThreadDateEditor> editor = session->dateEditor();
    // By the fixture's clock 8am has already passed, so the text is understood but refused as a
    // snooze time.
    editor->setInput(OverlayTextInput::caretAtEnd(u"today at 8am"_s));
    editor->applySelection();
    EXPECT_EQ(session->dateEditor(), editor);
    EXPECT_EQ(session->error(), u"Choose a snooze time in the future."_s);
    editor->close();
    EXPECT_FALSE(session->tool());
    EXPECT_FALSE(session->error());
    EXPECT_FALSE(store->thread(thread.id)->snoozedUntil);
}

TEST_F(OverlaySessionToolStateTest, EveryOpeningOfTheTagPickerStartsWithAnEmptyFilterOnTheFirstRow) {
    EXPECT_FALSE(session->tagPicker());
    session->setTool(OverlayTool::tags());
    const std::shared_ptr<TagPicker> picker = session->tagPicker();
    ASSERT_TRUE(picker);
    // Sorted by name, not in the order given to start, where "dev" came first.
    EXPECT_EQ(picker->names(), (QStringList{u"design"_s, u"dev"_s}));

    // Both tags begin with "de" but neither is called that, so the picker also offers the typed
    // name as a new tag, and moving by -1 lands on that row. Toggling it creates the tag and
    // assigns it next to "dev", which makes two.
    picker->setInput(OverlayTextInput::caretAtEnd(u"de"_s));
    picker->moveSelection(-1);
    ASSERT_EQ(picker->selectedName(), u"de"_s);
    picker->toggleSelected();
    EXPECT_TRUE(picker->isAssigned(u"de"_s));
    EXPECT_EQ(store->thread(thread.id)->tagIDs.size(), 2);

    session->setTool(std::nullopt);
    EXPECT_FALSE(session->tagPicker());
    session->setTool(OverlayTool::tags());
    ASSERT_TRUE(session->tagPicker());
    EXPECT_TRUE(session->tagPicker()->input().text.isEmpty());
    EXPECT_EQ(session->tagPicker()->selectedIndex(), 0);
    // With the filter empty the new tag is listed too, and "de" sorts ahead of "design" and "dev".
    EXPECT_EQ(session->tagPicker()->selectedName(), u"de"_s);
}

} // namespace
} // namespace vorla::testing

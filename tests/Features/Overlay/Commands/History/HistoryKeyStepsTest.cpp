/*
 * Sends keys to the overlay's key router while the History list or its status editor is open. A
 * case names an arrangement, a key with its modifiers and whether it is held, whether the router
 * takes the key, the step that decides it, and a check of the resulting state. runCases also
 * receives a callback to SetUp, so that a case can start from the same thread and selection
 * whatever the one before it did. A key expected as false is left for the text field or other
 * handling, while one expected as true is used up even if nothing visible happens.
 */
#include "Features/Overlay/Commands/OverlayKeyRouterFixture.h"
#include "Features/Overlay/Session/Flows/HistoryFlows.h"

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

// A thread with three statuses, newest first "Third", "Second", "First", shown in the History tool with the
// newest selected.
class HistoryStepsTest : public OverlayKeyRouterTest {
protected:
    void SetUp() override {
        thread = makeThread(u"Alpha"_s, ThreadTurn::mine, now.addingSeconds(-300));
        // Removes whatever timeline makeThread supplied, so that the selection tests count exactly
        // three statuses.
        thread.timeline.clear();
        // Ages are seconds relative to now, appended oldest first: "First" at -300 opens the
        // timeline and "Third" at -100 ends it, which makes "Third" the current status.
        for (const auto& [text, age] :
             {std::pair{u"First"_s, -300}, {u"Second"_s, -200}, {u"Third"_s, -100}}) {
            thread.timeline.append(ThreadEvent{ThreadEvent::Update{
                QUuid::createUuid(), now.addingSeconds(age), text, ThreadTurn::mine, std::nullopt}});
        }
        start({thread});
        commands().open(thread.id);
        commands().history().show();
    }

    // Gives an empty string when nothing is selected, so a wrong selection shows up as a failed
    // comparison rather than as access to an empty optional.
    QString selectedText() const {
        const std::optional<ThreadEvent::Update> selected = session->history().selectedStatus();
        return selected ? selected->text : QString();
    }

    // Opening the editor through the session flows leaves the focus and the text control to the
    // caller, so both are set here as they would be with the cursor in the status field.
    void editSelected() {
        session->historyFlows().showStatusEditor();
        focus.setField(OverlayField::historyStatus);
        textControl = &text;
    }

    // Needs the editor to be open, since it reaches the draft through the current tool; call
    // editSelected first.
    void typeInEditor(const QString& typed) {
        session->tool()->historyEditorDraft()->setInput(OverlayTextInput::caretAtEnd(typed));
    }

    WorkThread thread;
};

TEST_F(HistoryStepsTest, HistoryListKeys) {
    // Builds the check to run after the key. The pointer can be captured by value because it
    // refers to a string literal, which lives as long as the program.
    const auto selects = [this](const char16_t* expected) {
        return [this, expected] { EXPECT_EQ(selectedText(), QString::fromUtf16(expected)); };
    };
    // Two steps down from the newest of three statuses reaches "First". Clamping means a further
    // step would stay there, where Tab would wrap.
    const auto selectOldest = [this] { session->history().moveSelection(2, Wrapping::clamped); };
    // The third value in a key's braces marks it as held. Repeats still move the selection, but
    // held Return and held Ctrl+Backspace are taken without opening the editor or asking, so
    // leaning on a key has no such effect. Cases without an arrangement start on "Third", so one
    // Down gives "Second" and Shift+Tab wraps round to "First".
    runCases(
        {
            {"Down moves to the older status",
             [] {},
             {Qt::Key_Down},
             true,
             "historyListKeys",
             selects(u"Second")},
            {"j moves down too", [] {}, {Qt::Key_J}, true, "historyListKeys", selects(u"Second")},
            {"held Down stops at the oldest",
             selectOldest,
             {Qt::Key_Down, {}, true},
             true,
             "historyListKeys",
             selects(u"First")},
            {"Up stops at the newest", [] {}, {Qt::Key_K}, true, "historyListKeys", selects(u"Third")},
            {"Tab wraps from the oldest to the newest",
             selectOldest,
             {Qt::Key_Tab},
             true,
             "historyTab",
             selects(u"Third")},
            {"Shift+Tab wraps backwards",
             [] {},
             {Qt::Key_Backtab, shift},
             true,
             "historyTab",
             selects(u"First")},
            {"Return edits the selected status",
             [] {},
             {Qt::Key_Return},
             true,
             "historyListKeys",
             [this] { EXPECT_TRUE(session->isToolOpen(OverlayTool::Kind::historyEditor)); }},
            {"held Return opens no editor",
             [] {},
             {Qt::Key_Return, {}, true},
             true,
             "historyListKeys",
             [this] { EXPECT_FALSE(session->isToolOpen(OverlayTool::Kind::historyEditor)); }},
            {"another letter goes on", [] {}, {Qt::Key_X}, false, "historyListKeys", {}},
            {"Escape closes History",
             [] {},
             {Qt::Key_Escape},
             true,
             "historyBack",
             [this] {
                 // Escape takes away the tool but not the thread, so typing continues in the
                 // thread's status field.
                 EXPECT_FALSE(session->tool());
                 EXPECT_EQ(focus.field(), OverlayField::status);
             }},
            {"Ctrl+Backspace asks to delete the newest status",
             [] {},
             {Qt::Key_Backspace, ctrl},
             true,
             "historyModifiedKeys",
             [this] { EXPECT_EQ(session->confirmation(), OverlayConfirmation::deleteStatus); }},
            {"held Ctrl+Backspace asks nothing",
             [] {},
             {Qt::Key_Backspace, ctrl, true},
             true,
             "historyModifiedKeys",
             [this] { EXPECT_FALSE(session->confirmation()); }},
            {"Shift+Return does nothing",
             [] {},
             {Qt::Key_Return, shift},
             true,
             "historyModifiedKeys",
             [this] { EXPECT_FALSE(session->isToolOpen(OverlayTool::Kind::historyEditor)); }},
            {"Ctrl+N does nothing",
             [] {},
             {Qt::Key_N, ctrl},
             true,
             "historyCommandKeys",
             [this] { EXPECT_FALSE((session->screen() == OverlayScreen::create())); }},
            {"Ctrl+P does nothing",
             [] {},
             {Qt::Key_P, ctrl},
             true,
             "historyCommandKeys",
             [this] { EXPECT_TRUE(session->isShowing(OverlayTool::Panel::history)); }},
            {"Ctrl+Shift+P does nothing", [] {}, {Qt::Key_P, ctrlShift}, true, "historyCommandKeys", {}},
            {"Ctrl+R does nothing",
             [] {},
             {Qt::Key_R, ctrl},
             true,
             "historyCommandKeys",
             [this] { EXPECT_TRUE(session->isShowing(OverlayTool::Panel::history)); }},
            {"Ctrl+A goes on", [] {}, {Qt::Key_A, ctrl}, false, "historyCommandKeys", {}},
            {"Ctrl+K still opens the palette",
             [] {},
             {Qt::Key_K, ctrl},
             true,
             "actionsPalette",
             [this] { EXPECT_EQ(paletteOpenings, 1); }},
        },
        [this] { SetUp(); });
}

TEST_F(HistoryStepsTest, HistoryEditorKeys) {
    // SetUp leaves the newest status selected, so the editor opens on "Third", the one status
    // whose turn may be changed.
    const auto editNewest = [this] { editSelected(); };
    runCases(
        {
            {"Return saves the edited status",
             [this] {
                 editSelected();
                 // The text has to differ from "Third"; an unchanged draft is not saved, as a
                 // later case shows.
                 typeInEditor(u"Third, corrected"_s);
             },
             {Qt::Key_Return},
             true,
             "historySave",
             [this] {
                 // A save reaches the store and steps back to the list, which works without a
                 // focused field.
                 EXPECT_EQ(store->thread(thread.id)->currentStatus(), u"Third, corrected"_s);
                 EXPECT_EQ(session->tool()->kind(), OverlayTool::Kind::history);
                 EXPECT_FALSE(focus.field());
             }},
            {"Ctrl+Return saves too",
             [this] {
                 editSelected();
                 typeInEditor(u"Third, corrected"_s);
             },
             {Qt::Key_Return, ctrl},
             true,
             "historySave",
             [this] { EXPECT_EQ(store->thread(thread.id)->currentStatus(), u"Third, corrected"_s); }},
            {"held Return saves nothing",
             [this] {
                 editSelected();
                 // There is an edit worth saving, so the unchanged "Third" in the store is due to
                 // the key being held.
                 typeInEditor(u"Third, corrected"_s);
             },
             {Qt::Key_Return, {}, true},
             true,
             "historySave",
             [this] { EXPECT_EQ(store->thread(thread.id)->currentStatus(), u"Third"_s); }},
            {"Return with nothing changed keeps the editor and its focus",
             editNewest,
             {Qt::Key_Return},
             true,
             "historySave",
             [this] {
                 // Return is taken although there is nothing to save, so it neither closes the
                 // editor nor adds a line to the text.
                 EXPECT_TRUE(session->isToolOpen(OverlayTool::Kind::historyEditor));
                 EXPECT_EQ(focus.field(), OverlayField::historyStatus);
             }},
            {"Tab switches the newest status's turn",
             editNewest,
             {Qt::Key_Tab},
             true,
             "historyTurn",
             [this] {
                 // The draft starts on the status's own turn, mine, so one Tab gives theirs. The
                 // focus check shows that Tab does not move on to another field.
                 EXPECT_EQ(session->tool()->historyEditorDraft()->turn(), ThreadTurn::theirs);
                 EXPECT_EQ(focus.field(), OverlayField::historyStatus);
             }},
            {"Ctrl+Shift+P toggles restoring the Places",
             editNewest,
             {Qt::Key_P, ctrlShift},
             true,
             "historyPlacesReversion",
             {}},
            {"j is typed", editNewest, {Qt::Key_J}, false, "historyUnhandled", {}},
            {"Shift+Return reaches the text",
             editNewest,
             {Qt::Key_Return, shift},
             false,
             "historyUnhandled",
             {}},
            {"Ctrl+Shift+Return does nothing",
             editNewest,
             {Qt::Key_Return, ctrlShift},
             true,
             "historyCommandKeys",
             {}},
            {"Ctrl+Backspace reaches the text",
             editNewest,
             {Qt::Key_Backspace, ctrl},
             false,
             "historyCommandKeys",
             [this] { EXPECT_FALSE(session->confirmation()); }},
            {"Ctrl+C reaches the text", editNewest, {Qt::Key_C, ctrl}, false, "historyCommandKeys", {}},
            {"Ctrl+V reaches the text", editNewest, {Qt::Key_V, ctrl}, false, "historyCommandKeys", {}},
            {"Ctrl+E does nothing", editNewest, {Qt::Key_E, ctrl}, true, "historyCommandKeys", {}},
            {"Escape with edits asks to discard",
             [this] {
                 editSelected();
                 // Unsaved text turns Escape into a question, while the next case, without it,
                 // goes straight back to the list.
                 typeInEditor(u"Changed"_s);
             },
             {Qt::Key_Escape},
             true,
             "historyBack",
             [this] { EXPECT_EQ(session->confirmation(), OverlayConfirmation::discardHistory); }},
            {"Escape without edits returns to the list",
             editNewest,
             {Qt::Key_Escape},
             true,
             "historyBack",
             [this] {
                 EXPECT_EQ(session->tool()->kind(), OverlayTool::Kind::history);
                 EXPECT_FALSE(focus.field());
             }},
            {"an input method keeps Escape",
             [this] {
                 editSelected();
                 // While text is being composed the key belongs to the input method, which may use
                 // Escape to drop the composition. The router therefore lets it through before its
                 // own Escape step can close the editor.
                 text.composing = true;
             },
             {Qt::Key_Escape},
             false,
             "historyInputMethod",
             [this] { EXPECT_TRUE(session->isToolOpen(OverlayTool::Kind::historyEditor)); }},
            {"an input method keeps Return",
             [this] {
                 editSelected();
                 // An edit is pending, so Return would save it if the composition did not come
                 // first; that gives the unchanged store its meaning.
                 typeInEditor(u"Third, corrected"_s);
                 text.composing = true;
             },
             {Qt::Key_Return},
             false,
             "historyInputMethod",
             [this] { EXPECT_EQ(store->thread(thread.id)->currentStatus(), u"Third"_s); }},
        },
        [this] { SetUp(); });
}

} // namespace
} // namespace vorla::testing

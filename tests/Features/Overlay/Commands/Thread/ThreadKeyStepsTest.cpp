/*
 * Sends keys through the overlay's key router on the thread list, on a thread's screen and on the
 * new-thread screen, and checks the session, the store and the focus afterwards. The tables name
 * the step expected to decide the key and whether it is consumed; a step can decide and still
 * leave the key to the text field. The tests split into thread commands, list selection, Return
 * with its modifiers, and the screen of a thread that has been deleted from the store. Cases save,
 * delete and navigate, so SetUp() is passed along to rebuild the four threads.
 */
#include "Features/Overlay/Commands/OverlayKeyRouterFixture.h"
#include "Features/Overlay/Session/OverlayStatusLine.h"

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

// Three open threads in list order and a resolved one; the list is shown with the first selected.
class ThreadStepsTest : public OverlayKeyRouterTest {
protected:
    // The open threads share the same turn and differ only in age, 300, 200 and 100 seconds, which
    // puts the oldest first: Alpha, Budget, Cleanup. The resolved one is older still but is not
    // listed among them. This runs again between cases and reassigns all four members.
    void SetUp() override {
        first = makeThread(u"Alpha"_s, ThreadTurn::mine, now.addingSeconds(-300));
        second = makeThread(u"Budget"_s, ThreadTurn::mine, now.addingSeconds(-200));
        third = makeThread(u"Cleanup"_s, ThreadTurn::mine, now.addingSeconds(-100));
        done = resolvedThread(makeThread(u"Done"_s, ThreadTurn::mine, now.addingSeconds(-900)), now);
        start({first, second, third, done});
        // Backspace in the empty search would close the overlay before the thread keys see it.
        preferences.setBackspaceClosesOverlay(false);
        // The list cases rely on the search field having the keyboard; a case about the title or
        // status moves on from here.
        focus.setField(OverlayField::search);
        textControl = &text;
    }

    // Goes through the commands, which leave the focus in the status field, so a case about the
    // status needs nothing more. The text control is set again for the key that follows.
    void open(const WorkThread& thread) {
        commands().open(thread.id);
        textControl = &text;
    }

    WorkThread first;
    WorkThread second;
    WorkThread third;
    WorkThread done;
};

// Where a case expects false, the key must go on to the text field, even if the expected step has
// a name such as deleteThread. The third value of a key marks it as held down: a held
// Ctrl+Backspace is consumed but must not raise the confirmation.
TEST_F(ThreadStepsTest, ThreadKeys) {
    runCases(
        {
            {"Tab in the title finishes editing",
             [this] {
                 open(first);
                 // Opening the thread put the focus in the status field, so the title is focused
                 // by hand before its text is changed.
                 focus.setField(OverlayField::title);
                 session->composer().setTitleInput(OverlayTextInput::caretAtEnd(u"Alpha 2"_s));
             },
             {Qt::Key_Tab},
             true,
             "tabInTitleOrStatus",
             [this] {
                 // Leaving the title with Tab saves it: the new title is read from the store and
                 // not from the composer.
                 EXPECT_EQ(store->thread(first.id)->title, u"Alpha 2"_s);
                 EXPECT_EQ(focus.field(), OverlayField::status);
             }},
            {"Shift+Tab in the title does nothing",
             [this] {
                 // The key is consumed without effect. If it went on, the focus could leave the
                 // title backwards.
                 open(first);
                 focus.setField(OverlayField::title);
             },
             {Qt::Key_Backtab, shift},
             true,
             "tabInTitleOrStatus",
             [this] { EXPECT_EQ(focus.field(), OverlayField::title); }},
            {"Shift+Tab in the status does nothing",
             [this] { open(first); },
             {Qt::Key_Backtab, shift},
             true,
             "tabInTitleOrStatus",
             [this] { EXPECT_EQ(session->composer().turn(), ThreadTurn::mine); }},
            {"Tab in the status switches whose turn it is",
             [this] { open(first); },
             {Qt::Key_Tab},
             true,
             "switchTurn",
             [this] { EXPECT_EQ(session->composer().turn(), ThreadTurn::theirs); }},
            {"Tab in the status of a resolved thread goes on",
             [this] { open(done); },
             {Qt::Key_Tab},
             false,
             "unhandled",
             {}},
            {"Ctrl+T focuses the title",
             [this] { open(first); },
             {Qt::Key_T, ctrl},
             true,
             "editTitle",
             [this] { EXPECT_EQ(focus.field(), OverlayField::title); }},
            {"Ctrl+T on the list goes on", [] {}, {Qt::Key_T, ctrl}, false, "moveSelectionWithModifiers", {}},
            {"Ctrl+N on the list starts a new thread",
             [] {},
             {Qt::Key_N, ctrl},
             true,
             "newThread",
             [this] { EXPECT_TRUE((session->screen() == OverlayScreen::create())); }},
            {"Ctrl+N on a thread goes on",
             [this] { open(first); },
             {Qt::Key_N, ctrl},
             false,
             "unhandled",
             {}},
            {"Ctrl+Backspace on the list asks to delete the selected thread",
             [this] { session->list().select(second.id); },
             {Qt::Key_Backspace, ctrl},
             true,
             "deleteThread",
             [this] {
                 // The question is asked on the thread's own screen, so the key first opens the
                 // selected thread. Selecting the second one shows that the selection is followed
                 // and not simply the first row.
                 EXPECT_EQ(session->screen(), OverlayScreen::detail(second.id));
                 EXPECT_EQ(session->confirmation(), OverlayConfirmation::deleteThread);
             }},
            {"held Ctrl+Backspace asks once",
             [] {},
             {Qt::Key_Backspace, ctrl, true},
             true,
             "deleteThread",
             [this] { EXPECT_FALSE(session->confirmation()); }},
            {"Ctrl+Backspace with a search goes to the search field",
             [this] { session->list().setSearchInput(OverlayTextInput::caretAtEnd(u"bud"_s)); },
             {Qt::Key_Backspace, ctrl},
             false,
             "deleteThread",
             [this] { EXPECT_FALSE(session->confirmation()); }},
            {"Ctrl+Backspace with status text edits the text",
             [this] {
                 // With unsaved words in the field, Ctrl+Backspace belongs to text editing. Only
                 // an empty status turns it into a request to delete, as the next case shows.
                 open(first);
                 session->composer().setStatusInput(OverlayTextInput::caretAtEnd(u"half"_s));
             },
             {Qt::Key_Backspace, ctrl},
             false,
             "deleteThread",
             [this] { EXPECT_FALSE(session->confirmation()); }},
            {"Ctrl+Backspace in an empty status asks to delete",
             [this] { open(first); },
             {Qt::Key_Backspace, ctrl},
             true,
             "deleteThread",
             [this] { EXPECT_EQ(session->confirmation(), OverlayConfirmation::deleteThread); }},
            {"Ctrl+R on a resolved thread does nothing",
             [this] { open(done); },
             {Qt::Key_R, ctrl},
             true,
             "reminderOrSnooze",
             [this] { EXPECT_FALSE(session->tool()); }},
            {"Ctrl+R on the list opens the selected thread's reminder",
             [] {},
             {Qt::Key_R, ctrl},
             true,
             "reminderOrSnooze",
             [this] {
                 // From the list the key has two effects in order: it opens the selected thread,
                 // then the tool on it. A resolved thread or the new-thread screen gets no tool,
                 // though the key is still consumed there.
                 EXPECT_EQ(session->screen(), OverlayScreen::detail(first.id));
                 EXPECT_EQ(session->tool()->kind(), OverlayTool::Kind::reminder);
             }},
            {"Ctrl+S on a thread opens its snooze",
             [this] { open(second); },
             {Qt::Key_S, ctrl},
             true,
             "reminderOrSnooze",
             [this] { EXPECT_EQ(session->tool()->kind(), OverlayTool::Kind::snooze); }},
            {"Ctrl+S on the new-thread screen has no thread",
             [this] { commands().create(); },
             {Qt::Key_S, ctrl},
             true,
             "reminderOrSnooze",
             [this] { EXPECT_FALSE(session->tool()); }},
        },
        [this] { SetUp(); });
}

// Tab and Shift+Tab go round at the ends of the list, while Up and Down stop there. The cases
// therefore start at the first or the last thread, where the two behaviours differ.
TEST_F(ThreadStepsTest, ListSelectionKeys) {
    // Captures the thread by reference, which works because the arguments are fixture members that
    // outlive the closure. It also matters for the result: SetUp() reassigns those members between
    // cases, and a copy taken here would still be the thread from before the reset.
    const auto selected = [this](const WorkThread& thread) {
        return [this, &thread] { EXPECT_EQ(session->list().selectedID(), thread.id); };
    };
    // The third thread is the last one in the list, since the resolved one is not shown there.
    // From here Tab gives the first thread and Down stays on the third.
    const auto selectLast = [this] { session->list().select(third.id); };
    runCases(
        {
            {"Tab past the last thread wraps",
             selectLast,
             {Qt::Key_Tab},
             true,
             "moveSelection",
             selected(first)},
            {"Down stops at the last", selectLast, {Qt::Key_Down}, true, "moveSelection", selected(third)},
            {"Shift+Tab wraps backwards",
             [] {},
             {Qt::Key_Backtab, shift},
             true,
             "moveSelectionWithModifiers",
             selected(third)},
            {"Up stops at the first", [] {}, {Qt::Key_Up}, true, "moveSelection", selected(first)},
            {"Ctrl+J moves down",
             [] {},
             {Qt::Key_J, ctrl},
             true,
             "moveSelectionWithModifiers",
             selected(second)},
            {"Ctrl+Shift+C copies the update",
             [] {},
             {Qt::Key_C, ctrlShift},
             true,
             "copyUpdate",
             [this] { EXPECT_TRUE(pasteboard.contents); }},
        },
        [this] { SetUp(); });
}

// Return means something different on the list, in the title, in the status and on a resolved
// thread, and its modifiers add saving, resolving and creating. A case that expects no effect
// mostly still expects the key to be consumed, so that it does not end up as a line break in a
// field.
TEST_F(ThreadStepsTest, ReturnKeys) {
    runCases(
        {
            {"Return on the list opens the selected thread",
             [] {},
             {Qt::Key_Return},
             true,
             "return",
             [this] { EXPECT_EQ(session->screen(), OverlayScreen::detail(first.id)); }},
            {"Return with words and no selection starts a thread",
             [this] {
                 session->list().setSearchInput(OverlayTextInput::caretAtEnd(u"Plan offsite"_s));
                 // The selection is cleared after the search text is set, so that nothing is
                 // selected when Return arrives. With a selection the key would open that thread.
                 session->list().select(std::nullopt);
             },
             {Qt::Key_Return},
             true,
             "return",
             [this] {
                 EXPECT_TRUE((session->screen() == OverlayScreen::create()));
                 // The words searched for become the title of the new thread, so they need not be
                 // typed twice.
                 EXPECT_EQ(session->composer().titleInput().text, u"Plan offsite"_s);
             }},
            {"Return on the resolved list without a selection does nothing",
             [this] {
                 // The words alone would start a thread, as in the case before; it is the resolved
                 // list that rules this out.
                 session->list().toggleResolvedThreads();
                 session->list().setSearchInput(OverlayTextInput::caretAtEnd(u"zzz"_s));
                 session->list().select(std::nullopt);
             },
             {Qt::Key_Return},
             true,
             "return",
             [this] { EXPECT_FALSE((session->screen() == OverlayScreen::create())); }},
            {"Return with only hashtags searched does nothing",
             [this] {
                 // A hashtag filters by tag and leaves no words for a title, so there is nothing
                 // to start a thread with.
                 session->list().setSearchInput(OverlayTextInput::caretAtEnd(u"#web "_s));
                 session->list().select(std::nullopt);
             },
             {Qt::Key_Return},
             true,
             "return",
             [this] { EXPECT_FALSE((session->screen() == OverlayScreen::create())); }},
            {"Return on a thread saves the status",
             [this] {
                 // Return saves only what the composer holds, so the status is put there first and
                 // then looked for in the store.
                 open(first);
                 session->composer().setStatusInput(OverlayTextInput::caretAtEnd(u"Shipped"_s));
             },
             {Qt::Key_Return},
             true,
             "return",
             [this] { EXPECT_EQ(store->thread(first.id)->currentStatus(), u"Shipped"_s); }},
            {"held Return saves nothing",
             [this] {
                 // Same preparation as the case before, but the key is a repeat. The status in the
                 // store must remain the one the thread was made with.
                 open(first);
                 session->composer().setStatusInput(OverlayTextInput::caretAtEnd(u"Shipped"_s));
             },
             {Qt::Key_Return, {}, true},
             true,
             "return",
             [this] { EXPECT_EQ(store->thread(first.id)->currentStatus(), u"Status of Alpha"_s); }},
            {"Return on a resolved thread is swallowed",
             [this] { open(done); },
             {Qt::Key_Return},
             true,
             "return",
             {}},
            {"Return in the title finishes editing",
             [this] {
                 // In the title Return ends editing and moves on to the status field, just as Tab
                 // does.
                 open(first);
                 focus.setField(OverlayField::title);
             },
             {Qt::Key_Return},
             true,
             "return",
             [this] { EXPECT_EQ(focus.field(), OverlayField::status); }},
            {"Ctrl+Return saves",
             [this] {
                 open(first);
                 session->composer().setStatusInput(OverlayTextInput::caretAtEnd(u"Shipped"_s));
             },
             {Qt::Key_Return, ctrl},
             true,
             "save",
             [this] { EXPECT_EQ(store->thread(first.id)->currentStatus(), u"Shipped"_s); }},
            {"Ctrl+Shift+Return on a thread resolves it",
             [this] { open(first); },
             {Qt::Key_Return, ctrlShift},
             true,
             "resolveOrCreate",
             [this] { EXPECT_TRUE(store->thread(first.id)->isResolved()); }},
            {"Ctrl+Shift+Return on a new thread saves it and hides the overlay",
             [this] {
                 // Title and status are filled in after create(), which opens the empty new-thread
                 // screen they belong to.
                 commands().create();
                 session->composer().setTitleInput(OverlayTextInput::caretAtEnd(u"Fresh"_s));
                 session->composer().setStatusInput(OverlayTextInput::caretAtEnd(u"Started"_s));
             },
             {Qt::Key_Return, ctrlShift},
             true,
             "resolveOrCreate",
             [this] {
                 // Four threads from SetUp() and the new one make five. The overlay is dismissed
                 // exactly once, with false as the recorded value.
                 EXPECT_EQ(store->threads().size(), 5);
                 EXPECT_EQ(dismissals, QList<bool>{false});
             }},
            {"Ctrl+Shift+Return on a thread deleted meanwhile creates nothing",
             [this] {
                 // The text is entered while the thread still exists and the thread is deleted
                 // afterwards, so the composer holds words whose thread is gone when the key
                 // arrives.
                 open(first);
                 session->composer().setStatusInput(OverlayTextInput::caretAtEnd(u"Late words"_s));
                 deleteFromStore(first.id);
             },
             {Qt::Key_Return, ctrlShift},
             true,
             "goneThread",
             [this] {
                 // Four threads less the deleted one leave three; a fourth would mean that the
                 // words had been saved as a new thread. The overlay also stays open, so the
                 // message can be read.
                 EXPECT_EQ(store->threads().size(), 3);
                 EXPECT_TRUE(dismissals.isEmpty());
             }},
            {"Shift+Return reaches the status text",
             [this] { open(first); },
             {Qt::Key_Return, shift},
             false,
             "unhandled",
             {}},
        },
        [this] { SetUp(); });
}

// On the screen of a thread deleted meanwhile, every key that would act on the thread says that it is gone,
// on the error line and with the error sound, once for a held key; Escape still leads back to the list,
// undo brings the thread back, and the palette opens.
TEST_F(ThreadStepsTest, KeysOnTheScreenOfAThreadThatIsGoneSaySoOrLeadAway) {
    // Leaves the session on the deleted thread's screen. The sounds are cleared last, so that
    // those found later come from the key alone.
    const auto gone = [this] {
        open(first);
        deleteFromStore(first.id);
        sounds.clear();
    };
    // Comparing the whole list of sounds catches a second one as well as a missing one. The
    // screen, tool and focus checks make sure that the key did nothing besides reporting, such as
    // opening a tool on a thread that is gone.
    const auto saysGone = [this] {
        EXPECT_EQ(session->error(), u"The thread no longer exists."_s);
        EXPECT_EQ(sounds, QList<SoundCue>{SoundCue::error});
        EXPECT_EQ(session->screen(), OverlayScreen::detail(first.id));
        EXPECT_FALSE(session->tool());
        EXPECT_NE(focus.field(), OverlayField::title);
    };
    // Held in a variable initialised from the braces, because the elements live as long as this
    // variable. The closures refer to locals of this test, so the cases must be run before it
    // returns.
    std::initializer_list<RouterCase> cases{
        {"Return", gone, {Qt::Key_Return}, true, "goneThread", saysGone},
        {"Ctrl+Return", gone, {Qt::Key_Return, ctrl}, true, "goneThread", saysGone},
        {"Ctrl+T", gone, {Qt::Key_T, ctrl}, true, "goneThread", saysGone},
        {"Shift+Ctrl+T", gone, {Qt::Key_T, ctrlShift}, true, "goneThread", saysGone},
        {"Ctrl+H", gone, {Qt::Key_H, ctrl}, true, "goneThread", saysGone},
        {"Ctrl+P", gone, {Qt::Key_P, ctrl}, true, "goneThread", saysGone},
        {"Ctrl+R", gone, {Qt::Key_R, ctrl}, true, "goneThread", saysGone},
        {"Ctrl+S", gone, {Qt::Key_S, ctrl}, true, "goneThread", saysGone},
        {"Shift+Ctrl+U", gone, {Qt::Key_U, ctrlShift}, true, "goneThread", saysGone},
        {"Ctrl+Backspace", gone, {Qt::Key_Backspace, ctrl}, true, "goneThread", saysGone},
        {"a held Return says it once",
         [&] {
             // The error is removed after the deletion, so an empty error line afterwards proves
             // that the repeated key did not set it again. A first press would have set both the
             // message and the sound.
             gone();
             session->status().setError(std::nullopt);
         },
         {Qt::Key_Return, {}, true},
         true,
         "goneThread",
         [this] {
             EXPECT_FALSE(session->error());
             EXPECT_TRUE(sounds.isEmpty());
         }},
        {"Escape goes back to the list",
         gone,
         {Qt::Key_Escape},
         true,
         "back",
         [this] {
             // Going back also takes the message away, since it concerns only the screen being
             // left.
             EXPECT_EQ(session->screen(), OverlayScreen::list());
             EXPECT_FALSE(session->error());
         }},
        {"Ctrl+Z brings the thread back",
         gone,
         {Qt::Key_Z, ctrl},
         true,
         "undoRedo",
         [this] { EXPECT_TRUE(session->thread()); }},
        {"Ctrl+K opens the palette",
         gone,
         {Qt::Key_K, ctrl},
         true,
         "actionsPalette",
         [this] { EXPECT_EQ(paletteOpenings, 1); }},
    };
    runCases(cases, [this] { SetUp(); });
}

} // namespace
} // namespace vorla::testing

/*
 * Presses single keys against the overlay's key router and checks three things: whether the key is
 * taken, which named step decides it, and what state is left behind. Both tests are tables handed
 * to runCases, where a row holds a setup, a key with modifiers, the expected taken flag, the step
 * name and an optional check. The last argument puts the fixture back to a known start for the
 * rows, so one row's focus, clipboard or drafts do not reach the next. The first table covers
 * gates and command keys; the second covers which layer an undo or redo key reaches.
 */
#include "Features/Overlay/Session/Flows/ComposerFlows.h"
#include "Features/Overlay/Session/Flows/NavigationFlows.h"
#include "Features/Overlay/Session/Flows/PlacesFlows.h"
#include "Features/Overlay/Session/Flows/UndoFlows.h"
#include "Features/Threads/ThreadLink.h"
#include "OverlayKeyRouterFixture.h"

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

// Adds one shared setup step to the fixture, which supplies the threads first, second and done,
// and the recording members that the checks read, such as paletteOpenings, pasteboard and focus.
class GateStepsTest : public TwoOpenThreadsAndAResolvedOne<OverlayKeyRouterTest> {
protected:
    // Opens the first thread and makes text the current text control, so that a row can then set
    // text.selected, text.composing or text.undoSteps and have the router see it. Rows that need
    // another screen do their own opening instead.
    void openFirst() {
        commands().open(first.id);
        textControl = &text;
    }
};

// The step name matters as much as the taken flag: a false result under "copyThreadLink" means
// that step looked at the key and left it to the field, while "unhandled" means no step claimed
// it. Passing SetUp as the reset gives the rows a fresh session with nothing open.
TEST_F(GateStepsTest, GatesAndCommandKeys) {
    runCases(
        {
            {"a pending question leaves every key to its buttons",
             [this] { session->setConfirmation(OverlayConfirmation::deleteThread); },
             {Qt::Key_K, ctrl},
             false,
             "questionPending",
             [this] { EXPECT_EQ(paletteOpenings, 0); }},
            {"the shown palette takes its own keys",
             [this] {
                 // The flag and the palette pointer are set together to put the palette on screen.
                 // Escape must then reach the palette's own close and leave dismissals empty, so
                 // one press does not close the overlay as well.
                 actionsPresented = true;
                 shownPalette = &palette;
             },
             {Qt::Key_Escape},
             true,
             "paletteEscape",
             [this] {
                 EXPECT_EQ(palette.done, QStringList{u"close"_s});
                 EXPECT_TRUE(dismissals.isEmpty());
             }},
            {"Ctrl+K opens the palette on the list",
             [] {},
             {Qt::Key_K, ctrl},
             true,
             "actionsPalette",
             [this] { EXPECT_EQ(paletteOpenings, 1); }},
            {"Ctrl+K opens the palette on a thread",
             [this] { openFirst(); },
             {Qt::Key_K, ctrl},
             true,
             "actionsPalette",
             [this] { EXPECT_EQ(paletteOpenings, 1); }},
            {"the tag tool keeps Ctrl+K for its own rows",
             [this] {
                 // A thread is opened first because the picker works on the open thread. The key
                 // still opens a palette, but the context "Tags" in the request shows that it is
                 // the picker's own, not the general actions one.
                 openFirst();
                 commands().tags().showPicker();
             },
             {Qt::Key_K, ctrl},
             true,
             "tagPickerActions",
             [this] { EXPECT_EQ(paletteRequest.context, u"Tags"_s); }},
            {"the reminder editor keeps Escape",
             [this] {
                 // Escape is spent on closing the editor, so the check looks for no tool at all.
                 openFirst();
                 commands().dateEditor().showReminder();
             },
             {Qt::Key_Escape},
             true,
             "dateEditorEscape",
             [this] { EXPECT_FALSE(session->tool()); }},
            {"the reminder editor leaves the undo key to its field",
             [this] {
                 openFirst();
                 commands().dateEditor().showReminder();
                 // There is a step to undo, yet the router must not perform it: it returns false
                 // so the field receives the key itself, and text.undos stays 0 because the router
                 // never called the control.
                 text.undoSteps = 1;
             },
             {Qt::Key_Z, ctrl},
             false,
             "dateEditorCommandKeys",
             [this] { EXPECT_EQ(text.undos, 0); }},
            {"Ctrl+Shift+R shows the resolved list",
             [] {},
             {Qt::Key_R, ctrlShift},
             true,
             "resolvedList",
             [this] {
                 EXPECT_TRUE(session->list().query().showingResolved());
                 // Switching lists also moves focus to the search field, so typing filters the
                 // list just shown.
                 EXPECT_EQ(focus.field(), OverlayField::search);
             }},
            {"Ctrl+Shift+R on a thread is left alone",
             [this] { openFirst(); },
             {Qt::Key_R, ctrlShift},
             false,
             "unhandled",
             [this] { EXPECT_FALSE(session->list().query().showingResolved()); }},
            {"Ctrl+Shift+S shows the snoozed list",
             [] {},
             {Qt::Key_S, ctrlShift},
             true,
             "snoozedList",
             [this] { EXPECT_TRUE(session->list().query().showingSnoozed()); }},
            {"Ctrl+, opens Settings", [] {}, {Qt::Key_Comma, ctrl}, true, "settings", {}},
            {"Ctrl+Shift+U shows the accumulated updates",
             [this] {
                 openFirst();
                 // Writing a further status gives the history an update to unfold before the key
                 // is pressed.
                 writeStatus(u"One more thing"_s);
             },
             {Qt::Key_U, ctrlShift},
             true,
             "accumulatedUpdates",
             [this] {
                 EXPECT_TRUE(session->history().updatesExpanded());
                 EXPECT_EQ(focus.field(), OverlayField::status);
             }},
            {"Ctrl+Shift+U on a resolved thread is left alone",
             [this] { commands().open(done.id); },
             {Qt::Key_U, ctrlShift},
             false,
             "unhandled",
             [this] { EXPECT_FALSE(session->history().updatesExpanded()); }},
            {"Ctrl+H from the list opens the selected thread's History",
             [this] { session->list().select(second.id); },
             {Qt::Key_H, ctrl},
             true,
             "historyTool",
             [this] {
                 // The list has no open thread, so the step works from the selection: it has to
                 // open second and then show History on it, and both halves are checked.
                 EXPECT_EQ(session->screen(), OverlayScreen::detail(second.id));
                 EXPECT_TRUE(session->isShowing(OverlayTool::Panel::history));
             }},
            {"Ctrl+H on the new-thread screen does nothing",
             [this] { commands().create(); },
             {Qt::Key_H, ctrl},
             true,
             "historyTool",
             [this] { EXPECT_FALSE(session->tool()); }},
            {"Ctrl+H in the Places tool does nothing",
             [this] {
                 openFirst();
                 // With Places already showing, the key is taken but must not swap the tool for
                 // History, which is why the row expects true and an unchanged panel.
                 commands().places().showPlaces();
             },
             {Qt::Key_H, ctrl},
             true,
             "historyTool",
             [this] { EXPECT_TRUE(session->isShowing(OverlayTool::Panel::places)); }},
            {"Ctrl+C with selected text is the text's",
             [this] {
                 openFirst();
                 // A selection makes the field the owner of copy. The router returns false and
                 // writes nothing, so pasteboard.contents stays unset.
                 text.selected = true;
             },
             {Qt::Key_C, ctrl},
             false,
             "copyThreadLink",
             [this] { EXPECT_FALSE(pasteboard.contents); }},
            {"Ctrl+C without a selection copies the thread's link",
             [this] { openFirst(); },
             {Qt::Key_C, ctrl},
             true,
             "copyThreadLink",
             [this] { EXPECT_EQ(pasteboard.contents, ThreadLink::text(first.id)); }},
            {"Ctrl+C while an input method composes",
             [this] {
                 openFirst();
                 // Nothing is selected here, so without the composing test this row would copy the
                 // thread's link, as the row above does.
                 text.composing = true;
             },
             {Qt::Key_C, ctrl},
             false,
             "copyThreadLink",
             [this] { EXPECT_FALSE(pasteboard.contents); }},
            {"Ctrl+C on the new-thread screen has no thread to copy",
             [this] { commands().create(); },
             {Qt::Key_C, ctrl},
             false,
             "copyThreadLink",
             {}},
            {"Ctrl+V on the list goes to the search field",
             [this] { pasteboard.contents = u"hello"_s; },
             {Qt::Key_V, ctrl},
             false,
             "moveSelectionWithModifiers",
             {}},
            {"Ctrl+V of a thread link adds it as a Place",
             [this] {
                 openFirst();
                 // The clipboard holds the link text of another thread, and the new draft Place
                 // must point at that thread's id rather than just keep the text.
                 pasteboard.contents = ThreadLink::text(second.id);
             },
             {Qt::Key_V, ctrl},
             true,
             "pasteThreadLink",
             [this] { EXPECT_EQ(session->places().draftPlaces().last().targetThreadID, second.id); }},
            {"Ctrl+V of plain text goes to the focused field",
             [this] {
                 openFirst();
                 // The first thread already has one Place, so a count of 1 means that nothing was
                 // added.
                 pasteboard.contents = u"plain words"_s;
             },
             {Qt::Key_V, ctrl},
             false,
             "unhandled",
             [this] { EXPECT_EQ(session->places().draftPlaces().size(), 1); }},
            {"Ctrl+V in the Places tool is always taken",
             [this] {
                 openFirst();
                 commands().places().showPlaces();
                 // A blank clipboard yields no Place, so the count stays at 1, but the key is
                 // still taken. Outside this tool, text that is no link is left to the field.
                 pasteboard.contents = u" "_s;
             },
             {Qt::Key_V, ctrl},
             true,
             "pastePlaces",
             [this] { EXPECT_EQ(session->places().draftPlaces().size(), 1); }},
            {"Ctrl+V of a link in the Places tool focuses the new Place",
             [this] {
                 openFirst();
                 commands().places().showPlaces();
                 pasteboard.contents = u"https://example.com/new"_s;
             },
             {Qt::Key_V, ctrl},
             true,
             "pastePlaces",
             [this] {
                 // One existing Place plus the pasted link makes 2. ASSERT stops the check here
                 // when the count is wrong, so last() is not read from an unexpected list.
                 ASSERT_EQ(session->places().draftPlaces().size(), 2);
                 EXPECT_EQ(focus.field(), OverlayField::placeRow(session->places().draftPlaces().last().id));
             }},
            {"Escape in the title puts the saved title back",
             [this] {
                 openFirst();
                 focus.setField(OverlayField::title);
                 // The draft "Alp" differs from the saved "Alpha", so putting the saved title back
                 // is visible. Focus then moves on to the status field.
                 session->composer().setTitleInput(OverlayTextInput::caretAtEnd(u"Alp"_s));
             },
             {Qt::Key_Escape},
             true,
             "cancelTitleEditing",
             [this] {
                 EXPECT_EQ(session->composer().titleInput().text, u"Alpha"_s);
                 EXPECT_EQ(focus.field(), OverlayField::status);
             }},
            {"Escape in the title while an input method composes",
             [this] {
                 openFirst();
                 focus.setField(OverlayField::title);
                 session->composer().setTitleInput(OverlayTextInput::caretAtEnd(u"Alp"_s));
                 // Escape belongs to the input method while it composes, so the draft "Alp" must
                 // survive and the key must be passed on.
                 text.composing = true;
             },
             {Qt::Key_Escape},
             false,
             "cancelTitleEditing",
             [this] { EXPECT_EQ(session->composer().titleInput().text, u"Alp"_s); }},
            {"Ctrl+Alt+K is not the palette",
             [] {},
             {Qt::Key_K, ctrl | Qt::AltModifier},
             false,
             "unhandled",
             [this] { EXPECT_EQ(paletteOpenings, 0); }},
        },
        [this] { SetUp(); });
}

// The rows fix an order of precedence. Composing blocks everything; a pending draft step such as a
// removed Place comes before the text's own undo; the text's undo comes before the saved change;
// and unsaved input or an editor field keeps the saved change out of reach. The key is taken in
// every row, even when nothing happens, so a stray undo is not passed on.
TEST_F(GateStepsTest, UndoGoesToTheTextFirstThenTheDraftThenTheSavedChanges) {
    // Each case starts with one saved change on the second thread: a status written from the composer.
    const auto saveStatus = [this] {
        // This lambda replaces SetUp as the reset, so it has to call SetUp itself before building
        // the saved change.
        SetUp();
        commands().open(second.id);
        session->composer().setStatusInput(OverlayTextInput::caretAtEnd(u"Numbers sent"_s));
        // A failed ASSERT inside a lambda returns from the lambda only; the row would still go on,
        // without its saved change.
        ASSERT_TRUE(session->composerFlows().saveStatus(now));
        // Going back to the list and focusing search gives the rows a neutral start: no thread
        // open and no draft in the way. Rows that need a thread open one themselves.
        session->navigationFlows().goBack();
        focus.setField(OverlayField::search);
    };
    // Used where the key must not reach the saved change. In the last row it means something else:
    // the setup has already undone the change, so finding "Numbers sent" proves that redo brought
    // it back.
    const auto savedChangeKept = [this] {
        EXPECT_EQ(store->thread(second.id)->currentStatus(), u"Numbers sent"_s);
    };
    // "Status of Budget" is the status second had before the reset wrote over it.
    const auto savedChangeUndone = [this] {
        EXPECT_EQ(store->thread(second.id)->currentStatus(), u"Status of Budget"_s);
    };
    runCases(
        {
            {"the field's own undo comes first",
             [this] {
                 textControl = &text;
                 text.undoSteps = 1;
             },
             {Qt::Key_Z, ctrl},
             true,
             "undoRedo",
             [&] {
                 // One press performs one step: the field's undo runs once and the saved change
                 // stays for a later press.
                 EXPECT_EQ(text.undos, 1);
                 savedChangeKept();
             }},
            {"nothing while an input method composes",
             [this] {
                 textControl = &text;
                 text.undoSteps = 1;
                 // The field does have a step to undo, so only the composing state can explain why
                 // text.undos stays 0.
                 text.composing = true;
             },
             {Qt::Key_Z, ctrl},
             true,
             "undoRedo",
             [&] {
                 EXPECT_EQ(text.undos, 0);
                 savedChangeKept();
             }},
            {"an empty search with nothing to undo undoes the saved change",
             [this] { textControl = &text; },
             {Qt::Key_Z, ctrl},
             true,
             "undoRedo",
             savedChangeUndone},
            {"no text control undoes the saved change",
             [this] { focus.setField(std::nullopt); },
             {Qt::Key_Z, ctrl},
             true,
             "undoRedo",
             savedChangeUndone},
            {"a kept search with nothing of the field's own to undo undoes the saved change",
             [this] {
                 textControl = &text;
                 // Text in the search field does not count as a draft. With text.undoSteps at 0,
                 // the key passes through to the saved change even though "bud" is there.
                 session->list().setSearchInput(OverlayTextInput::caretAtEnd(u"bud"_s));
             },
             {Qt::Key_Z, ctrl},
             true,
             "undoRedo",
             savedChangeUndone},
            {"a field whose typing is all undone passes undo on to the saved change",
             [this] {
                 textControl = &text;
                 // A redo step with no undo step is the state of a field whose typing has all been
                 // taken back. Undo must move on to the saved change without touching that redo
                 // step.
                 text.redoSteps = 1;
             },
             {Qt::Key_Z, ctrl},
             true,
             "undoRedo",
             [&] {
                 EXPECT_EQ(text.redos, 0);
                 savedChangeUndone();
             }},
            {"redo that the field cannot do does nothing",
             [this] {
                 textControl = &text;
                 // Only undo is available, so redo finds nothing in the field. The sum of both
                 // counters being 0 also rules out the router calling undo by mistake.
                 text.undoSteps = 1;
             },
             {Qt::Key_Z, ctrlShift},
             true,
             "undoRedo",
             [&] {
                 EXPECT_EQ(text.undos + text.redos, 0);
                 savedChangeKept();
             }},
            {"the new-thread screen never undoes a saved change",
             [this] {
                 commands().create();
                 focus.setField(OverlayField::title);
                 textControl = &text;
             },
             {Qt::Key_Z, ctrl},
             true,
             "undoRedo",
             savedChangeKept},
            {"an edited title never undoes a saved change",
             [this] {
                 commands().open(first.id);
                 focus.setField(OverlayField::title);
                 // "Alpha!" differs from the saved "Alpha", and that unsaved edit is what blocks
                 // the saved change; the row after this one leaves the title alone and gets the
                 // opposite result.
                 session->composer().setTitleInput(OverlayTextInput::caretAtEnd(u"Alpha!"_s));
                 textControl = &text;
             },
             {Qt::Key_Z, ctrl},
             true,
             "undoRedo",
             savedChangeKept},
            {"an unedited title undoes the saved change",
             [this] {
                 // The open thread is first, while the saved change is on second: undoing a saved
                 // change does not depend on which thread is open.
                 commands().open(first.id);
                 focus.setField(OverlayField::title);
                 textControl = &text;
             },
             {Qt::Key_Z, ctrl},
             true,
             "undoRedo",
             savedChangeUndone},
            {"the Place editor's field with nothing to undo does nothing",
             [this] {
                 commands().open(first.id);
                 session->placesFlows().showPlaceEditor(std::nullopt);
                 // Focus in the editor's field is enough to stop the key there, although
                 // text.undoSteps is 0 and no draft has been typed.
                 focus.setField(OverlayField::placeValue);
                 textControl = &text;
             },
             {Qt::Key_Z, ctrl},
             true,
             "undoRedo",
             savedChangeKept},
            {"the composer's draft step goes before the text's undo",
             [this] {
                 commands().open(first.id);
                 // Removing the Place only marks it in the draft, which gives the composer a step
                 // of its own. The text has a step too, so the row shows which goes first: the
                 // Place comes back and text.undos stays 0.
                 session->placesFlows().removePlace(place.id);
                 focus.setField(OverlayField::status);
                 textControl = &text;
                 text.undoSteps = 1;
             },
             {Qt::Key_Z, ctrl},
             true,
             "undoRedo",
             [&] {
                 EXPECT_FALSE(session->places().isPlaceRemoved(place.id));
                 EXPECT_EQ(text.undos, 0);
                 savedChangeKept();
             }},
            {"a status draft never undoes a saved change",
             [this] {
                 commands().open(first.id);
                 // The typed status is set on the composer while text.undoSteps stays 0, so the
                 // draft itself, not the field's undo, has to hold the key back.
                 session->composer().setStatusInput(OverlayTextInput::caretAtEnd(u"typed"_s));
                 textControl = &text;
             },
             {Qt::Key_Z, ctrl},
             true,
             "undoRedo",
             savedChangeKept},
            {"redo after undo",
             [this] { session->undoFlows().step(UndoDirection::undo); },
             {Qt::Key_Z, ctrlShift},
             true,
             "undoRedo",
             savedChangeKept},
        },
        saveStatus);
}

} // namespace
} // namespace vorla::testing

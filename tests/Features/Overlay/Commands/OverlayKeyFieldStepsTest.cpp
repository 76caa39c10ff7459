/*
 * Presses keys through the overlay's key router and checks which step decides each one, whether
 * the key is consumed and what state it leaves. The tests cover the text fields with tag
 * completion, Escape in the title, the Place editor, and the Places list. Most presses are rows of
 * a table handed to runCases() together with a callback that runs SetUp() again, so a row prepares
 * only what differs from the shared starting state. That state is the list of open threads with
 * the search focused and an empty text control.
 */
#include "Features/Overlay/Session/Flows/PlacesFlows.h"
#include "Features/Overlay/Session/Flows/TagFlows.h"
#include "OverlayKeyRouterFixture.h"

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

// Three open threads tagged #web and #api, the first with a web link and a note among its Places.
class FieldStepsTest : public OverlayKeyRouterTest {
protected:
    // Runs again for further cases within one test, not just once per test, so it has to put back
    // whatever a case may have changed, including the preference and the focus.
    void SetUp() override {
        // The tags come first because the threads refer to them by id.
        web = WorkTag{QUuid::createUuid(), u"web"_s};
        api = WorkTag{QUuid::createUuid(), u"api"_s};
        link = makePlace(u"Spec"_s, u"https://example.com/spec"_s);
        note = makePlace(u"Room"_s, u"Building 4"_s);
        // The cases for an empty search expect this thread to head the list, so the times and the
        // order of the three matter. The third thread has no tag.
        first = makeThread(u"Alpha"_s, ThreadTurn::mine, now.addingSeconds(-300), {link, note}, {web.id});
        second = makeThread(u"Budget"_s, ThreadTurn::mine, now.addingSeconds(-200), {}, {api.id});
        third = makeThread(u"Cleanup"_s, ThreadTurn::mine, now.addingSeconds(-100));
        start({first, second, third}, {web, api});
        // Closing by Backspace is the starting state here; the cases for the other behaviour
        // switch it off themselves.
        preferences.setBackspaceClosesOverlay(true);
        focus.setField(OverlayField::search);
        textControl = &text;
    }

    // Leaves the status as the field in use, which the Backspace cases that follow it depend on.
    void openFirst() {
        commands().open(first.id);
        textControl = &text;
    }

    void openPlaces() {
        openFirst();
        commands().places().showPlaces();
        // A Places row is no text field, so there is no text control here. This has to follow
        // openFirst(), which sets one. The cases then expect the first row, the link, to hold the
        // focus.
        textControl = nullptr;
    }

    // With no Place given, the editor opens on a new one. The text control keeps its own content:
    // the value of the edited Place is not copied into it, so it counts as an empty field until a
    // case fills it.
    void editPlace(const std::optional<ThreadReference>& place, OverlayField::Kind field) {
        openFirst();
        commands().places().showPlaces();
        session->placesFlows().showPlaceEditor(place);
        // Set last, so that the wanted field holds the focus whichever one opening the editor
        // chose.
        focus.setField(field);
    }

    // The tags, Places and threads are made anew by each SetUp(), with fresh ids for the tags. The
    // table callbacks therefore reach them through this when they run, rather than copying ids
    // while the table is built.
    WorkTag web;
    WorkTag api;
    ThreadReference link;
    ThreadReference note;
    WorkThread first;
    WorkThread second;
    WorkThread third;
};

TEST_F(FieldStepsTest, BackspaceAndTagCompletionInTheTextFields) {
    // Each row names the case, prepares it, gives the key with its modifiers and repeat flag, and
    // then states whether the key is consumed, which step decides and what must hold afterwards. A
    // step can decide and still not consume the key: it then stops the search through the steps
    // and lets the control have the key.
    runCases(
        {
            {"Ctrl+Shift+T opens the tags of a thread",
             [this] { openFirst(); },
             {Qt::Key_T, ctrlShift},
             true,
             "tagPicker",
             [this] { EXPECT_TRUE(session->isToolOpen(OverlayTool::Kind::tags)); }},
            {"an input method keeps Escape",
             [this] {
                 openFirst();
                 // While text is being composed, Escape belongs to the input method, so the router
                 // leaves it alone and the thread stays open.
                 text.composing = true;
             },
             {Qt::Key_Escape},
             false,
             "inputMethod",
             [this] { EXPECT_EQ(session->screen(), OverlayScreen::detail(first.id)); }},
            {"Backspace in the empty status leaves the thread",
             [this] { openFirst(); },
             {Qt::Key_Backspace},
             true,
             "leaveEmptyStatus",
             [this] { EXPECT_EQ(session->screen().kind(), OverlayScreen::Kind::list); }},
            {"held Backspace never leaves the thread",
             [this] { openFirst(); },
             {Qt::Key_Backspace, {}, true},
             true,
             "leaveEmptyStatus",
             [this] { EXPECT_EQ(session->screen(), OverlayScreen::detail(first.id)); }},
            {"Backspace with text the session has not seen yet",
             [this] {
                 openFirst();
                 // The control already holds a letter while the session still has an empty status.
                 // The control's content has to count, or Backspace would leave the thread instead
                 // of deleting the letter.
                 text.content = u"x"_s;
             },
             {Qt::Key_Backspace},
             false,
             "leaveEmptyStatus",
             {}},
            {"Backspace in the empty status of a new thread",
             [this] {
                 // A thread that is not created yet is not left by Backspace, so no step takes the
                 // key and the create screen stays.
                 commands().create();
                 textControl = &text;
             },
             {Qt::Key_Backspace},
             false,
             "unhandled",
             [this] { EXPECT_EQ(session->screen().kind(), OverlayScreen::Kind::create); }},
            {"Backspace in the empty search selects the first thread",
             [this] { session->list().select(second.id); },
             {Qt::Key_Backspace},
             true,
             "closeFromEmptySearch",
             [this] {
                 // With the second thread selected, the first press only moves the selection to
                 // the top. Closing takes another press with the first thread already selected, as
                 // in the next case.
                 EXPECT_EQ(session->list().selectedID(), first.id);
                 EXPECT_TRUE(dismissals.isEmpty());
             }},
            {"Backspace with the first thread selected closes the overlay",
             [] {},
             {Qt::Key_Backspace},
             true,
             "closeFromEmptySearch",
             [this] { EXPECT_EQ(dismissals, QList<bool>{true}); }},
            {"Ctrl+Backspace does the same",
             [] {},
             {Qt::Key_Backspace, ctrl},
             true,
             "closeFromEmptySearch",
             [this] { EXPECT_EQ(dismissals, QList<bool>{true}); }},
            {"held Backspace does not close",
             [] {},
             {Qt::Key_Backspace, {}, true},
             true,
             "closeFromEmptySearch",
             [this] { EXPECT_TRUE(dismissals.isEmpty()); }},
            {"an empty list closes at once",
             [this] {
                 // Resolving all three threads empties the list. There is no first thread left to
                 // select, so a single press closes the overlay.
                 ASSERT_TRUE(
                     store->resolve(first.id, QString(), ThreadTurn::mine, std::nullopt, std::nullopt, now));
                 ASSERT_TRUE(
                     store->resolve(second.id, QString(), ThreadTurn::mine, std::nullopt, std::nullopt, now));
                 ASSERT_TRUE(
                     store->resolve(third.id, QString(), ThreadTurn::mine, std::nullopt, std::nullopt, now));
             },
             {Qt::Key_Backspace},
             true,
             "closeFromEmptySearch",
             [this] { EXPECT_EQ(dismissals.size(), 1); }},
            {"with the preference off Backspace selects the last filter token",
             [this] {
                 // With closing switched off, the same key falls to tag completion. Removing a
                 // filter takes two presses, and this first one only selects the token.
                 preferences.setBackspaceClosesOverlay(false);
                 filterBy({web.id});
             },
             {Qt::Key_Backspace},
             true,
             "tagCompletion",
             [this] { EXPECT_EQ(session->list().query().selectedFilter(), SearchFilter::tag(web.id)); }},
            {"with a tag filter Backspace removes the selected token",
             [this] {
                 // Closing is still switched on here, yet a filter has to be removed before the
                 // search counts as empty. The direct call stands for the first press, which
                 // selects the token; the key is the second press and leaves no filter tags.
                 filterBy({web.id});
                 ASSERT_TRUE(session->list().backspaceSearchFilter());
             },
             {Qt::Key_Backspace},
             true,
             "tagCompletion",
             [this] { EXPECT_TRUE(session->list().query().filterTagIDs().isEmpty()); }},
            {"without any token Backspace goes on to the field",
             [this] { preferences.setBackspaceClosesOverlay(false); },
             {Qt::Key_Backspace},
             false,
             "unhandled",
             [this] { EXPECT_TRUE(dismissals.isEmpty()); }},
            {"Tab cycles the tag suggestions",
             [this] { session->list().setSearchInput(OverlayTextInput::caretAtEnd(u"#a"_s)); },
             {Qt::Key_Tab},
             true,
             "tagCompletion",
             [this] { EXPECT_TRUE(session->tags().runningCycle()); }},
            {"Escape hides the suggestions and stays",
             [this] { session->list().setSearchInput(OverlayTextInput::caretAtEnd(u"#w"_s)); },
             {Qt::Key_Escape},
             true,
             "tagCompletion",
             [this] {
                 // The dismissal is remembered as the text it was made for, and Escape is used up
                 // by it, so the overlay does not close on the same press.
                 EXPECT_EQ(session->tags().dismissedCompletion(), u"#w"_s);
                 EXPECT_TRUE(dismissals.isEmpty());
             }},
            {"Return accepts the cycled tag",
             [this] {
                 // The text has to be there before the cycle starts, since it picks the
                 // candidates: "#w" matches only the web tag, and Return turns that tag into a
                 // filter.
                 session->list().setSearchInput(OverlayTextInput::caretAtEnd(u"#w"_s));
                 session->tagFlows().cycle(OverlayField::search);
             },
             {Qt::Key_Return},
             true,
             "tagCompletion",
             [this] { EXPECT_EQ(session->list().query().filterTagIDs(), QList{web.id}); }},
            {"Tab in the title while typing an unknown hashtag stays",
             [this] {
                 openFirst();
                 focus.setField(OverlayField::title);
                 // Neither tag starts with "zzz", so Tab has nothing to cycle through. It is
                 // consumed all the same, or the focus would leave the title in the middle of a
                 // hashtag.
                 session->composer().setTitleInput(OverlayTextInput::caretAtEnd(u"Alpha #zzz"_s));
             },
             {Qt::Key_Tab},
             true,
             "tagCompletion",
             [this] { EXPECT_EQ(focus.field(), OverlayField::title); }},
            {"Tab in the title without a hashtag finishes editing",
             [this] {
                 openFirst();
                 focus.setField(OverlayField::title);
             },
             {Qt::Key_Tab},
             true,
             "tabInTitleOrStatus",
             [this] { EXPECT_EQ(focus.field(), OverlayField::status); }},
        },
        [this] { SetUp(); });
}

// Escape in the title closes what is offered under it first, the offer to create a tag as well as names;
// the next Escape puts the saved title back.
TEST_F(FieldStepsTest, EscapeInTheTitleClosesItsSuggestionsBeforeTheEditing) {
    // The first title matches the web tag, while the second matches none and leaves only the offer
    // to create one. Escape has to treat both alike.
    for (const QString& title : {u"Alpha #we"_s, u"Alpha #zzz"_s}) {
        SCOPED_TRACE(title.toStdString());
        // The previous title leaves its thread on screen and a dismissed completion behind, so
        // each pass starts over.
        SetUp();
        openFirst();
        focus.setField(OverlayField::title);
        session->composer().setTitleInput(OverlayTextInput::caretAtEnd(title));
        ASSERT_TRUE(session->tags().showsSuggestions(OverlayField::title));

        // From here on this name hides the thread of the same name in the fixture.
        const KeyDecision first = press({Qt::Key_Escape});
        EXPECT_TRUE(first.consumed);
        EXPECT_EQ(first.step, std::string_view("tagCompletion"));
        EXPECT_FALSE(session->tags().showsSuggestions(OverlayField::title));
        EXPECT_EQ(session->composer().titleInput().text, title);
        EXPECT_EQ(focus.field(), OverlayField::title);

        // Nothing is offered any more, so this press reaches the step behind tag completion. For
        // "Alpha #we" the text survives the first Escape and returns to "Alpha" on the second,
        // which also moves the focus to the status.
        EXPECT_EQ(press({Qt::Key_Escape}).step, std::string_view("cancelTitleEditing"));
        EXPECT_EQ(session->composer().titleInput().text, u"Alpha"_s);
        EXPECT_EQ(focus.field(), OverlayField::status);
    }
}

TEST_F(FieldStepsTest, ThePlaceEditorDecidesEveryKey) {
    // While a Place is edited, one of the editor's own steps has to decide each key, so that no
    // shortcut of the thread behind it fires. Keys the editor has no use for, such as Ctrl+P, are
    // consumed without effect, while keys for editing text, such as Ctrl+A, are passed on to the
    // field.
    runCases(
        {
            {"Tab moves from the value to the title",
             [this] { editPlace(link, OverlayField::placeValue); },
             {Qt::Key_Tab},
             true,
             "switchPlaceField",
             [this] { EXPECT_EQ(focus.field(), OverlayField::placeLabel); }},
            {"Shift+Tab moves back to the value",
             [this] { editPlace(link, OverlayField::placeLabel); },
             {Qt::Key_Backtab, shift},
             true,
             "switchPlaceField",
             [this] { EXPECT_EQ(focus.field(), OverlayField::placeValue); }},
            {"a thread link is edited by its title alone",
             [this] {
                 editPlace(std::nullopt, OverlayField::placeLabel);
                 // A target thread makes this a link to that thread, which has no value to type.
                 // Tab therefore has nowhere to go and stays on the title, but is still consumed.
                 session->places().placeEditor()->setTargetThreadID(second.id);
             },
             {Qt::Key_Tab},
             true,
             "switchPlaceField",
             [this] { EXPECT_EQ(focus.field(), OverlayField::placeLabel); }},
            {"Shift+Return moves from the title to the value",
             [this] { editPlace(link, OverlayField::placeLabel); },
             {Qt::Key_Return, shift},
             true,
             "applyPlace",
             [this] { EXPECT_EQ(focus.field(), OverlayField::placeValue); }},
            {"Escape closes an unchanged editor",
             [this] { editPlace(link, OverlayField::placeValue); },
             {Qt::Key_Escape},
             true,
             "cancelPlace",
             [this] { EXPECT_EQ(session->tool()->kind(), OverlayTool::Kind::places); }},
            {"Escape goes to an input method that composes",
             [this] {
                 editPlace(link, OverlayField::placeValue);
                 // The editor's own Escape step gives way to the input method, so the editor stays
                 // open with its draft.
                 text.composing = true;
             },
             {Qt::Key_Escape},
             false,
             "cancelPlace",
             [this] { EXPECT_TRUE(session->isToolOpen(OverlayTool::Kind::placeEditor)); }},
            {"Ctrl+Shift+I changes the icon",
             [this] { editPlace(link, OverlayField::placeValue); },
             {Qt::Key_I, ctrlShift},
             true,
             "cyclePlaceIcon",
             [this] { EXPECT_TRUE(session->places().placeEditor()->icon()); }},
            {"Ctrl+Shift+I goes to an input method that composes",
             [this] {
                 editPlace(link, OverlayField::placeValue);
                 // The same shortcut changes the icon in the case above; during composing it must
                 // leave the icon unset.
                 text.composing = true;
             },
             {Qt::Key_I, ctrlShift},
             false,
             "cyclePlaceIcon",
             [this] { EXPECT_FALSE(session->places().placeEditor()->icon()); }},
            {"Return applies the draft",
             [this] {
                 editPlace(std::nullopt, OverlayField::placeValue);
                 // The thread has two Places, the link and the note, so applying this draft makes
                 // three.
                 session->places().placeEditor()->setValue(u"https://example.com/new"_s);
             },
             {Qt::Key_Return},
             true,
             "applyPlace",
             [this] { EXPECT_EQ(session->places().draftPlaces().size(), 3); }},
            {"held Return applies nothing",
             [this] {
                 // Return on a Places row opens the editor, so a key still held down would
                 // otherwise apply the draft straight away. The repeat is consumed and the editor
                 // stays open.
                 editPlace(std::nullopt, OverlayField::placeValue);
                 session->places().placeEditor()->setValue(u"https://example.com/new"_s);
             },
             {Qt::Key_Return, {}, true},
             true,
             "applyPlace",
             [this] { EXPECT_TRUE(session->isToolOpen(OverlayTool::Kind::placeEditor)); }},
            {"Ctrl+Backspace in a field with text edits the text",
             [this] {
                 editPlace(link, OverlayField::placeValue);
                 // What the control holds decides here. With text in it the shortcut edits the
                 // text; in the next case the same Place is edited through an empty control and is
                 // deleted.
                 text.content = u"https://example.com/spec"_s;
             },
             {Qt::Key_Backspace, ctrl},
             false,
             "deleteEditedPlace",
             [this] { EXPECT_TRUE(session->isToolOpen(OverlayTool::Kind::placeEditor)); }},
            {"Ctrl+Backspace in an empty field deletes the Place",
             [this] { editPlace(link, OverlayField::placeValue); },
             {Qt::Key_Backspace, ctrl},
             true,
             "deleteEditedPlace",
             [this] { EXPECT_TRUE(session->places().isPlaceRemoved(link.id)); }},
            {"Ctrl+P does nothing while a Place is edited",
             [this] { editPlace(link, OverlayField::placeValue); },
             {Qt::Key_P, ctrl},
             true,
             "placeEditorKeys",
             [this] { EXPECT_TRUE(session->isToolOpen(OverlayTool::Kind::placeEditor)); }},
            {"Ctrl+K with Shift does nothing either",
             [this] { editPlace(link, OverlayField::placeValue); },
             {Qt::Key_K, ctrlShift},
             true,
             "placeEditorKeys",
             [this] { EXPECT_EQ(paletteOpenings, 0); }},
            {"Ctrl+A reaches the field",
             [this] { editPlace(link, OverlayField::placeValue); },
             {Qt::Key_A, ctrl},
             false,
             "placeEditorKeys",
             {}},
            {"Ctrl+V reaches the field",
             [this] {
                 editPlace(link, OverlayField::placeValue);
                 // Outside the editor a pasted address could be meant as a new Place, but here it
                 // is text for the field, so the draft keeps its two Places.
                 pasteboard.contents = u"https://example.com/other"_s;
             },
             {Qt::Key_V, ctrl},
             false,
             "placeEditorKeys",
             [this] { EXPECT_EQ(session->places().draftPlaces().size(), 2); }},
        },
        [this] { SetUp(); });
}

TEST_F(FieldStepsTest, ThePlacesToolAndItsKeys) {
    // In the open list, plain keys are decided by placesListKeys and keys with Ctrl by
    // placesCommandKeys, while placesOtherKeys takes what is left; Ctrl+P and Escape close the
    // list through steps of their own. A digit beyond the last Place is consumed, so 3 with two
    // Places does nothing rather than reach another shortcut.
    runCases(
        {
            {"Ctrl+Shift+P resets the Places changes",
             [this] {
                 openFirst();
                 // The removal is only a change in the draft, which gives the shortcut something
                 // to reset. It works without the Places being open.
                 session->placesFlows().removePlace(note.id);
             },
             {Qt::Key_P, ctrlShift},
             true,
             "resetPlaces",
             [this] { EXPECT_FALSE(session->places().hasPlacesChanges()); }},
            {"Ctrl+P opens the Places",
             [this] { openFirst(); },
             {Qt::Key_P, ctrl},
             true,
             "placesTool",
             [this] { EXPECT_EQ(focus.field(), OverlayField::placeRow(link.id)); }},
            {"Ctrl+P closes the Places",
             [this] { openPlaces(); },
             {Qt::Key_P, ctrl},
             true,
             "placesTool",
             [this] { EXPECT_FALSE(session->tool()); }},
            {"Ctrl+P on the list", [] {}, {Qt::Key_P, ctrl}, false, "moveSelectionWithModifiers", {}},
            {"Escape closes the Places",
             [this] { openPlaces(); },
             {Qt::Key_Escape},
             true,
             "back",
             [this] { EXPECT_FALSE(session->tool()); }},
            {"3 with two Places does nothing",
             [this] { openPlaces(); },
             {Qt::Key_3},
             true,
             "placesListKeys",
             [this] { EXPECT_EQ(focus.field(), OverlayField::placeRow(link.id)); }},
            {"2 focuses and opens the second Place",
             [this] { openPlaces(); },
             {Qt::Key_2},
             true,
             "placesListKeys",
             [this] {
                 // Digits count the Places from 1, so 2 means the note. Opening a note has no
                 // address to go to, so its text lands on the pasteboard.
                 EXPECT_EQ(focus.field(), OverlayField::placeRow(note.id));
                 EXPECT_EQ(pasteboard.contents, u"Building 4"_s) << "a note is copied";
             }},
            {"0 names no Place",
             [this] { openPlaces(); },
             {Qt::Key_0},
             false,
             "placesOtherKeys",
             [this] {
                 // Since counting starts at 1, 0 matches no row and is not consumed. The focus
                 // stays and the pasteboard still holds nothing at all.
                 EXPECT_EQ(focus.field(), OverlayField::placeRow(link.id));
                 EXPECT_FALSE(pasteboard.contents);
             }},
            {"Down with no row focused goes to the second Place",
             [this] {
                 openPlaces();
                 // Without a focused row the first one counts as the current row, so a single Down
                 // lands on the second, the note.
                 focus.setField(std::nullopt);
             },
             {Qt::Key_Down},
             true,
             "placesListKeys",
             [this] { EXPECT_EQ(focus.field(), OverlayField::placeRow(note.id)); }},
            {"Down on the last Place stays",
             [this] {
                 openPlaces();
                 // The note is the last row, and moving down does not wrap round to the link. The
                 // key pressed is J, which has to act like Down.
                 focus.setField(OverlayField::placeRow(note.id));
             },
             {Qt::Key_J},
             true,
             "placesListKeys",
             [this] { EXPECT_EQ(focus.field(), OverlayField::placeRow(note.id)); }},
            {"Up on the first Place stays",
             [this] { openPlaces(); },
             {Qt::Key_Up},
             true,
             "placesListKeys",
             [this] { EXPECT_EQ(focus.field(), OverlayField::placeRow(link.id)); }},
            {"Return edits the focused Place",
             [this] { openPlaces(); },
             {Qt::Key_Return},
             true,
             "placesListKeys",
             [this] {
                 // The editor is dereferenced on the next line, so the case stops here if it did
                 // not open.
                 ASSERT_TRUE(session->isToolOpen(OverlayTool::Kind::placeEditor));
                 EXPECT_EQ(session->places().placeEditor()->placeID(), link.id);
             }},
            {"held Return edits nothing",
             [this] { openPlaces(); },
             {Qt::Key_Return, {}, true},
             true,
             "placesListKeys",
             [this] { EXPECT_FALSE(session->isToolOpen(OverlayTool::Kind::placeEditor)); }},
            {"Tab goes on", [this] { openPlaces(); }, {Qt::Key_Tab}, false, "placesOtherKeys", {}},
            {"Ctrl+Backspace marks the Place for removal",
             [this] { openPlaces(); },
             {Qt::Key_Backspace, ctrl},
             true,
             "placesCommandKeys",
             [this] {
                 // A removed Place is only marked until the changes are saved. Its row stays and
                 // keeps the focus, so the same shortcut can restore it, as the next case shows.
                 EXPECT_TRUE(session->places().isPlaceRemoved(link.id));
                 EXPECT_EQ(focus.field(), OverlayField::placeRow(link.id));
             }},
            {"Ctrl+Backspace on a Place pending removal restores it",
             [this] {
                 openPlaces();
                 // The Place is marked through the commands first, so the key finds it already
                 // pending and takes the mark away.
                 commands().places().removePlace(link.id);
             },
             {Qt::Key_Backspace, ctrl},
             true,
             "placesCommandKeys",
             [this] { EXPECT_FALSE(session->places().isPlaceRemoved(link.id)); }},
            {"held Ctrl+Backspace removes nothing",
             [this] { openPlaces(); },
             {Qt::Key_Backspace, ctrl, true},
             true,
             "placesCommandKeys",
             [this] { EXPECT_FALSE(session->places().hasPlacesChanges()); }},
            {"Ctrl+Down moves the Place down",
             [this] { openPlaces(); },
             {Qt::Key_Down, ctrl},
             true,
             "placesCommandKeys",
             [this] { EXPECT_EQ(session->places().draftPlaces().last().id, link.id); }},
            {"Ctrl+Up on the first Place does nothing",
             [this] { openPlaces(); },
             {Qt::Key_Up, ctrl},
             true,
             "placesCommandKeys",
             [this] { EXPECT_FALSE(session->places().hasPlacesChanges()); }},
            {"Ctrl+N opens the editor on a new Place",
             [this] { openPlaces(); },
             {Qt::Key_N, ctrl},
             true,
             "placesCommandKeys",
             [this] {
                 ASSERT_TRUE(session->isToolOpen(OverlayTool::Kind::placeEditor));
                 // A new Place has no id yet, which is what tells this editor from one opened by
                 // Return on a row.
                 EXPECT_FALSE(session->places().placeEditor()->placeID());
             }},
            {"Ctrl+C copies the focused Place's value",
             [this] {
                 openPlaces();
                 // The focus is moved off the link, so a copy of the first Place instead of the
                 // focused one would show up as the wrong text.
                 focus.setField(OverlayField::placeRow(note.id));
             },
             {Qt::Key_C, ctrl},
             true,
             "placesCommandKeys",
             [this] { EXPECT_EQ(pasteboard.contents, u"Building 4"_s); }},
            {"Ctrl+C with no row focused goes on",
             [this] {
                 openPlaces();
                 // Without a row there is no value to copy, so the key is passed on and the
                 // pasteboard stays untouched.
                 focus.setField(std::nullopt);
             },
             {Qt::Key_C, ctrl},
             false,
             "placesCommandKeys",
             [this] { EXPECT_FALSE(pasteboard.contents); }},
            {"Ctrl+S does nothing in the Places",
             [this] { openPlaces(); },
             {Qt::Key_S, ctrl},
             true,
             "placesCommandKeys",
             [this] { EXPECT_FALSE(session->isShowing(OverlayTool::Panel::dateEditor)); }},
            {"Ctrl+Return opens the focused Place",
             [this] {
                 openPlaces();
                 // Opening by Ctrl+Return has the same effect on a note as its digit has: the text
                 // is copied.
                 focus.setField(OverlayField::placeRow(note.id));
             },
             {Qt::Key_Return, ctrl},
             true,
             "placesCommandKeys",
             [this] { EXPECT_EQ(pasteboard.contents, u"Building 4"_s); }},
            {"Ctrl+A goes on", [this] { openPlaces(); }, {Qt::Key_A, ctrl}, false, "placesCommandKeys", {}},
            {"Ctrl+Shift+P on a resolved thread does nothing",
             [this] {
                 // A resolved thread offers no reset of its Places, so the shortcut falls past
                 // that step to the list, which consumes it without effect. The thread is resolved
                 // first, so that it is already closed when its Places are shown.
                 ASSERT_TRUE(
                     store->resolve(first.id, QString(), ThreadTurn::mine, std::nullopt, std::nullopt, now));
                 openPlaces();
             },
             {Qt::Key_P, ctrlShift},
             true,
             "placesOtherKeys",
             {}},
        },
        [this] { SetUp(); });
}

} // namespace
} // namespace vorla::testing

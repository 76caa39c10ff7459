// The overlay router's second block: keys of the search, title and status fields that must not reach the
// field (Backspace that leaves or closes, tag completion), the Place editor, and the Places tool with its
// numbered and arrow-key navigation. The Place editor's and the Places tool's steps end the chain.

#include "Features/Overlay/Commands/OverlayKeyContext.h"
#include "Features/Overlay/Session/Composer/ThreadComposer.h"
#include "Features/Overlay/Session/Flows/PlacesFlows.h"
#include "Features/Overlay/Session/Flows/TagFlows.h"
#include "Features/Overlay/Session/List/OverlayList.h"
#include "Features/Overlay/Session/Places/PlaceEditorDraft.h"
#include "Features/Overlay/Session/Places/PlacesEditor.h"
#include "Features/Overlay/Session/Tags/TagEditor.h"
#include "Features/Settings/AppPreferences.h"

#include <algorithm>
#include <array>

namespace vorla {

namespace {

using namespace keyModifiers;

// The steps for the search, title and status fields test this first, so they let the key go by
// while the Places panel is shown.
bool inTextFields(const OverlayKeyContext& context) {
    return !context.session.isShowing(OverlayTool::Panel::places);
}

bool inPlaceEditor(const OverlayKeyContext& context) {
    return context.session.isToolOpen(OverlayTool::Kind::placeEditor);
}

bool inPlacesList(const OverlayKeyContext& context) {
    return context.toolIs(OverlayTool::Kind::places);
}

// The step has already found the session's status text empty; this decides between leaving the
// thread and letting the control delete.
KeyVerdict leaveEmptyStatus(OverlayKeyContext& context) {
    // The text view may hold text the session has not seen yet.
    if (!context.controlText().isEmpty()) {
        return KeyVerdict::passOn;
    }
    // Holding Backspace to delete text never leaves the thread.
    if (context.key.isRepeat) {
        return KeyVerdict::consume;
    }
    context.commands.back();
    return KeyVerdict::consume;
}

// Holds only when the search has nothing left to take away: no text, no tag filter and neither
// resolved nor snoozed threads showing. With a tag filter and no text it fails, and a plain
// Backspace goes on to completeTag, which offers it to backspaceSearchFilter.
bool closesFromEmptySearch(const OverlayKeyContext& context) {
    const OverlaySession& session = context.session;
    return inTextFields(context) && context.key.keyCode == keyCode::backspace &&
           (context.key.has(none) || context.key.has(command)) && context.onList() &&
           context.focusIs(OverlayField::search) && session.list().searchInput().text.isEmpty() &&
           session.list().query().filterTagIDs().isEmpty() && !session.list().query().showingResolved() &&
           !session.list().query().showingSnoozed() && context.preferences.backspaceClosesOverlay();
}

// The first Backspace brings the selection back to the top; with the top thread selected it closes.
KeyVerdict closeFromEmptySearch(OverlayKeyContext& context) {
    if (context.key.isRepeat) {
        return KeyVerdict::consume;
    }
    const ListedThreads matches = context.session.list().matches(context.now());
    // The empty test must come first, because first() needs at least one match. With A, B and C
    // listed and C selected, one press selects A and the next one goes back.
    if (matches.isEmpty() || matches.first().id() == context.session.list().selectedID()) {
        context.commands.back();
    } else {
        context.session.list().select(matches.first().id());
    }
    return KeyVerdict::consume;
}

KeyVerdict completeTag(OverlayKeyContext& context) {
    OverlaySession& session = context.session;
    // The field can be read without a check because the step runs only while search or title has
    // the focus.
    const OverlayField field = *context.focus.field();
    const bool inSearch = field.kind == OverlayField::search;
    // When there is nothing to confirm, Return falls through to the end and stays available to
    // later steps.
    if (context.key.isReturn() && session.tagFlows().confirm(field)) {
        return KeyVerdict::consume;
    }
    if (context.key.keyCode == keyCode::tab && !session.tags().suggestions(field).isEmpty()) {
        session.tagFlows().cycle(field);
        return KeyVerdict::consume;
    }
    // This sits before the back step in the chain, so the first Escape closes the suggestions and
    // only a later one goes back.
    if (context.key.keyCode == keyCode::escape && session.tags().showsSuggestions(field)) {
        // The suggestions stay away until the text changes.
        session.tags().dismiss(field);
        return KeyVerdict::consume;
    }
    // Tab does not leave the title while a new hashtag is being typed.
    if (context.key.keyCode == keyCode::tab && !inSearch && session.tags().completion(field)) {
        return KeyVerdict::consume;
    }
    // Without a filter to remove the call returns false, and Backspace goes on as an ordinary
    // editing key.
    if (inSearch && context.key.keyCode == keyCode::backspace && session.list().backspaceSearchFilter()) {
        return KeyVerdict::consume;
    }
    return KeyVerdict::next;
}

// Command-Backspace deletes the Place only from an empty field; with text in it, or text being
// composed, the control gets the key for its own deletion.
KeyVerdict deleteEditedPlace(OverlayKeyContext& context) {
    if (!context.controlText().isEmpty() || context.composing()) {
        return KeyVerdict::passOn;
    }
    // A held key is consumed without acting, so clearing a field with a held Command-Backspace
    // does not run on into deleting the Place.
    if (!context.key.isRepeat) {
        context.commands.places().deleteEditedPlace();
    }
    return KeyVerdict::consume;
}

// Between the Place editor's title and value; a thread link is edited by its title alone.
KeyVerdict switchPlaceField(OverlayKeyContext& context, OverlayField::Kind away) {
    // Used without a null check, so callers must make sure that the Place editor is open, as the
    // steps' inPlaceEditor test does.
    const PlaceEditorDraft* draft = context.session.places().placeEditor();
    const OverlayField::Kind other =
        away == OverlayField::placeLabel ? OverlayField::placeValue : OverlayField::placeLabel;
    if (draft->targetThreadID()) {
        context.focus.setField(OverlayField::placeLabel);
    } else {
        // The away field is where focus goes unless it is already there. Tab passes placeValue:
        // from the title it goes to the value, and from the value back to the title. Shift-Return
        // passes placeLabel, so from any field but the title it goes to the title.
        context.focus.setField(context.focusIs(away) ? other : away);
    }
    return KeyVerdict::consume;
}

// Return has three outcomes: composing text keeps it, Shift switches the field, and plain or
// Command-Return applies the editor once per press.
KeyVerdict applyPlace(OverlayKeyContext& context) {
    if (context.composing()) {
        return KeyVerdict::passOn;
    }
    if (context.key.has(shift)) {
        return switchPlaceField(context, OverlayField::placeLabel);
    }
    // Other modifier combinations go on to placeEditorKeys, which ends the chain for the editor.
    if (!context.key.has(none) && !context.key.has(command)) {
        return KeyVerdict::next;
    }
    if (!context.key.isRepeat) {
        context.commands.places().applyEditor();
    }
    return KeyVerdict::consume;
}

// Compares the whole key text and ignores modifiers, so callers have to test Command themselves.
bool isCommandLetter(const OverlayKeyEvent& key, std::initializer_list<const char16_t*> letters) {
    return std::ranges::any_of(letters, [&key](const char16_t* letter) { return key.keyText == letter; });
}

// The Places rows in list order.
QList<OverlayField> placeRows(const OverlaySession& session) {
    QList<OverlayField> rows;
    for (const ThreadReference& place : session.places().displayedPlaces()) {
        rows.append(OverlayField::placeRow(place.id));
    }
    return rows;
}

KeyVerdict moveAmongPlaces(OverlayKeyContext& context, qsizetype offset) {
    const QList<OverlayField> rows = placeRows(context.session);
    if (rows.isEmpty()) {
        return KeyVerdict::consume;
    }
    // indexOf gives -1 when the focused field is not a Places row; the lower bound of 0 then
    // counts the move from the first row.
    const qsizetype current =
        context.focus.field() ? std::max<qsizetype>(rows.indexOf(*context.focus.field()), 0) : 0;
    // The ends stop the move instead of wrapping. With three rows and the last one focused, down
    // gives 3, which is clamped to 2, so the focus stays.
    context.focus.setField(rows.at(std::clamp<qsizetype>(current + offset, 0, rows.size() - 1)));
    return KeyVerdict::consume;
}

// 1 to 9 pick the Place with that number; 0 names no Place.
std::optional<qsizetype> placeNumber(const QString& keyText) {
    // The length is tested first because front() needs a character, and key text may be empty or
    // longer than one.
    if (keyText.size() != 1 || keyText.front() < u'1' || keyText.front() > u'9') {
        return std::nullopt;
    }
    // The result counts from 1: the key 3 gives 3, and the caller subtracts 1 to get the list
    // index 2.
    return keyText.front().unicode() - u'0';
}

// Handles keys without modifiers. A key that matches nothing here ends at placesOtherKeys, which
// passes it on to the focused control.
KeyVerdict placesListKey(OverlayKeyContext& context) {
    const OverlayKeyEvent& key = context.key;
    if (key.isReturn()) {
        if (!key.isRepeat) {
            context.commands.places().editSelectedPlace();
        }
        return KeyVerdict::consume;
    }
    if (const std::optional<qsizetype> number = placeNumber(key.keyText)) {
        const QList<ThreadReference> places = context.session.places().displayedPlaces();
        // A number beyond the list is still consumed: with four Places, 7 does nothing and does
        // not reach a control.
        if (*number <= places.size()) {
            const ThreadReference& place = places.at(*number - 1);
            context.focus.setField(OverlayField::placeRow(place.id));
            context.session.placesFlows().activatePlace(place);
        }
        return KeyVerdict::consume;
    }
    if (key.keyCode == keyCode::downArrow || key.keyText == u"j") {
        return moveAmongPlaces(context, 1);
    }
    if (key.keyCode == keyCode::upArrow || key.keyText == u"k") {
        return moveAmongPlaces(context, -1);
    }
    return KeyVerdict::next;
}

// Consumes the key even when no Place is selected, so a shortcut of the list never ends up in a
// control.
KeyVerdict runPlaceAction(OverlayKeyContext& context, PlaceCommands::Command command) {
    if (const std::optional<ThreadReference> place = context.commands.places().selectedPlace()) {
        context.commands.places().placeAction(command, *place).run();
    }
    return KeyVerdict::consume;
}

KeyVerdict placesCommandKey(OverlayKeyContext& context) {
    const OverlayKeyEvent& key = context.key;
    OverlaySession& session = context.session;
    const std::optional<ThreadReference> place = context.commands.places().selectedPlace();
    if (key.keyText == u"c") {
        // The focused control keeps Command-C when it can be edited or has selected text of its
        // own, and a removed Place offers no value to copy.
        if (!place || session.places().isPlaceRemoved(place->id) || context.editableText() ||
            (context.textControl != nullptr && context.textControl->hasSelection())) {
            return KeyVerdict::passOn;
        }
        context.commands.places().copySelectedPlaceValue();
        return KeyVerdict::consume;
    }
    if (key.keyCode == keyCode::backspace) {
        // Backspace switches between removing and restoring, so acting on repeats would make a
        // held key flip the Place back and forth.
        if (key.isRepeat || !place) {
            return KeyVerdict::consume;
        }
        return runPlaceAction(context, session.places().isPlaceRemoved(place->id)
                                           ? PlaceCommands::Command::restore
                                           : PlaceCommands::Command::remove);
    }
    // J moves the Place down, but K has no matching move here: Command-K is one of the letters
    // swallowed below.
    if (key.keyCode == keyCode::downArrow || key.keyText == u"j") {
        return runPlaceAction(context, PlaceCommands::Command::moveDown);
    }
    if (key.keyCode == keyCode::upArrow) {
        return runPlaceAction(context, PlaceCommands::Command::moveUp);
    }
    if (key.keyText == u"n") {
        session.placesFlows().showPlaceEditor(std::nullopt);
        return KeyVerdict::consume;
    }
    // These letters do nothing in the Places list and are kept from the focused control. Return is
    // left out of the test so that it always reaches its own branch below.
    if (!key.isReturn() && isCommandLetter(key, {u"t", u"k", u"p", u"e", u"r", u"s"})) {
        return KeyVerdict::consume;
    }
    // Command-Return activates the selected Place, while plain Return in placesListKey edits it.
    if (key.isReturn()) {
        if (place) {
            session.placesFlows().activatePlace(*place);
        }
        return KeyVerdict::consume;
    }
    return KeyVerdict::passOn;
}

// The order is part of the behaviour, as the first matching step that does not answer next
// decides. Tag completion must precede back to get Escape first, the Place editor's own keys must
// precede its catch-all, and that catch-all keeps the later steps from running while a Place is
// edited. The array size must be changed together with the entries.
const std::array<OverlayKeyStep, 17> fieldSteps{{
    {"tagPicker", [](const OverlayKeyContext& c) { return inTextFields(c) && c.key.is(u"t", shiftCommand); },
     [](OverlayKeyContext& c) {
         c.commands.tags().showPicker();
         return KeyVerdict::consume;
     }},
    {"inputMethod", [](const OverlayKeyContext& c) { return inTextFields(c) && c.composing(); },
     [](OverlayKeyContext&) { return KeyVerdict::passOn; }},
    {"leaveEmptyStatus",
     [](const OverlayKeyContext& c) {
         // Requires plain Backspace, so deleting with a modifier in an empty status never leaves
         // the thread.
         return inTextFields(c) && c.key.is(keyCode::backspace, none) &&
                c.session.screen().kind() == OverlayScreen::Kind::detail && c.focusIs(OverlayField::status) &&
                c.session.composer().statusInput().text.isEmpty();
     },
     leaveEmptyStatus},
    {"closeFromEmptySearch", closesFromEmptySearch, closeFromEmptySearch},
    {"tagCompletion",
     [](const OverlayKeyContext& c) {
         // Only keys without modifiers get here, so Shift-Tab or Command-Return is never taken for
         // completion.
         return inTextFields(c) && c.key.has(none) &&
                (c.focusIs(OverlayField::search) || c.focusIs(OverlayField::title));
     },
     completeTag},
    {"deleteEditedPlace",
     [](const OverlayKeyContext& c) { return inPlaceEditor(c) && c.key.is(keyCode::backspace, command); },
     deleteEditedPlace},
    {"cyclePlaceIcon",
     [](const OverlayKeyContext& c) { return inPlaceEditor(c) && c.key.is(u"i", shiftCommand); },
     [](OverlayKeyContext& c) {
         // The inputMethod step above is limited to the fields outside the Places panel, so the
         // Place editor's steps look for composing text themselves.
         if (c.composing()) {
             return KeyVerdict::passOn;
         }
         c.session.places().cyclePlaceIcon();
         return KeyVerdict::consume;
     }},
    {"switchPlaceField",
     [](const OverlayKeyContext& c) {
         return inPlaceEditor(c) && c.key.keyCode == keyCode::tab && (c.key.has(none) || c.key.has(shift));
     },
     [](OverlayKeyContext& c) {
         // Tab and Shift-Tab act alike, since with two fields forward and backward lead to the
         // same one.
         return c.composing() ? KeyVerdict::passOn : switchPlaceField(c, OverlayField::placeValue);
     }},
    {"cancelPlace",
     [](const OverlayKeyContext& c) { return inPlaceEditor(c) && c.key.is(keyCode::escape, none); },
     [](OverlayKeyContext& c) {
         if (c.composing()) {
             return KeyVerdict::passOn;
         }
         c.commands.places().cancelEditor();
         return KeyVerdict::consume;
     }},
    {"applyPlace", [](const OverlayKeyContext& c) { return inPlaceEditor(c) && c.key.isReturn(); },
     applyPlace},
    {"placeEditorKeys", inPlaceEditor,
     [](OverlayKeyContext& c) {
         // Shortcuts of other screens do nothing while a Place is edited; editing keys reach the field.
         const bool swallowed = c.key.modifiers.testFlag(KeyModifier::command) &&
                                isCommandLetter(c.key, {u"t", u"k", u"p", u"l", u"n", u"e", u"r"});
         // Command has to be held: a typed t goes into the field, while Command-T is swallowed.
         // Either way the chain ends here for the editor.
         return swallowed ? KeyVerdict::consume : KeyVerdict::passOn;
     }},
    {"resetPlaces",
     [](const OverlayKeyContext& c) {
         // When composing is not possible, Shift-Command-P goes on, and in the Places list
         // placesOtherKeys consumes it.
         return c.key.is(u"p", shiftCommand) && c.session.composer().canCompose();
     },
     [](OverlayKeyContext& c) {
         c.commands.places().resetPlaces();
         return KeyVerdict::consume;
     }},
    {"back", [](const OverlayKeyContext& c) { return c.key.is(keyCode::escape, none); },
     [](OverlayKeyContext& c) {
         c.commands.back();
         return KeyVerdict::consume;
     }},
    {"placesTool",
     [](const OverlayKeyContext& c) {
         // Comes before placesCommandKeys, so Command-P in the list closes the panel instead of
         // being swallowed there. It needs an open thread or the create screen.
         return c.key.is(u"p", command) &&
                (c.session.thread() || c.session.screen().kind() == OverlayScreen::Kind::create);
     },
     [](OverlayKeyContext& c) {
         if (c.session.isShowing(OverlayTool::Panel::places)) {
             c.commands.back();
         } else {
             c.commands.places().showPlaces();
         }
         return KeyVerdict::consume;
     }},
    {"placesListKeys", [](const OverlayKeyContext& c) { return inPlacesList(c) && c.key.has(none); },
     placesListKey},
    {"placesCommandKeys", [](const OverlayKeyContext& c) { return inPlacesList(c) && c.key.has(command); },
     placesCommandKey},
    {"placesOtherKeys", inPlacesList,
     [](OverlayKeyContext& c) {
         // Reached for modifiers other than none or Command alone, and for plain keys that
         // placesListKey did not take.
         return c.key.is(u"p", shiftCommand) ? KeyVerdict::consume : KeyVerdict::passOn;
     }},
}};

} // namespace

// The span refers to the constant array above, which lives as long as the program, so callers may
// keep it.
std::span<const OverlayKeyStep> textFieldAndPlacesKeySteps() {
    return fieldSteps;
}

} // namespace vorla

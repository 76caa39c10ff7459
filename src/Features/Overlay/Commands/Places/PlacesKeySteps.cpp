// The keys of the Places: pasting a thread link or Places, the Place editor, resetting the Places, and the
// Places tool with its numbered and arrow-key navigation. The Place editor's and the Places tool's steps
// take every key while they are open.

#include "Features/Overlay/Commands/OverlayKeyContext.h"
#include "Features/Overlay/Session/Composer/ThreadComposer.h"
#include "Features/Overlay/Session/Flows/PlacesFlows.h"
#include "Features/Overlay/Session/Pasteboard.h"
#include "Features/Overlay/Session/Places/PlaceEditorDraft.h"
#include "Features/Overlay/Session/Places/PlacesEditor.h"
#include "Features/Settings/AppPreferences.h"

#include <algorithm>
#include <array>

namespace vorla {

namespace {

using namespace keyModifiers;

bool inPlaceEditor(const OverlayKeyContext& context) {
    return context.session.isToolOpen(OverlayTool::Kind::placeEditor);
}

bool inPlacesList(const OverlayKeyContext& context) {
    return context.toolIs(OverlayTool::Kind::places);
}

// Text that is not taken as a thread link returns next, which leaves the key to the later steps,
// so an ordinary paste still works.
KeyVerdict pasteThreadLink(OverlayKeyContext& context) {
    const std::optional<QString> text = context.session.services().pasteboard.text();
    if (!text) {
        return KeyVerdict::next;
    }
    if (context.composing()) {
        return KeyVerdict::passOn;
    }
    return context.session.placesFlows().pasteThreadLink(*text, context.now()) ? KeyVerdict::consume
                                                                               : KeyVerdict::next;
}

// Once there is text to paste, the key is consumed even if pastePlaces takes nothing from it.
// After a successful paste the focus goes to the draft's last Place, or is cleared if the draft is
// empty.
KeyVerdict pastePlaces(OverlayKeyContext& context) {
    if (context.composing()) {
        return KeyVerdict::passOn;
    }
    const std::optional<QString> text = context.session.services().pasteboard.text();
    if (!text) {
        return KeyVerdict::next;
    }
    OverlaySession& session = context.session;
    const PlacesFlows::TicketTitle ticketTitle = context.preferences.prefillTicketNumbers()
                                                     ? PlacesFlows::TicketTitle::prefill
                                                     : PlacesFlows::TicketTitle::leave;
    if (session.placesFlows().pastePlaces(*text, ticketTitle, context.now())) {
        const QList<ThreadReference> draft = session.places().draftPlaces();
        context.focus.setField(draft.isEmpty() ? std::nullopt
                                               : std::optional(OverlayField::placeRow(draft.last().id)));
    }
    return KeyVerdict::consume;
}

// While the focused control holds text, ⌘⌫ belongs to that text and is passed on; the Place is
// deleted when the control is empty. Repeats are consumed without effect, so holding the key down
// after clearing a field does not go on to delete the Place.
KeyVerdict deleteEditedPlace(OverlayKeyContext& context) {
    if (!context.controlText().isEmpty() || context.composing()) {
        return KeyVerdict::passOn;
    }
    if (!context.key.isRepeat) {
        context.commands.places().deleteEditedPlace();
    }
    return KeyVerdict::consume;
}

// Between the Place editor's title and value; a thread link is edited by its title alone.
KeyVerdict switchPlaceField(OverlayKeyContext& context, OverlayField::Kind away) {
    // Both callers run from steps guarded by inPlaceEditor, and a new caller needs the same guard,
    // because the draft must exist here.
    const PlaceEditorDraft* draft = context.session.places().placeEditor();
    const OverlayField::Kind other =
        away == OverlayField::placeLabel ? OverlayField::placeValue : OverlayField::placeLabel;
    if (draft->targetThreadID()) {
        context.focus.setField(OverlayField::placeLabel);
    } else {
        // The focus goes to away unless it is already there, in which case it goes to the other
        // field. With ⇥, away is placeValue: from the title it goes to the value, from the value
        // to the title, and from anywhere else to the value. With ⇧↩, away is placeLabel, so from
        // anywhere else it goes to the title.
        context.focus.setField(context.focusIs(away) ? other : away);
    }
    return KeyVerdict::consume;
}

// ↩ and ⌘↩ apply the draft and ⇧↩ switches fields; other modifiers are left to the later steps. A
// held key applies once, as its repeats are consumed without calling applyEditor.
KeyVerdict applyPlace(OverlayKeyContext& context) {
    if (context.composing()) {
        return KeyVerdict::passOn;
    }
    if (context.key.has(shift)) {
        return switchPlaceField(context, OverlayField::placeLabel);
    }
    if (!context.key.has(none) && !context.key.has(command)) {
        return KeyVerdict::next;
    }
    if (!context.key.isRepeat) {
        context.commands.places().applyEditor();
    }
    return KeyVerdict::consume;
}

// Looks at the key's text alone, so the caller has to make sure that command is held.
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

// Stops at the ends instead of wrapping: with three rows and the focus on the second, one step
// down reaches index 2, and the next is clamped back to 2. Focus outside the rows, or none at all,
// counts as index 0.
KeyVerdict moveAmongPlaces(OverlayKeyContext& context, qsizetype offset) {
    const QList<OverlayField> rows = placeRows(context.session);
    // An empty list must leave here, since the clamp below would otherwise get an upper bound of
    // -1, under its lower bound.
    if (rows.isEmpty()) {
        return KeyVerdict::consume;
    }
    const qsizetype current =
        context.focus.field() ? std::max<qsizetype>(rows.indexOf(*context.focus.field()), 0) : 0;
    context.focus.setField(rows.at(std::clamp<qsizetype>(current + offset, 0, rows.size() - 1)));
    return KeyVerdict::consume;
}

// 1 to 9 pick the Place with that number; 0 names no Place.
std::optional<qsizetype> placeNumber(const QString& keyText) {
    // The size is checked first so that front() is not called on an empty string.
    if (keyText.size() != 1 || keyText.front() < u'1' || keyText.front() > u'9') {
        return std::nullopt;
    }
    // The digits are consecutive in Unicode, so u'7' minus u'0' gives 7.
    return keyText.front().unicode() - u'0';
}

// Handles unmodified keys. Those it has no use for return next and end up in placesOtherKeys,
// which passes them on.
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
        // Numbers count from 1 through the displayed list, so a Place marked as removed still
        // takes up a number. With two Places, 2 picks index 1, while 3 is consumed and does
        // nothing.
        if (*number <= places.size()) {
            // The reference points into the local list, which keeps the Place alive while the
            // calls below change the focus and the session.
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

// The key is consumed even when no Place is selected, so it does not reach anything behind the
// list.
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
        // ⌘C is passed on when no Place is selected, when the selected one is removed, or when a
        // text control is editable or has a selection, so that copying text keeps working.
        if (!place || session.places().isPlaceRemoved(place->id) || context.editableText() ||
            (context.textControl != nullptr && context.textControl->hasSelection())) {
            return KeyVerdict::passOn;
        }
        context.commands.places().copySelectedPlaceValue();
        return KeyVerdict::consume;
    }
    if (key.keyCode == keyCode::backspace) {
        // ⌘⌫ both removes and restores. As the focus can stay on the removed row, acting on
        // repeats would flip the Place back and forth while the key is held.
        if (key.isRepeat || !place) {
            return KeyVerdict::consume;
        }
        return runPlaceAction(context, session.places().isPlaceRemoved(place->id)
                                           ? PlaceCommands::Command::restore
                                           : PlaceCommands::Command::remove);
    }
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
    // These shortcuts are swallowed so that they do nothing while the list is open.
    if (!key.isReturn() && isCommandLetter(key, {u"t", u"k", u"p", u"e", u"r", u"s"})) {
        return KeyVerdict::consume;
    }
    if (key.isReturn()) {
        if (place) {
            session.placesFlows().activatePlace(*place);
        }
        return KeyVerdict::consume;
    }
    return KeyVerdict::passOn;
}

// The order matters. The steps for particular editor keys come before placeEditorKeys, which takes
// whatever is left while the editor is open. resetPlaces comes after it, so ⇧⌘P does not reset the
// Places while one is being edited.
const std::array<OverlayKeyStep, 9> placeEditingSteps{{
    {"pasteThreadLink",
     [](const OverlayKeyContext& c) {
         // Applies with no tool open and the focus outside a list. The title field is excluded so
         // that a link pasted there stays text.
         return c.key.is(u"v", command) && !c.onList() && !c.session.tool() &&
                !c.focusIs(OverlayField::title);
     },
     pasteThreadLink},
    {"pastePlaces",
     [](const OverlayKeyContext& c) {
         // With the panel showing, a paste adds Places unless it is meant for text: the Place
         // editor, the title and the status keep it for themselves.
         return c.key.is(u"v", command) && c.session.isShowing(OverlayTool::Panel::places) &&
                !c.session.isToolOpen(OverlayTool::Kind::placeEditor) && !c.focusIs(OverlayField::title) &&
                !c.focusIs(OverlayField::status);
     },
     pastePlaces},
    {"deleteEditedPlace",
     [](const OverlayKeyContext& c) { return inPlaceEditor(c) && c.key.is(keyCode::backspace, command); },
     deleteEditedPlace},
    {"cyclePlaceIcon",
     [](const OverlayKeyContext& c) { return inPlaceEditor(c) && c.key.is(u"i", shiftCommand); },
     [](OverlayKeyContext& c) {
         if (c.composing()) {
             return KeyVerdict::passOn;
         }
         c.session.places().cyclePlaceIcon();
         return KeyVerdict::consume;
     }},
    {"switchPlaceField",
     [](const OverlayKeyContext& c) {
         // ⇥ and ⇧⇥ can share one step because with two fields forwards and backwards come to the
         // same thing.
         return inPlaceEditor(c) && c.key.keyCode == keyCode::tab && (c.key.has(none) || c.key.has(shift));
     },
     [](OverlayKeyContext& c) {
         return c.composing() ? KeyVerdict::passOn : switchPlaceField(c, OverlayField::placeValue);
     }},
    {"cancelPlace",
     [](const OverlayKeyContext& c) { return inPlaceEditor(c) && c.key.is(keyCode::escape, none); },
     [](OverlayKeyContext& c) {
         // While composing, esc goes on to the field instead of closing the editor, so unfinished
         // input does not cost the user the edit.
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
         return swallowed ? KeyVerdict::consume : KeyVerdict::passOn;
     }},
    {"resetPlaces",
     [](const OverlayKeyContext& c) {
         // Does not ask for the Places panel, so the shortcut also works from the status;
         // resetPlaces then puts the focus back there.
         return c.key.is(u"p", shiftCommand) && c.session.composer().canCompose();
     },
     [](OverlayKeyContext& c) {
         c.commands.places().resetPlaces();
         return KeyVerdict::consume;
     }},
}};

// placesTool comes first so that ⌘P can close the open list before placesCommandKey, which
// swallows that letter, gets to see it. placesOtherKeys must stay last, because its condition
// matches any key while the list is open.
const std::array<OverlayKeyStep, 4> placesToolSteps{{
    {"placesTool",
     [](const OverlayKeyContext& c) {
         return c.key.is(u"p", command) &&
                (c.session.thread() || c.session.screen().kind() == OverlayScreen::Kind::create);
     },
     [](OverlayKeyContext& c) {
         // The same key opens and closes the tool: with the panel already showing, it goes back
         // instead.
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
         // resetPlaces declines ⇧⌘P when the draft cannot be composed; with the list open the key
         // is then swallowed here.
         return c.key.is(u"p", shiftCommand) ? KeyVerdict::consume : KeyVerdict::passOn;
     }},
}};

} // namespace

// The span refers to a constant array that lives as long as the program, so callers may keep it.
std::span<const OverlayKeyStep> placeEditingKeySteps() {
    return placeEditingSteps;
}

std::span<const OverlayKeyStep> placesToolKeySteps() {
    return placesToolSteps;
}

} // namespace vorla

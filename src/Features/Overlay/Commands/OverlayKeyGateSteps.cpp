// The overlay router's first block: the gates that leave every key to a question, the palette or a tool
// with keys of its own; the overlay-wide Command keys (palette, list switches, Settings, undo and redo);
// the hand-over to History; and the Command keys of a thread that work on most screens.

#include "Features/Overlay/Commands/OverlayKeyContext.h"
#include "Features/Overlay/Session/Composer/ThreadComposer.h"
#include "Features/Overlay/Session/Flows/ComposerFlows.h"
#include "Features/Overlay/Session/Flows/NavigationFlows.h"
#include "Features/Overlay/Session/Flows/PlacesFlows.h"
#include "Features/Overlay/Session/Flows/UndoFlows.h"
#include "Features/Overlay/Session/History/HistoryEditor.h"
#include "Features/Overlay/Session/Navigation/ThreadNavigation.h"
#include "Features/Overlay/Session/Pasteboard.h"
#include "Features/Overlay/Session/Places/PlacesEditor.h"
#include "Features/Overlay/Session/Tags/TagEditor.h"
#include "Features/Settings/AppPreferences.h"
#include "Foundation/Unicode.h"

#include <algorithm>
#include <array>

namespace vorla {

namespace {

using namespace keyModifiers;

bool isUndoKey(const OverlayKeyEvent& key) {
    return key.keyText == u"z" && (key.has(command) || key.has(shiftCommand));
}

// Whether the focused text control keeps the undo key to itself, or passes on to the saved changes.
// Draft steps of the composer go before the text's own undo while the status text is as a draft step left
// it; a title or status draft never undoes a saved change underneath. Undo takes the text's own steps only
// while there are some: once the user's typing is undone, the next undo reaches the change before it.
bool undoInTextControl(OverlayKeyContext& context, UndoDirection direction) {
    OverlaySession& session = context.session;
    ThreadComposer& composer = session.composer();
    FocusedTextControl& text = *context.textControl;
    if (text.isComposing()) {
        return true;
    }
    if (context.focusIs(OverlayField::status) && composer.draftHistoryPrecedesText(direction) &&
        session.composerFlows().stepDraft(direction)) {
        return true;
    }
    if (direction == UndoDirection::undo && text.canUndo()) {
        text.undo();
        return true;
    }
    if (direction == UndoDirection::redo && (text.canUndo() || text.canRedo())) {
        if (text.canRedo()) {
            text.redo();
        }
        return true;
    }
    if (session.composerFlows().stepDraft(direction) || session.isToolOpen(OverlayTool::Kind::placeEditor) ||
        session.isToolOpen(OverlayTool::Kind::historyEditor) ||
        session.screen().kind() == OverlayScreen::Kind::create) {
        return true;
    }
    if (context.focusIs(OverlayField::title)) {
        const std::optional<WorkThread> open = session.thread();
        if (!open || !unicode::canonicallyEqual(composer.titleInput().text, open->title)) {
            return true;
        }
    }
    return context.focusIs(OverlayField::status) && session.composerFlows().hasStatusDraft();
}

KeyVerdict undoOrRedo(OverlayKeyContext& context) {
    const UndoDirection direction =
        context.key.modifiers.testFlag(KeyModifier::shift) ? UndoDirection::redo : UndoDirection::undo;
    OverlaySession& session = context.session;
    if (context.editableText() && undoInTextControl(context, direction)) {
        return KeyVerdict::consume;
    }
    if (session.isToolOpen(OverlayTool::Kind::placeEditor) ||
        session.isToolOpen(OverlayTool::Kind::historyEditor)) {
        return KeyVerdict::consume;
    }
    if (session.undoFlows().canStep(direction)) {
        session.undoFlows().step(direction);
    }
    return KeyVerdict::consume;
}

// The steps decide for the router; a key none of them takes goes on to the focused control.
KeyVerdict handTo(std::span<const OverlayKeyStep> steps, std::string_view unhandled,
                  OverlayKeyContext& context) {
    const std::optional<KeyDecision> decision = decideKey(steps, context);
    context.handedDecision = decision.value_or(KeyDecision{false, unhandled});
    return context.handedDecision->consumed ? KeyVerdict::consume : KeyVerdict::passOn;
}

// The tag picker and the reminder or snooze editor keep the keyboard while they are open.
bool keepsKeys(const OverlayKeyContext& context) {
    return (context.session.isToolOpen(OverlayTool::Kind::tags) && context.session.tagPicker()) ||
           (context.session.isShowing(OverlayTool::Panel::dateEditor) && context.session.dateEditor());
}

KeyVerdict handToHistory(OverlayKeyContext& context) {
    return handTo(historyKeySteps(), "historyUnhandled", context);
}

KeyVerdict handToTool(OverlayKeyContext& context) {
    if (context.session.isToolOpen(OverlayTool::Kind::tags)) {
        return handTo(tagPickerKeySteps(), "tagPickerUnhandled", context);
    }
    return handTo(dateEditorKeySteps(), "dateEditorUnhandled", context);
}

KeyVerdict toggleAccumulatedUpdates(OverlayKeyContext& context) {
    context.session.history().setUpdatesExpanded(!context.session.history().updatesExpanded());
    context.focus.setField(OverlayField::status);
    return KeyVerdict::consume;
}

bool showsAccumulatedUpdates(const OverlayKeyContext& context) {
    const std::optional<WorkThread> open = context.session.thread();
    return !context.session.isShowing(OverlayTool::Panel::places) &&
           context.session.composer().canCompose() && open && !open->accumulatedUpdates().isEmpty();
}

KeyVerdict showHistory(OverlayKeyContext& context) {
    if (context.session.isShowing(OverlayTool::Panel::places) ||
        (!context.session.thread() && !context.onList())) {
        return KeyVerdict::consume;
    }
    context.commands.history().show();
    return KeyVerdict::consume;
}

KeyVerdict copyThreadLink(OverlayKeyContext& context) {
    // A selection in the text is the text's own to copy.
    if (context.composing() || (context.textControl != nullptr && context.textControl->hasSelection())) {
        return KeyVerdict::passOn;
    }
    return context.session.navigationFlows().copyThread(std::nullopt) ? KeyVerdict::consume
                                                                      : KeyVerdict::passOn;
}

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

KeyVerdict cancelTitleEditing(OverlayKeyContext& context) {
    if (context.composing()) {
        return KeyVerdict::passOn;
    }
    context.commands.thread().cancelTitleEditing();
    return KeyVerdict::consume;
}

KeyVerdict passOn(OverlayKeyContext&) {
    return KeyVerdict::passOn;
}

// The keys of a thread's screen that act on its thread. On the screen of a thread that no longer exists
// they say so rather than doing nothing; Escape, the palette, undo and Settings keep their meaning there.
bool actsOnThread(const OverlayKeyEvent& key) {
    if (key.isReturn()) {
        return key.has(none) || key.has(command) || key.has(shiftCommand);
    }
    return key.is(keyCode::backspace, command) || key.is(u"t", shiftCommand) || key.is(u"u", shiftCommand) ||
           std::ranges::any_of(std::array{u"t", u"h", u"p", u"r", u"s"},
                               [&key](const char16_t* letter) { return key.is(letter, command); });
}

KeyVerdict reportGoneThread(OverlayKeyContext& context) {
    if (!context.key.isRepeat) {
        context.commands.reportGoneThread();
    }
    return KeyVerdict::consume;
}

const std::array<OverlayKeyStep, 16> gateSteps{{
    {"questionPending", [](const OverlayKeyContext& c) { return c.session.confirmation().has_value(); },
     passOn},
    {"palettePresented", [](const OverlayKeyContext& c) { return c.actionsPresented; },
     [](OverlayKeyContext& c) { return handTo(actionsPaletteKeySteps(), "paletteUnhandled", c); }},
    {"actionsPalette", [](const OverlayKeyContext& c) { return c.key.is(u"k", command) && !keepsKeys(c); },
     [](OverlayKeyContext& c) {
         if (c.showActions) {
             c.showActions({});
         }
         return KeyVerdict::consume;
     }},
    {"toolKeepsKeys", keepsKeys, handToTool},
    {"resolvedList", [](const OverlayKeyContext& c) { return c.key.is(u"r", shiftCommand) && c.onList(); },
     [](OverlayKeyContext& c) {
         c.commands.list().toggleResolvedThreads();
         return KeyVerdict::consume;
     }},
    {"snoozedList", [](const OverlayKeyContext& c) { return c.key.is(u"s", shiftCommand) && c.onList(); },
     [](OverlayKeyContext& c) {
         c.commands.list().toggleSnoozedThreads();
         return KeyVerdict::consume;
     }},
    {"settings", [](const OverlayKeyContext& c) { return c.key.is(u",", command); },
     [](OverlayKeyContext& c) {
         c.session.services().onOpenSettings();
         return KeyVerdict::consume;
     }},
    {"undoRedo", [](const OverlayKeyContext& c) { return isUndoKey(c.key); }, undoOrRedo},
    {"goneThread",
     [](const OverlayKeyContext& c) {
         return !c.session.tool() && c.commands.threadIsGone() && actsOnThread(c.key);
     },
     reportGoneThread},
    {"history", [](const OverlayKeyContext& c) { return c.session.isShowing(OverlayTool::Panel::history); },
     handToHistory},
    {"accumulatedUpdates",
     [](const OverlayKeyContext& c) { return c.key.is(u"u", shiftCommand) && showsAccumulatedUpdates(c); },
     toggleAccumulatedUpdates},
    {"historyTool", [](const OverlayKeyContext& c) { return c.key.is(u"h", command); }, showHistory},
    {"copyThreadLink",
     [](const OverlayKeyContext& c) { return c.key.is(u"c", command) && !c.session.tool(); }, copyThreadLink},
    {"pasteThreadLink",
     [](const OverlayKeyContext& c) {
         return c.key.is(u"v", command) && !c.onList() && !c.session.tool() &&
                !c.focusIs(OverlayField::title);
     },
     pasteThreadLink},
    {"pastePlaces",
     [](const OverlayKeyContext& c) {
         return c.key.is(u"v", command) && c.session.isShowing(OverlayTool::Panel::places) &&
                !c.session.isToolOpen(OverlayTool::Kind::placeEditor) && !c.focusIs(OverlayField::title) &&
                !c.focusIs(OverlayField::status);
     },
     pastePlaces},
    {"cancelTitleEditing",
     [](const OverlayKeyContext& c) {
         // Suggestions under the title go first: the tag completion step closes them.
         return c.key.is(keyCode::escape, none) && c.focusIs(OverlayField::title) && !c.onList() &&
                !c.session.isShowing(OverlayTool::Panel::places) &&
                !c.session.tags().showsSuggestions(OverlayField::title);
     },
     cancelTitleEditing},
}};

} // namespace

std::span<const OverlayKeyStep> gateAndCommandKeySteps() {
    return gateSteps;
}

} // namespace vorla

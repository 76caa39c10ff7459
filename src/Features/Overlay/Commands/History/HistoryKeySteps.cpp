// The keys that show History (a thread's saved statuses) or its accumulated updates, and the keys of the
// History tool and of its editor (one saved status being edited), once the overlay-wide keys are past.

#include "Features/Overlay/Commands/OverlayKeyContext.h"
#include "Features/Overlay/Session/Composer/ThreadComposer.h"
#include "Features/Overlay/Session/Flows/HistoryFlows.h"
#include "Features/Overlay/Session/History/HistoryEditor.h"

#include <algorithm>
#include <array>

namespace vorla {

namespace {

using namespace keyModifiers;

bool inEditor(const OverlayKeyContext& context) {
    return context.session.isToolOpen(OverlayTool::Kind::historyEditor);
}

// True whenever the editor is closed, even if History is not showing. It means the list only
// because these steps are reached through the "history" step, whose guard checks the panel.
bool inList(const OverlayKeyContext& context) {
    return !context.session.isToolOpen(OverlayTool::Kind::historyEditor);
}

KeyVerdict saveEditedStatus(OverlayKeyContext& context) {
    // A repeat is swallowed without saving, so holding Return saves once. The focus is cleared
    // only when the save succeeds; after a failure the user is still in the field.
    if (!context.key.isRepeat && context.session.historyFlows().saveEditedStatus()) {
        context.focus.setField(std::nullopt);
    }
    return KeyVerdict::consume;
}

KeyVerdict switchEditedTurn(OverlayKeyContext& context) {
    context.session.history().toggleTurn();
    // Puts the keyboard back in the status text, so typing can go on after the switch.
    context.focus.setField(OverlayField::historyStatus);
    return KeyVerdict::consume;
}

KeyVerdict moveHistorySelection(OverlayKeyContext& context, qsizetype offset, Wrapping wrapping) {
    context.session.history().moveSelection(offset, wrapping);
    return KeyVerdict::consume;
}

// Runs only for keys without modifiers. The arrows, j and k stop at the ends of the list, while
// Tab, handled in its own step, wraps round.
KeyVerdict plainListKey(OverlayKeyContext& context) {
    const OverlayKeyEvent& key = context.key;
    if (key.keyCode == keyCode::downArrow || key.keyText == u"j") {
        return moveHistorySelection(context, 1, Wrapping::clamped);
    }
    if (key.keyCode == keyCode::upArrow || key.keyText == u"k") {
        return moveHistorySelection(context, -1, Wrapping::clamped);
    }
    if (key.isReturn()) {
        // The Return that opened the editor may still be held, and its repeats are swallowed here
        // as they are in saveEditedStatus(), so one press does not open and then save.
        if (!key.isRepeat) {
            context.session.historyFlows().showStatusEditor();
        }
        return KeyVerdict::consume;
    }
    return KeyVerdict::passOn;
}

// Its guard is inList alone, but plainListKey() never answers next, so only keys with modifiers
// get this far. Return is swallowed with any of them. Ctrl+C, for one, gets next here and then
// passOn from commandRule().
KeyVerdict modifiedListKey(OverlayKeyContext& context) {
    if (context.key.isReturn()) {
        return KeyVerdict::consume;
    }
    if (context.key.is(keyCode::backspace, command)) {
        if (!context.key.isRepeat) {
            context.commands.history().requestStatusDeletion();
        }
        return KeyVerdict::consume;
    }
    return KeyVerdict::next;
}

// The shortcuts of other screens do nothing while History is open.
KeyVerdict commandRule(OverlayKeyContext& context) {
    const OverlayKeyEvent& key = context.key;
    const bool swallowed =
        std::ranges::any_of(std::array{u"h", u"p", u"t", u"r", u"e", u"n"},
                            [&key](const char16_t* letter) { return key.keyText == letter; });
    return (swallowed || key.isReturn()) ? KeyVerdict::consume : KeyVerdict::passOn;
}

// Order matters, as the first verdict other than next decides. Input-method text comes first so
// that composing is not disturbed, and the save and Places steps must precede commandRule(), which
// would swallow their keys. Keep the array size equal to the number of entries: spare ones would
// hold null function pointers.
const std::array<OverlayKeyStep, 9> historySteps{{
    {"historyInputMethod", [](const OverlayKeyContext& c) { return c.composing(); },
     [](OverlayKeyContext&) { return KeyVerdict::passOn; }},
    {"historyBack", [](const OverlayKeyContext& c) { return c.key.is(keyCode::escape, none); },
     [](OverlayKeyContext& c) {
         c.commands.back();
         return KeyVerdict::consume;
     }},
    {"historyPlacesReversion",
     [](const OverlayKeyContext& c) { return inEditor(c) && c.key.is(u"p", shiftCommand); },
     [](OverlayKeyContext& c) {
         c.session.history().togglePlacesReversion();
         return KeyVerdict::consume;
     }},
    {"historySave",
     [](const OverlayKeyContext& c) {
         // Command is left out of the mask, so Return and Command+Return both save, while
         // Shift+Return is not taken and can add a line to the status.
         const KeyModifiers others = KeyModifier::shift | KeyModifier::control | KeyModifier::option;
         return inEditor(c) && c.key.isReturn() && !(c.key.modifiers & others);
     },
     saveEditedStatus},
    {"historyTurn",
     [](const OverlayKeyContext& c) {
         // Both directions do the same here, because the action is a toggle.
         return inEditor(c) && c.key.keyCode == keyCode::tab && (c.key.has(none) || c.key.has(shift));
     },
     switchEditedTurn},
    {"historyTab",
     [](const OverlayKeyContext& c) {
         return inList(c) && c.key.keyCode == keyCode::tab && (c.key.has(none) || c.key.has(shift));
     },
     [](OverlayKeyContext& c) {
         return moveHistorySelection(c, c.key.has(shift) ? -1 : 1, Wrapping::wrapping);
     }},
    {"historyListKeys", [](const OverlayKeyContext& c) { return inList(c) && c.key.has(none); },
     plainListKey},
    {"historyModifiedKeys", inList, modifiedListKey},
    {"historyCommandKeys",
     [](const OverlayKeyContext& c) { return c.key.modifiers.testFlag(KeyModifier::command); }, commandRule},
}};

KeyVerdict toggleAccumulatedUpdates(OverlayKeyContext& context) {
    context.session.history().setUpdatesExpanded(!context.session.history().updatesExpanded());
    context.focus.setField(OverlayField::status);
    return KeyVerdict::consume;
}

// Part of the step's guard, not of its action, so when there are no updates to show the key stays
// open to later steps.
bool showsAccumulatedUpdates(const OverlayKeyContext& context) {
    const std::optional<WorkThread> open = context.session.thread();
    return context.inTextFields() && context.session.composer().canCompose() && open &&
           !open->accumulatedUpdates().isEmpty();
}

KeyVerdict showHistory(OverlayKeyContext& context) {
    // The shortcut is consumed even when History cannot be shown, so it does not reach the focused
    // control. With no thread open it still works from the list, where show() opens the selected
    // thread first.
    if (!context.inTextFields() || (!context.session.thread() && !context.onList())) {
        return KeyVerdict::consume;
    }
    context.commands.history().show();
    return KeyVerdict::consume;
}

// The "history" step stands first so that an open History sees the keys before the shortcuts
// below. Command+H then ends in commandRule(), which swallows it, and does not show History a
// second time.
const std::array<OverlayKeyStep, 3> historyShortcutSteps{{
    {"history", [](const OverlayKeyContext& c) { return c.session.isShowing(OverlayTool::Panel::history); },
     [](OverlayKeyContext& c) { return handKeyTo(historyKeySteps(), "historyUnhandled", c); }},
    {"accumulatedUpdates",
     [](const OverlayKeyContext& c) { return c.key.is(u"u", shiftCommand) && showsAccumulatedUpdates(c); },
     toggleAccumulatedUpdates},
    {"historyTool", [](const OverlayKeyContext& c) { return c.key.is(u"h", command); }, showHistory},
}};

} // namespace

// The spans returned here and below view constant arrays that last as long as the program, so
// callers may keep them.
std::span<const OverlayKeyStep> historyKeySteps() {
    return historySteps;
}

std::span<const OverlayKeyStep> historyShortcutKeySteps() {
    return historyShortcutSteps;
}

} // namespace vorla

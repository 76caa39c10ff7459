// The overlay router's shared steps: the gates that leave every key to a question, the palette or a tool
// with keys of its own; the overlay-wide Command keys (palette, Settings, undo and redo); the text an input
// method is composing; and Escape, which goes back.

#include "Features/Overlay/Commands/OverlayKeyContext.h"
#include "Features/Overlay/Session/Composer/ThreadComposer.h"
#include "Features/Overlay/Session/Flows/ComposerFlows.h"
#include "Features/Overlay/Session/Flows/UndoFlows.h"
#include "Foundation/Unicode.h"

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

// The tag picker and the reminder or snooze editor keep the keyboard while they are open.
bool keepsKeys(const OverlayKeyContext& context) {
    return (context.session.isToolOpen(OverlayTool::Kind::tags) && context.session.tagPicker()) ||
           (context.session.isShowing(OverlayTool::Panel::dateEditor) && context.session.dateEditor());
}

KeyVerdict handToTool(OverlayKeyContext& context) {
    if (context.session.isToolOpen(OverlayTool::Kind::tags)) {
        return handKeyTo(tagPickerKeySteps(), "tagPickerUnhandled", context);
    }
    return handKeyTo(dateEditorKeySteps(), "dateEditorUnhandled", context);
}

KeyVerdict passOn(OverlayKeyContext&) {
    return KeyVerdict::passOn;
}

const std::array<OverlayKeyStep, 6> gateSteps{{
    {"questionPending", [](const OverlayKeyContext& c) { return c.session.confirmation().has_value(); },
     passOn},
    {"palettePresented", [](const OverlayKeyContext& c) { return c.actionsPresented; },
     [](OverlayKeyContext& c) { return handKeyTo(actionsPaletteKeySteps(), "paletteUnhandled", c); }},
    {"actionsPalette", [](const OverlayKeyContext& c) { return c.key.is(u"k", command) && !keepsKeys(c); },
     [](OverlayKeyContext& c) {
         if (c.showActions) {
             c.showActions({});
         }
         return KeyVerdict::consume;
     }},
    {"toolKeepsKeys", keepsKeys, handToTool},
    {"settings", [](const OverlayKeyContext& c) { return c.key.is(u",", command); },
     [](OverlayKeyContext& c) {
         c.session.services().onOpenSettings();
         return KeyVerdict::consume;
     }},
    {"undoRedo", [](const OverlayKeyContext& c) { return isUndoKey(c.key); }, undoOrRedo},
}};

const std::array<OverlayKeyStep, 1> inputMethodSteps{{
    {"inputMethod", [](const OverlayKeyContext& c) { return c.inTextFields() && c.composing(); }, passOn},
}};

const std::array<OverlayKeyStep, 1> backSteps{{
    {"back", [](const OverlayKeyContext& c) { return c.key.is(keyCode::escape, none); },
     [](OverlayKeyContext& c) {
         c.commands.back();
         return KeyVerdict::consume;
     }},
}};

} // namespace

KeyVerdict handKeyTo(std::span<const OverlayKeyStep> steps, std::string_view unhandled,
                     OverlayKeyContext& context) {
    const std::optional<KeyDecision> decision = decideKey(steps, context);
    context.handedDecision = decision.value_or(KeyDecision{false, unhandled});
    return context.handedDecision->consumed ? KeyVerdict::consume : KeyVerdict::passOn;
}

std::span<const OverlayKeyStep> overlayGateKeySteps() {
    return gateSteps;
}

std::span<const OverlayKeyStep> inputMethodKeySteps() {
    return inputMethodSteps;
}

std::span<const OverlayKeyStep> backKeySteps() {
    return backSteps;
}

} // namespace vorla

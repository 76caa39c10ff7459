// The keys of the tag picker while it is open: the overlay-wide keys give way to them, so the picker keeps
// the keyboard.

#include "Features/Overlay/Commands/OverlayKeyContext.h"
#include "Features/Overlay/Commands/Tags/TagToolActions.h"
#include "Features/Overlay/Session/Tags/TagPicker.h"

#include <array>

namespace vorla {

namespace {

using namespace keyModifiers;

KeyVerdict closePicker(OverlayKeyContext& context) {
    context.commands.tags().closePicker();
    return KeyVerdict::consume;
}

// The next and previous steps share this with a delta of 1 or -1. The key is consumed even when no
// picker is left to move in.
KeyVerdict movePickerSelection(OverlayKeyContext& context, int delta) {
    // Held by the step: the picker may close meanwhile.
    if (const std::shared_ptr<TagPicker> picker = context.session.tagPicker()) {
        picker->moveSelection(delta);
    }
    return KeyVerdict::consume;
}

// The order carries meaning: the two shortcuts stand above the input-method step, so they work
// during a composition, while Escape, Return, Tab and the arrows stand below it and are left to
// the composition.
const std::array<OverlayKeyStep, 7> pickerSteps{{
    {"tagPickerActions", [](const OverlayKeyContext& c) { return c.key.is(u"k", command); },
     [](OverlayKeyContext& c) {
         // The callback may be empty; Ctrl+K is consumed either way.
         if (c.showActions) {
             // The close row can run after this key event is over, so it captures a copy of the
             // commands and not the context reference.
             c.showActions(
                 tagToolActions::pickerRequest(c.session.tagPicker(), [commands = c.commands]() mutable {
                     commands.tags().closePicker();
                 }));
         }
         return KeyVerdict::consume;
     }},
    {"tagPickerCloseKey", [](const OverlayKeyContext& c) { return c.key.is(u"t", shiftCommand); },
     closePicker},
    // An input method composing in the field keeps the rest.
    {"tagPickerInputMethod", [](const OverlayKeyContext& c) { return c.composing(); },
     [](OverlayKeyContext&) { return KeyVerdict::passOn; }},
    {"tagPickerEscape", [](const OverlayKeyContext& c) { return c.key.is(keyCode::escape, none); },
     closePicker},
    {"tagPickerToggle", [](const OverlayKeyContext& c) { return c.key.isReturn() && c.key.hasNoModifiers(); },
     [](OverlayKeyContext& c) {
         // The picker is looked up when the key arrives. Without one Return toggles nothing.
         if (const std::shared_ptr<TagPicker> picker = c.session.tagPicker()) {
             picker->toggleSelected();
         }
         return KeyVerdict::consume;
     }},
    {"tagPickerNext",
     [](const OverlayKeyContext& c) {
         // Tab counts here just without modifiers; Shift+Tab belongs to the step below.
         return c.key.is(keyCode::tab, none) || c.key.is(keyCode::downArrow, none) || c.key.is(u"j", command);
     },
     [](OverlayKeyContext& c) { return movePickerSelection(c, 1); }},
    {"tagPickerPrevious",
     [](const OverlayKeyContext& c) {
         return c.key.is(keyCode::upArrow, none) || c.key.is(keyCode::tab, shift) ||
                c.key.is(keyCode::upArrow, command);
     },
     [](OverlayKeyContext& c) { return movePickerSelection(c, -1); }},
}};

} // namespace

// The span points at the static array above, so it stays valid after the call returns.
std::span<const OverlayKeyStep> tagPickerKeySteps() {
    return pickerSteps;
}

} // namespace vorla

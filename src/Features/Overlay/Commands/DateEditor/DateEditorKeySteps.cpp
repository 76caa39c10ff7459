// The keys of the reminder and snooze editor while it is open: the overlay-wide keys give way to them. In
// calendar mode the calendar keeps the arrows, Return and Tab.

#include "Features/Overlay/Commands/DateEditor/DateEditorActions.h"
#include "Features/Overlay/Commands/OverlayKeyContext.h"
#include "Features/Overlay/Session/DateEditor/ThreadDateEditor.h"
#include "Foundation/Unicode.h"

#include <array>

namespace vorla {

namespace {

using namespace keyModifiers;

// Held by the step: saving or leaving closes the editor, and the session lets go of it meanwhile.
std::shared_ptr<ThreadDateEditor> editorOf(const OverlayKeyContext& context) {
    return context.session.dateEditor();
}

bool choosingDate(const OverlayKeyContext& context) {
    return editorOf(context)->choosingDate();
}

// Once the editor closed, the screen's own field has the keyboard at once, as after Escape.
KeyVerdict focusAfterClosing(OverlayKeyContext& context) {
    if (!context.session.dateEditor()) {
        context.commands.focusCurrentSurface();
    }
    return KeyVerdict::consume;
}

KeyVerdict apply(OverlayKeyContext& context) {
    editorOf(context)->applySelection();
    return focusAfterClosing(context);
}

KeyVerdict moveHighlight(OverlayKeyContext& context, int step) {
    editorOf(context)->moveSelection(step);
    return KeyVerdict::consume;
}

// An empty field removes the present value; with text, the key deletes text.
KeyVerdict removeFromEmptyField(OverlayKeyContext& context) {
    const std::shared_ptr<ThreadDateEditor> editor = editorOf(context);
    const QString text = context.textControl != nullptr ? context.textControl->text() : editor->input().text;
    if (editor->choosingDate() || !unicode::isBlank(text)) {
        return KeyVerdict::passOn;
    }
    if (!context.key.isRepeat) {
        editor->save(std::nullopt);
    }
    return focusAfterClosing(context);
}

// Editing, quitting, hiding, minimising and the window's own keys keep working with Ctrl held.
KeyVerdict dateEditorCommandKey(OverlayKeyContext& context) {
    const QString& letter = context.key.keyText;
    const bool passed = letter.size() == 1 && QStringView(u"acvxzqhmw").contains(letter.front());
    return passed ? KeyVerdict::passOn : KeyVerdict::consume;
}

const std::array<OverlayKeyStep, 10> editorSteps{{
    {"dateEditorInputMethod", [](const OverlayKeyContext& c) { return c.composing(); },
     [](OverlayKeyContext&) { return KeyVerdict::passOn; }},
    {"dateEditorActions", [](const OverlayKeyContext& c) { return c.key.is(u"k", command); },
     [](OverlayKeyContext& c) {
         if (c.showActions) {
             c.showActions(dateEditorActions::request(editorOf(c)));
         }
         return KeyVerdict::consume;
     }},
    {"dateEditorRemove", [](const OverlayKeyContext& c) { return c.key.is(keyCode::backspace, command); },
     removeFromEmptyField},
    {"dateEditorSave", [](const OverlayKeyContext& c) { return c.key.isReturn() && c.key.has(command); },
     apply},
    {"dateEditorIncludesTime",
     [](const OverlayKeyContext& c) { return c.key.is(u"t", command) && choosingDate(c); },
     [](OverlayKeyContext& c) {
         const std::shared_ptr<ThreadDateEditor> editor = editorOf(c);
         editor->setIncludesTime(!editor->includesTime());
         return KeyVerdict::consume;
     }},
    {"dateEditorCommandKeys",
     [](const OverlayKeyContext& c) { return c.key.modifiers.testFlag(KeyModifier::command); },
     dateEditorCommandKey},
    {"dateEditorTab",
     [](const OverlayKeyContext& c) {
         return !choosingDate(c) && (c.key.is(keyCode::tab, none) || c.key.is(keyCode::tab, shift));
     },
     [](OverlayKeyContext& c) { return moveHighlight(c, c.key.has(shift) ? -1 : 1); }},
    // Back from the calendar to the field, else out of the editor, saving nothing.
    {"dateEditorEscape", [](const OverlayKeyContext& c) { return c.key.is(keyCode::escape, none); },
     [](OverlayKeyContext& c) {
         const std::shared_ptr<ThreadDateEditor> editor = editorOf(c);
         if (editor->choosingDate()) {
             editor->returnToInput();
         } else {
             c.commands.dateEditor().close();
         }
         return KeyVerdict::consume;
     }},
    {"dateEditorReturn",
     [](const OverlayKeyContext& c) {
         return c.key.isReturn() && c.key.hasNoModifiers() && !choosingDate(c);
     },
     apply},
    {"dateEditorArrows",
     [](const OverlayKeyContext& c) {
         return !choosingDate(c) && (c.key.is(keyCode::downArrow, none) || c.key.is(keyCode::upArrow, none));
     },
     [](OverlayKeyContext& c) { return moveHighlight(c, c.key.keyCode == keyCode::downArrow ? 1 : -1); }},
}};

} // namespace

std::span<const OverlayKeyStep> dateEditorKeySteps() {
    return editorSteps;
}

} // namespace vorla

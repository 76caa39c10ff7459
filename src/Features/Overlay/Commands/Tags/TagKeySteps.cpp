// The keys that open the tag picker and that complete a hashtag in the search or the title.

#include "Features/Overlay/Commands/OverlayKeyContext.h"
#include "Features/Overlay/Session/Flows/TagFlows.h"
#include "Features/Overlay/Session/List/OverlayList.h"
#include "Features/Overlay/Session/Tags/TagEditor.h"

#include <array>

namespace vorla {

namespace {

using namespace keyModifiers;

KeyVerdict completeTag(OverlayKeyContext& context) {
    OverlaySession& session = context.session;
    const OverlayField field = *context.focus.field();
    const bool inSearch = field.kind == OverlayField::search;
    if (context.key.isReturn() && session.tagFlows().confirm(field)) {
        return KeyVerdict::consume;
    }
    if (context.key.keyCode == keyCode::tab && !session.tags().suggestions(field).isEmpty()) {
        session.tagFlows().cycle(field);
        return KeyVerdict::consume;
    }
    if (context.key.keyCode == keyCode::escape && session.tags().showsSuggestions(field)) {
        // The suggestions stay away until the text changes.
        session.tags().dismiss(field);
        return KeyVerdict::consume;
    }
    // Tab does not leave the title while a new hashtag is being typed.
    if (context.key.keyCode == keyCode::tab && !inSearch && session.tags().completion(field)) {
        return KeyVerdict::consume;
    }
    if (inSearch && context.key.keyCode == keyCode::backspace && session.list().backspaceSearchFilter()) {
        return KeyVerdict::consume;
    }
    return KeyVerdict::next;
}

const std::array<OverlayKeyStep, 1> tagPickerShortcutSteps{{
    {"tagPicker", [](const OverlayKeyContext& c) { return c.inTextFields() && c.key.is(u"t", shiftCommand); },
     [](OverlayKeyContext& c) {
         c.commands.tags().showPicker();
         return KeyVerdict::consume;
     }},
}};

const std::array<OverlayKeyStep, 1> tagCompletionSteps{{
    {"tagCompletion",
     [](const OverlayKeyContext& c) {
         return c.inTextFields() && c.key.has(none) &&
                (c.focusIs(OverlayField::search) || c.focusIs(OverlayField::title));
     },
     completeTag},
}};

} // namespace

std::span<const OverlayKeyStep> tagPickerShortcutKeySteps() {
    return tagPickerShortcutSteps;
}

std::span<const OverlayKeyStep> tagCompletionKeySteps() {
    return tagCompletionSteps;
}

} // namespace vorla

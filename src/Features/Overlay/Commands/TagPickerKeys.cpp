/*
 * Turns a key press into one of four picker callbacks and tells the caller whether the key was
 * taken. The tests run in order: an open palette refuses the key, the two shortcuts come next,
 * then the composition check, then plain keys and finally the other modified ones. The callbacks
 * are called unchecked, so all of them must be set first, as calling an empty std::function
 * throws.
 */
#include "Features/Overlay/Commands/TagPickerKeys.h"

#include "Features/Overlay/Commands/FocusedTextControl.h"
#include "Features/Overlay/Commands/OverlayKeyEvent.h"

namespace vorla {

bool TagPickerKeys::handle(const OverlayKeyEvent& key, const FocusedTextControl* control,
                           bool actionsPresented) const {
    if (actionsPresented) {
        return false;
    }
    if (key.is(u"k", KeyModifier::command)) {
        openActions();
        return true;
    }
    if (key.is(u"t", KeyModifier::command | KeyModifier::shift)) {
        close();
        return true;
    }
    if (control != nullptr && control->isComposing()) {
        return false;
    }
    if (key.hasNoModifiers()) {
        if (key.keyCode == keyCode::escape) {
            close();
        } else if (key.isReturn()) {
            toggleSelected();
        } else if (key.keyCode == keyCode::tab || key.keyCode == keyCode::downArrow) {
            moveSelection(1);
        } else if (key.keyCode == keyCode::upArrow) {
            moveSelection(-1);
        } else {
            // Ordinary typing, such as a plain letter, ends here untaken.
            return false;
        }
        return true;
    }
    if (key.is(keyCode::tab, KeyModifier::shift) || key.is(keyCode::upArrow, KeyModifier::command)) {
        moveSelection(-1);
        return true;
    }
    if (key.is(u"j", KeyModifier::command)) {
        moveSelection(1);
        return true;
    }
    return false;
}

} // namespace vorla

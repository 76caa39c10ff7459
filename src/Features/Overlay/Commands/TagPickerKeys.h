#pragma once

#include <functional>

namespace vorla {

class FocusedTextControl;
struct OverlayKeyEvent;

// The tag picker's own keys, offered every key of the overlay before its key router sees them.
struct TagPickerKeys {
    std::function<void()> openActions;
    std::function<void()> close;
    std::function<void()> toggleSelected;
    std::function<void(int delta)> moveSelection;

    // Whether the picker took the key. While the actions palette is up it takes none, and while an input
    // method composes in the field only Ctrl+K and Ctrl+Shift+T, so the composition keeps its keys.
    bool handle(const OverlayKeyEvent& key, const FocusedTextControl* control, bool actionsPresented) const;
};

} // namespace vorla

#pragma once

namespace vorla {

// The actions palette while it is shown, as its keys act on it: the overlay's key router offers it every key
// first.
class ShownActionsPalette {
public:
    // Closes the palette, running nothing.
    virtual void dismiss() = 0;
    // Closes the palette and then runs the selected row; nothing without one.
    virtual void runSelection() = 0;
    // ±1 through the runnable rows, wrapping at either end.
    virtual void moveSelection(int offset) = 0;

protected:
    ~ShownActionsPalette() = default;
};

} // namespace vorla

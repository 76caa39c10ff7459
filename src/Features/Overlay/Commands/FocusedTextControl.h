#pragma once

#include <QString>

namespace vorla {

// The text control that holds the keyboard when a key arrives, as the key routers need to see it: some keys
// belong to the text (an input method's unfinished text, a selection to copy, the control's own undo), and
// the routers must leave those alone. The key monitor describes the focused text field or editor through it.
class FocusedTextControl {
public:
    virtual ~FocusedTextControl() = default;

    // An input method holds text not yet committed.
    virtual bool isComposing() const = 0;
    virtual bool isEditable() const = 0;
    virtual QString text() const = 0;
    // Some text is selected, not just a caret.
    virtual bool hasSelection() const = 0;
    // The control's own undo history.
    virtual bool canUndo() const = 0;
    virtual bool canRedo() const = 0;
    virtual void undo() = 0;
    virtual void redo() = 0;
};

} // namespace vorla

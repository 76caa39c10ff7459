#pragma once

#include "Features/Overlay/Commands/OverlayAction.h"

#include <QList>
#include <functional>

namespace vorla {

class FocusedTextControl;
class ThreadDateEditor;
struct OverlayKeyEvent;

// The keys and the palette rows of the reminder and snooze editor. Its keys come before the overlay's own
// router: Return saves, the arrows and Tab move the highlight, Escape steps back, Ctrl+Backspace in an empty
// field removes, and in calendar mode the calendar keeps the arrows, Return and Tab. Holds nothing of its
// own, so callers make one whenever they need it.
class DateEditorCommands {
public:
    // Opens the actions palette with the editor's rows; none while no palette can show them.
    using ShowActions = std::function<void(const QList<OverlayAction>& rows)>;

    DateEditorCommands(ThreadDateEditor& editor, ShowActions showActions);

    // True when the editor took the key; the focused control (the field or the calendar) gets the others.
    bool handleKey(const OverlayKeyEvent& key, const FocusedTextControl* textControl);
    // The rows the palette lists for the editor, in order.
    QList<OverlayAction> actions() const;
    void openActions();

private:
    bool handleCommandKey(const OverlayKeyEvent& key, const FocusedTextControl* textControl);
    bool handlePlainKey(const OverlayKeyEvent& key);
    void removeFromEmptyField(const OverlayKeyEvent& key, const FocusedTextControl* textControl);

    ThreadDateEditor& m_editor;
    ShowActions m_showActions;
};

} // namespace vorla

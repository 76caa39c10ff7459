#pragma once

#include "Features/Overlay/Commands/Palette/OverlayActionsPresentation.h"
#include "Features/Overlay/Session/OverlayTextInput.h"
#include "Foundation/Date.h"

#include <QString>

namespace vorla {

class OverlayFocus;
class OverlaySession;

// Opening and closing the open thread's reminder or snooze editor, and what the user does in it; nothing
// while it is closed.
class DateEditorCommands {
public:
    DateEditorCommands(OverlaySession& session, OverlayFocus& focus);

    void showReminder();
    void showSnooze();
    // Leaves the editor with its error, for the screen's own field.
    void close();

    void editInput(const OverlayTextInput& input);
    void chooseDate(Date date);
    void includeTime(bool includesTime);
    // Saves the row's value, or opens the calendar for the calendar entry.
    void choose(const QString& id);
    void applySelection();
    void returnToInput();
    OverlayActionsRequest actions() const;

private:
    OverlaySession* m_session;
    OverlayFocus* m_focus;
};

} // namespace vorla

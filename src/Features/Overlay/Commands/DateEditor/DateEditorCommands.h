#pragma once

namespace vorla {

class OverlayFocus;
class OverlaySession;

// Opening and closing the open thread's reminder or snooze editor.
class DateEditorCommands {
public:
    DateEditorCommands(OverlaySession& session, OverlayFocus& focus);

    void showReminder();
    void showSnooze();
    // Leaves the editor with its error, for the screen's own field.
    void close();

private:
    OverlaySession* m_session;
    OverlayFocus* m_focus;
};

} // namespace vorla

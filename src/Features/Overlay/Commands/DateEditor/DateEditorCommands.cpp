#include "Features/Overlay/Commands/DateEditor/DateEditorCommands.h"

#include "Features/Overlay/Commands/OverlayCommands.h"
#include "Features/Overlay/Session/OverlaySession.h"
#include "Features/Overlay/Session/OverlayStatusLine.h"

namespace vorla {

DateEditorCommands::DateEditorCommands(OverlaySession& session, OverlayFocus& focus)
    : m_session(&session)
    , m_focus(&focus) {}

void DateEditorCommands::showReminder() {
    m_session->setTool(OverlayTool::reminder());
}

void DateEditorCommands::showSnooze() {
    m_session->setTool(OverlayTool::snooze());
}

void DateEditorCommands::close() {
    m_session->status().setError(std::nullopt);
    m_session->setTool(std::nullopt);
    OverlayCommands(*m_session, *m_focus).focusCurrentSurface();
}

} // namespace vorla

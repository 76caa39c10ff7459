/*
 * Passes what the user does on the overlay's screen to the date editor that the session holds. The
 * two show methods and close() set or clear the session's tool; the edits ask the session for its
 * editor on each call and do nothing when it has none. Only pointers to the session and the focus
 * are kept, so both must outlive this object.
 */
#include "Features/Overlay/Commands/DateEditor/DateEditorCommands.h"

#include "Features/Overlay/Commands/DateEditor/DateEditorActions.h"
#include "Features/Overlay/Commands/OverlayCommands.h"
#include "Features/Overlay/Session/DateEditor/ThreadDateEditor.h"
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
    // The tool goes before the focus is moved, so that the surface focused is the one left once
    // the editor is gone.
    m_session->status().setError(std::nullopt);
    m_session->setTool(std::nullopt);
    OverlayCommands(*m_session, *m_focus).focusCurrentSurface();
}

void DateEditorCommands::editInput(const OverlayTextInput& input) {
    if (const std::shared_ptr<ThreadDateEditor> editor = m_session->dateEditor()) {
        editor->setInput(input);
    }
}

void DateEditorCommands::chooseDate(Date date) {
    if (const std::shared_ptr<ThreadDateEditor> editor = m_session->dateEditor()) {
        editor->setDate(date);
    }
}

void DateEditorCommands::includeTime(bool includesTime) {
    if (const std::shared_ptr<ThreadDateEditor> editor = m_session->dateEditor()) {
        editor->setIncludesTime(includesTime);
    }
}

void DateEditorCommands::choose(const QString& id) {
    if (const std::shared_ptr<ThreadDateEditor> editor = m_session->dateEditor()) {
        editor->choose(id);
    }
}

void DateEditorCommands::applySelection() {
    // The local shared pointer keeps the editor alive through the call, since saving can close it
    // and make the session let go of it.
    if (const std::shared_ptr<ThreadDateEditor> editor = m_session->dateEditor()) {
        editor->applySelection();
    }
}

void DateEditorCommands::returnToInput() {
    if (const std::shared_ptr<ThreadDateEditor> editor = m_session->dateEditor()) {
        editor->returnToInput();
    }
}

OverlayActionsRequest DateEditorCommands::actions() const {
    return dateEditorActions::request(m_session->dateEditor());
}

} // namespace vorla

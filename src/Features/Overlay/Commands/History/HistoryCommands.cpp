/*
 * Runs the History tool's commands and lists the palette rows that match its present state.
 * Commands go through the session's history flows or its history editor, and the focus is cleared
 * where the keyboard should leave a text field. actions() picks the editor's or the list's rows,
 * and their closures work on copies of the command objects. Session and focus are shared by
 * pointer, so they must outlive this object and the rows made from it.
 */
#include "Features/Overlay/Commands/History/HistoryCommands.h"

#include "Features/Overlay/Commands/OverlayCommands.h"
#include "Features/Overlay/Commands/OverlayFocus.h"
#include "Features/Overlay/Session/Flows/HistoryFlows.h"
#include "Features/Overlay/Session/History/HistoryEditor.h"
#include "Features/Overlay/Session/History/HistoryEditorDraft.h"
#include "Features/Overlay/Session/List/OverlayList.h"
#include "Features/Overlay/Session/OverlaySession.h"

namespace vorla {

namespace {

const QString responsibilityReason =
    QStringLiteral("Responsibility can only be changed on the latest status.");
const QString deletionReason =
    QStringLiteral("Only the latest status can be deleted; keep at least one status.");

} // namespace

HistoryCommands::HistoryCommands(OverlaySession& session, OverlayFocus& focus)
    : m_session(&session)
    , m_focus(&focus) {}

void HistoryCommands::show() {
    OverlayCommands commands(*m_session, *m_focus);
    // On the list no thread need be open yet, so the selected one is opened before its History is
    // asked for. Elsewhere, or with nothing selected, this step is skipped.
    if (m_session->screen().kind() == OverlayScreen::Kind::list && m_session->list().selectedID()) {
        commands.open(*m_session->list().selectedID());
    }
    m_session->historyFlows().showHistory();
    // Comes last, so that it also overrides a field that opening the thread may have focused.
    m_focus->setField(std::nullopt);
}

void HistoryCommands::select(const std::optional<QUuid>& statusID) {
    m_session->history().select(statusID);
}

void HistoryCommands::showEditor() {
    m_session->historyFlows().showStatusEditor();
}

void HistoryCommands::saveStatus() {
    if (m_session->historyFlows().saveEditedStatus()) {
        m_focus->setField(std::nullopt);
    }
}

void HistoryCommands::requestStatusDeletion() {
    // The palette disables its row by the same canDeleteStatus() test, but the key calls this
    // method without asking, so the test has to stand here too. While the editor is open the
    // request is ignored.
    if (m_session->history().canDeleteStatus() && !m_session->isToolOpen(OverlayTool::Kind::historyEditor)) {
        m_session->setConfirmation(OverlayConfirmation::deleteStatus);
    }
}

void HistoryCommands::editStatus(const OverlayTextInput& input) {
    if (HistoryEditorDraft* draft = m_session->history().editorDraft()) {
        draft->setInput(input);
    }
}

void HistoryCommands::chooseTurn(ThreadTurn turn) {
    if (HistoryEditorDraft* draft = m_session->history().editorDraft()) {
        draft->setTurn(turn);
    }
}

QList<OverlayAction> HistoryCommands::actions() const {
    return m_session->isToolOpen(OverlayTool::Kind::historyEditor) ? editorActions() : listActions();
}

QList<OverlayAction> HistoryCommands::editorActions() const {
    // Copied because the rows can run after this object is gone; capturing this would leave them
    // with a dangling pointer. The closures are mutable since they call non-const methods on their
    // copies.
    HistoryCommands self = *this;
    OverlayCommands commands(*m_session, *m_focus);
    HistoryEditor& history = m_session->history();
    const HistoryEditorDraft* draft = history.editorDraft();
    // The title names the side the switch leads to: a draft set to theirs gives "Switch to My
    // turn", and mine, or no draft, gives "Switch to Waiting".
    const bool toMine = draft && draft->turn() == ThreadTurn::theirs;
    // One value sets both the enabled flag and the reason, so a disabled row always explains
    // itself and an enabled one shows none.
    const bool changeable = history.canChangeResponsibility();
    QList<OverlayAction> rows{
        {QStringLiteral("saveStatus"), QStringLiteral("Save changes"), QStringLiteral("↩"), QString(),
         history.canSave(), [self]() mutable { self.saveStatus(); }},
        {QStringLiteral("turn"),
         QStringLiteral("Switch to ") + (toMine ? QStringLiteral("My turn") : QStringLiteral("Waiting")),
         QStringLiteral("⇥"), changeable ? QString() : responsibilityReason, changeable,
         [editor = &history] { editor->toggleTurn(); }},
        {QStringLiteral("newLine"),
         QStringLiteral("Add a line to the status"),
         QStringLiteral("⇧↩"),
         QString(),
         true,
         {}},
        {QStringLiteral("back"), QStringLiteral("Cancel editing"), QStringLiteral("esc"), QString(), true,
         [commands]() mutable { commands.back(); }},
    };
    // The row goes in at index 1, directly after "Save changes", which carries out the choice; the
    // order becomes saveStatus, revertPlaces, turn, newLine, back. The insertion relies on
    // saveStatus staying first.
    if (history.canRevertPlaces()) {
        const bool reverts = draft && draft->revertsPlaces();
        rows.insert(
            1, {QStringLiteral("revertPlaces"),
                reverts ? QStringLiteral("Keep Places changes") : QStringLiteral("Revert Places changes"),
                QStringLiteral("⇧⌘P"),
                QStringLiteral("Restore the Places from before this update when you save changes."), true,
                [editor = &history] { editor->togglePlacesReversion(); }});
    }
    return rows;
}

QList<OverlayAction> HistoryCommands::listActions() const {
    HistoryCommands self = *this;
    OverlayCommands commands(*m_session, *m_focus);
    HistoryEditor& history = m_session->history();
    // Read once for both the reason and the flag. The navigateHistory row further down has an
    // empty action: it is there to show its keys.
    const bool deletable = history.canDeleteStatus();
    return {
        {QStringLiteral("editStatus"), QStringLiteral("Edit status"), QStringLiteral("↩"), QString(),
         history.selectedStatus().has_value(), [self]() mutable { self.showEditor(); }},
        {QStringLiteral("deleteStatus"), QStringLiteral("Delete latest status…"), QStringLiteral("⌘⌫"),
         deletable ? QString() : deletionReason, deletable,
         [self]() mutable { self.requestStatusDeletion(); }},
        {QStringLiteral("navigateHistory"),
         QStringLiteral("Select a status"),
         QStringLiteral("↑↓ / ⇥"),
         QStringLiteral("Tab and Shift+Tab cycle through statuses."),
         true,
         {}},
        {QStringLiteral("back"), QStringLiteral("Back to thread"), QStringLiteral("esc"), QString(), true,
         [commands]() mutable { commands.back(); }},
    };
}

} // namespace vorla

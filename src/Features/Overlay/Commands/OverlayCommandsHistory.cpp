// The palette's rows while the History tool or its status editor is open: each row runs what the History
// router's key for it runs.

#include "Features/Overlay/Commands/OverlayCommands.h"
#include "Features/Overlay/Commands/OverlayFocus.h"
#include "Features/Overlay/Session/Flows/HistoryFlows.h"
#include "Features/Overlay/Session/History/HistoryEditor.h"
#include "Features/Overlay/Session/History/HistoryEditorDraft.h"
#include "Features/Overlay/Session/OverlaySession.h"

namespace vorla {

namespace {

// Shown as the detail of the turn row in statusEditorActions() while canChangeResponsibility() is
// false, so a disabled row explains itself. An enabled one gets an empty detail.
const QString responsibilityReason =
    QStringLiteral("Responsibility can only be changed on the latest status.");
// Used the same way by the delete row of statusHistoryActions(), whenever canDeleteStatus() is
// false.
const QString deletionReason =
    QStringLiteral("Only the latest status can be deleted; keep at least one status.");

} // namespace

// The editor is tested by its own tool kind. Any other state falls through to the history list, so
// callers must already know that one of the two is open.
QList<OverlayAction> OverlayCommands::historyActions() const {
    return m_session->isToolOpen(OverlayTool::Kind::historyEditor) ? statusEditorActions()
                                                                   : statusHistoryActions();
}

// Labels and enabled flags are read once, while the list is built, so the rows describe the editor
// at that moment. After a turn toggle or a Places toggle the list has to be built again to show
// the new wording.
QList<OverlayAction> OverlayCommands::statusEditorActions() const {
    // Rows may run after this call returns, so their lambdas hold a copy of the commands instead
    // of this. The copy is also non-const, which lets the mutable lambda call back() from a const
    // method. The session and focus it points to must outlive the rows.
    OverlayCommands commands = *this;
    HistoryEditor& history = m_session->history();
    const HistoryEditorDraft* draft = history.editorDraft();
    // The label names the side the toggle leads to, not the current one: a draft whose turn is
    // theirs reads "Switch to My turn". With any other turn, or with no draft, it reads "Switch to
    // Waiting".
    const bool toMine = draft && draft->turn() == ThreadTurn::theirs;
    const bool changeable = history.canChangeResponsibility();
    // The save row has to stay first, because the optional Places row below is inserted by index.
    // The newLine row has an empty action and is there to teach its key.
    QList<OverlayAction> rows{
        {QStringLiteral("saveStatus"), QStringLiteral("Save changes"), QStringLiteral("↩"), QString(),
         history.canSave(),
         [commands] {
             // Focus is cleared only when the save reports success. After a failed save the field
             // keeps its focus and the user can go on typing.
             if (commands.m_session->historyFlows().saveEditedStatus()) {
                 commands.m_focus->setField(std::nullopt);
             }
         }},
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
    // The same row turns the reversion on and off, so its title depends on what the draft
    // currently holds. Index 1 puts it right after saving: saveStatus, revertPlaces, turn,
    // newLine, back.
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

// Editing needs a selected status, while deletion depends on canDeleteStatus() alone. The delete
// row goes through requestStatusDeletion() instead of deleting from here, and navigateHistory has
// an empty action because it just lists keys.
QList<OverlayAction> OverlayCommands::statusHistoryActions() const {
    OverlayCommands commands = *this;
    HistoryEditor& history = m_session->history();
    const bool deletable = history.canDeleteStatus();
    return {
        {QStringLiteral("editStatus"), QStringLiteral("Edit status"), QStringLiteral("↩"), QString(),
         history.selectedStatus().has_value(),
         [flows = &m_session->historyFlows()] { flows->showStatusEditor(); }},
        {QStringLiteral("deleteStatus"), QStringLiteral("Delete latest status…"), QStringLiteral("⌘⌫"),
         deletable ? QString() : deletionReason, deletable,
         [commands]() mutable { commands.requestStatusDeletion(); }},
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

/*
 * Opens the History tool and its status editor, and stores a corrected or deleted status. The path
 * runs from showHistory() through showStatusEditor() to saveEditedStatus(), which returns to the
 * History tool, while deleteStatus() works from that tool directly. Both writes take the
 * composer's edits before the store call and pass them to followThread() after it. Each step
 * checks the stage first, so a call made out of order changes nothing.
 */
#include "Features/Overlay/Session/Flows/HistoryFlows.h"

#include "Features/Overlay/Session/Composer/ThreadComposer.h"
#include "Features/Overlay/Session/Flows/ComposerFlows.h"
#include "Features/Overlay/Session/History/HistoryEditor.h"
#include "Features/Overlay/Session/History/HistoryEditorDraft.h"
#include "Features/Overlay/Session/OverlaySessionServices.h"
#include "Features/Overlay/Session/OverlayStage.h"
#include "Features/Overlay/Session/OverlayStatusLine.h"
#include "Features/Threads/ThreadStore.h"

#include <memory>

namespace vorla {

HistoryFlows::HistoryFlows(const SessionParts& parts, const ComposerFlows& composer)
    : m_parts(parts)
    , m_composer(composer) {}

void HistoryFlows::showHistory() {
    OverlayStage& stage = m_parts.stage;
    // An open place editor or date editor is left alone, since setting the tool would replace it
    // in the middle of its use.
    if (!stage.thread() || stage.isToolOpen(OverlayTool::Kind::placeEditor) ||
        stage.isShowing(OverlayTool::Panel::dateEditor)) {
        return;
    }
    stage.setTool(OverlayTool::history());
    m_parts.history.selectNewest();
    m_parts.status.setError(std::nullopt);
}

void HistoryFlows::showStatusEditor() {
    if (!m_parts.stage.isShowing(OverlayTool::Panel::history)) {
        return;
    }
    const std::optional<ThreadEvent::Update> status = m_parts.history.selectedStatus();
    if (!status) {
        return;
    }
    // Each opening makes a fresh draft from the selected status, so changes from an abandoned edit
    // do not come back. The tool shares ownership of it, and the draft lives as long as a copy of
    // the tool does.
    m_parts.stage.setTool(OverlayTool::historyEditor(std::make_shared<HistoryEditorDraft>(*status)));
    m_parts.status.setError(std::nullopt);
}

bool HistoryFlows::saveEditedStatus() {
    const std::optional<WorkThread> open = m_parts.stage.thread();
    // The tool holds the draft alive while the store call runs.
    const std::optional<OverlayTool> editor = m_parts.stage.tool();
    const HistoryEditorDraft* draft = editor ? editor->historyEditorDraft() : nullptr;
    if (!draft || !m_parts.history.canSave() || !open) {
        return false;
    }
    // Must be read before the store call. Afterwards the composer would be compared with the
    // changed thread, and a turn altered by the store could pass for the user's own draft.
    const ThreadComposer::Edits before = m_composer.edits();
    const bool saved = m_parts.status.attempt([&] {
        return m_parts.services.store.editStatus(open->id, draft->eventID(), draft->input().text,
                                                 draft->turn(), draft->revertsPlaces());
    });
    // After a refusal the editor stays open with its draft, so the text can be corrected and saved
    // again.
    if (!saved) {
        return false;
    }
    // An idle composer follows a responsibility changed on the latest status; a draft keeps its own turn.
    m_parts.composer.followThread(before);
    m_parts.stage.setTool(OverlayTool::history());
    m_parts.status.setError(std::nullopt);
    m_parts.status.cue(SoundCue::statusSaved);
    return true;
}

bool HistoryFlows::deleteStatus() {
    const std::optional<WorkThread> open = m_parts.stage.thread();
    const std::optional<ThreadEvent::Update> status = m_parts.history.selectedStatus();
    if (!m_parts.stage.isToolOpen(OverlayTool::Kind::history) || !m_parts.history.canDeleteStatus() ||
        !open || !status) {
        return false;
    }
    // Read ahead of the deletion for the same reason as in saveEditedStatus(): only then does it
    // show what the user had typed.
    const ThreadComposer::Edits before = m_composer.edits();
    if (!m_parts.status.attempt(
            [&] { return m_parts.services.store.deleteLatestStatus(open->id, status->id); })) {
        return false;
    }
    // The deleted status had reopened the thread: saving the draft now reopens it again.
    m_parts.composer.followThread(before);
    // The selected status has just been deleted, so the selection has to be brought in line with
    // the statuses that remain.
    m_parts.history.reconcileSelection();
    m_parts.status.setNotice(OverlayNotice::make(QStringLiteral("Deleted status. Undo with ⌘Z.")));
    m_parts.status.cue(SoundCue::threadDeleted);
    return true;
}

} // namespace vorla

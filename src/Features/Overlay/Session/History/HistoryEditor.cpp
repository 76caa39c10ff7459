/*
 * Works out what the History tool and the status editor can offer, reading the open thread from
 * the stage at each call instead of keeping a copy. Its own state is the selected id and the
 * expanded flag; edits live in a draft that belongs to the stage's open tool. The permission
 * checks go through selectedStatus, which prefers the draft's status to the selection, so they
 * turn false by themselves when the status or the thread is gone. The toggles repeat their check
 * before they touch the draft.
 */
#include "Features/Overlay/Session/History/HistoryEditor.h"

#include "Features/Overlay/Session/History/HistoryEditorDraft.h"
#include "Features/Overlay/Session/OverlayStage.h"
#include "Foundation/Unicode.h"

#include <algorithm>

namespace vorla {

HistoryEditor::HistoryEditor(const OverlayStage& stage)
    : m_stage(stage) {}

QList<ThreadEvent> HistoryEditor::events() const {
    const std::optional<WorkThread> open = m_stage.thread();
    if (!open) {
        return {};
    }
    return QList<ThreadEvent>(open->timeline.crbegin(), open->timeline.crend());
}

// Keeps the order of events(), newest first, which selectNewest and moveSelection rely on. Events
// of other kinds drop out, so positions here are not positions in the timeline.
QList<ThreadEvent::Update> HistoryEditor::statuses() const {
    QList<ThreadEvent::Update> found;
    for (const ThreadEvent& event : events()) {
        if (const ThreadEvent::Update* update = event.update()) {
            found.append(*update);
        }
    }
    return found;
}

void HistoryEditor::select(const std::optional<QUuid>& id) {
    if (id != m_selectedID) {
        m_selectedID = id;
        Q_EMIT changed();
    }
}

void HistoryEditor::setUpdatesExpanded(bool expanded) {
    if (expanded != m_updatesExpanded) {
        m_updatesExpanded = expanded;
        Q_EMIT changed();
    }
}

std::optional<ThreadEvent::Update> HistoryEditor::selectedStatus() const {
    const HistoryEditorDraft* draft = editorDraft();
    // An open editor decides which status is meant, even if the selection has moved elsewhere
    // since.
    const std::optional<QUuid> id = draft ? std::optional(draft->eventID()) : m_selectedID;
    if (!id) {
        return std::nullopt;
    }
    const QList<ThreadEvent::Update> found = statuses();
    // The id is looked up in the thread as it is now, so one whose status was deleted or undone
    // yields none rather than old content.
    const auto status = std::ranges::find(found, *id, &ThreadEvent::Update::id);
    return status == found.end() ? std::nullopt : std::optional(*status);
}

void HistoryEditor::selectNewest() {
    const QList<ThreadEvent::Update> found = statuses();
    select(found.isEmpty() ? std::nullopt : std::optional(found.first().id));
}

void HistoryEditor::moveSelection(qsizetype offset, Wrapping wrapping) {
    if (!m_stage.isToolOpen(OverlayTool::Kind::history)) {
        return;
    }
    const QList<ThreadEvent::Update> found = statuses();
    if (found.isEmpty()) {
        select(std::nullopt);
        return;
    }
    const qsizetype count = found.size();
    const auto selected =
        m_selectedID ? std::ranges::find(found, *m_selectedID, &ThreadEvent::Update::id) : found.end();
    // No selection, or one that is no longer listed, counts as the newest status at index 0. With
    // three statuses and the middle one selected, the step starts from index 1 of 3.
    const qsizetype index = selected == found.end() ? 0 : std::distance(found.begin(), selected);
    select(found.at(steppedIndex(index, offset, count, wrapping)).id);
}

void HistoryEditor::reconcileSelection() {
    // selectedStatus() is empty both when nothing is selected and when the selected id has no
    // status left; either way the newest is chosen.
    if (m_stage.isShowing(OverlayTool::Panel::history) && !selectedStatus()) {
        selectNewest();
    }
}

HistoryEditorDraft* HistoryEditor::editorDraft() const {
    const std::optional<OverlayTool>& tool = m_stage.tool();
    return tool ? tool->historyEditorDraft() : nullptr;
}

// Compares with the status as it is saved now, not with what the draft started from. Typing a
// change and taking it back therefore counts as no change.
bool HistoryEditor::hasChanges() const {
    const HistoryEditorDraft* draft = editorDraft();
    const std::optional<ThreadEvent::Update> status = selectedStatus();
    if (!draft || !status) {
        return false;
    }
    // Untrimmed: trailing blanks are an edit too. The same characters in another Unicode form are not.
    return !unicode::canonicallyEqual(draft->input().text, status->text) || draft->turn() != status->turn ||
           draft->revertsPlaces();
}

bool HistoryEditor::canSave() const {
    const HistoryEditorDraft* draft = editorDraft();
    // Trimming serves this test alone: a text of blanks cannot be saved, though added blanks
    // around other text count as a change.
    return draft && !draft->input().text.trimmed().isEmpty() && hasChanges();
}

bool HistoryEditor::canChangeResponsibility() const {
    const std::optional<WorkThread> open = m_stage.thread();
    const std::optional<ThreadEvent::Update> status = selectedStatus();
    // Needs no open editor: without a draft it answers for the selected status.
    return open && status && open->canChangeResponsibility(ThreadEvent{*status});
}

void HistoryEditor::toggleTurn() {
    HistoryEditorDraft* draft = editorDraft();
    if (!draft || !canChangeResponsibility()) {
        return;
    }
    draft->setTurn(draft->turn() == ThreadTurn::mine ? ThreadTurn::theirs : ThreadTurn::mine);
}

bool HistoryEditor::canRevertPlaces() const {
    const std::optional<WorkThread> open = m_stage.thread();
    // The timeline runs oldest first, so last() is the latest event of whatever kind. A later
    // event that is not a status rules the reversion out too, as does a status that carries no
    // previous Places.
    const std::optional<ThreadEvent::Update> status = selectedStatus();
    return m_stage.isToolOpen(OverlayTool::Kind::historyEditor) && open && status &&
           !open->timeline.isEmpty() && open->timeline.last().id() == status->id &&
           status->previousPlaces.has_value();
}

void HistoryEditor::togglePlacesReversion() {
    HistoryEditorDraft* draft = editorDraft();
    if (!draft || !canRevertPlaces()) {
        return;
    }
    draft->setRevertsPlaces(!draft->revertsPlaces());
}

bool HistoryEditor::canDeleteStatus() const {
    const std::optional<WorkThread> open = m_stage.thread();
    const std::optional<ThreadEvent::Update> status = selectedStatus();
    return open && status && open->canDeleteStatus(ThreadEvent{*status});
}

} // namespace vorla

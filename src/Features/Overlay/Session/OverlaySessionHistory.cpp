// The History tool: moving through the open thread's statuses, correcting one in the status editor and
// deleting the latest. The store checks every rule again; the session only decides what to offer.

#include "Features/Overlay/Session/HistoryEditorDraft.h"
#include "Features/Overlay/Session/OverlaySession.h"
#include "Features/Overlay/Session/OverlaySessionState.h"
#include "Features/Threads/ThreadStore.h"
#include "Foundation/Unicode.h"

#include <algorithm>
#include <memory>

namespace vorla {

namespace {

// The statuses of the History tool, newest first.
QList<ThreadEvent::Update> historyStatuses(const OverlaySession& session) {
    // Events that are not statuses drop out, so an index into this list is not an index into the
    // timeline.
    QList<ThreadEvent::Update> statuses;
    for (const ThreadEvent& event : session.historyEvents()) {
        if (const ThreadEvent::Update* update = event.update()) {
            statuses.append(*update);
        }
    }
    return statuses;
}

} // namespace

void OverlaySession::reconcileHistorySelection() {
    // A selection that still names an existing status is kept. Otherwise the newest status takes
    // over, or none when the thread has no statuses.
    if (!isShowingHistory() || selectedHistoryEvent()) {
        return;
    }
    const QList<ThreadEvent::Update> statuses = historyStatuses(*this);
    setSelectedHistoryID(statuses.isEmpty() ? std::nullopt : std::optional(statuses.first().id));
}

QList<ThreadEvent> OverlaySession::historyEvents() const {
    const std::optional<WorkThread> open = thread();
    if (!open) {
        return {};
    }
    // The timeline holds its latest event at the end, so it is copied in reverse.
    QList<ThreadEvent> events(open->timeline.crbegin(), open->timeline.crend());
    return events;
}

std::optional<ThreadEvent::Update> OverlaySession::selectedHistoryEvent() const {
    const HistoryEditorDraft* draft = m_state->tool ? m_state->tool->historyEditorDraft() : nullptr;
    // While the editor is open, the status it was opened on takes precedence over the selection in
    // the list. The questions below about saving, responsibility and Places thus concern the
    // status being edited.
    const std::optional<QUuid> id = draft ? std::optional(draft->eventID()) : m_state->selectedHistoryID;
    if (!id) {
        return std::nullopt;
    }
    // The id is looked up afresh on each call, so a status that has since gone from the timeline
    // gives none instead of an outdated copy.
    const QList<ThreadEvent::Update> statuses = historyStatuses(*this);
    const auto found = std::ranges::find(statuses, *id, &ThreadEvent::Update::id);
    return found == statuses.end() ? std::nullopt : std::optional(*found);
}

void OverlaySession::showHistory() {
    if (!thread() || isEditingPlace() || isEditingDate()) {
        return;
    }
    setTool(Tool::history());
    const QList<ThreadEvent::Update> statuses = historyStatuses(*this);
    // Each opening starts at the newest status and does not return to an earlier selection.
    setSelectedHistoryID(statuses.isEmpty() ? std::nullopt : std::optional(statuses.first().id));
    setError(std::nullopt);
}

// The list runs newest first, so a positive offset moves to older statuses and a negative one to
// newer.
void OverlaySession::moveHistorySelection(qsizetype offset, bool wrapping) {
    if (!isToolOpen(*this, Tool::Kind::history)) {
        return;
    }
    const QList<ThreadEvent::Update> statuses = historyStatuses(*this);
    // Has to be handled before the arithmetic below: a count of zero would divide by zero when
    // wrapping and give clamp an upper bound below its lower one.
    if (statuses.isEmpty()) {
        setSelectedHistoryID(std::nullopt);
        return;
    }
    const qsizetype count = statuses.size();
    const auto selected =
        m_state->selectedHistoryID
            ? std::ranges::find(statuses, *m_state->selectedHistoryID, &ThreadEvent::Update::id)
            : statuses.end();
    // A missing or outdated selection counts as the newest status, so a step of 1 from there lands
    // on the second.
    const qsizetype index = selected == statuses.end() ? 0 : std::distance(statuses.begin(), selected);
    qsizetype target = index + offset;
    // The remainder of a negative number is negative in C++, hence the added count. With 3
    // statuses, -1 from index 0 gives -1, then 2, the oldest; without wrapping it stays at 0.
    target = wrapping ? ((target % count) + count) % count : std::clamp<qsizetype>(target, 0, count - 1);
    setSelectedHistoryID(statuses.at(target).id);
}

void OverlaySession::showHistoryEditor() {
    if (!isShowingHistory()) {
        return;
    }
    const std::optional<ThreadEvent::Update> status = selectedHistoryEvent();
    if (!status) {
        return;
    }
    setTool(Tool::historyEditor(std::make_shared<HistoryEditorDraft>(*status)));
    setError(std::nullopt);
}

bool OverlaySession::hasHistoryChanges() const {
    const HistoryEditorDraft* draft = m_state->tool ? m_state->tool->historyEditorDraft() : nullptr;
    const std::optional<ThreadEvent::Update> status = selectedHistoryEvent();
    // Without an open editor, or once its status is gone, there is nothing to compare and so no
    // change.
    if (!draft || !status) {
        return false;
    }
    // Untrimmed: trailing blanks are an edit too. The same characters in another Unicode form are not.
    return !unicode::canonicallyEqual(draft->input().text, status->text) || draft->turn() != status->turn ||
           draft->revertsPlaces();
}

bool OverlaySession::canSaveHistory() const {
    const HistoryEditorDraft* draft = m_state->tool ? m_state->tool->historyEditorDraft() : nullptr;
    // Trimming serves the test for emptiness alone; saveHistoryStatus hands the text to the store
    // as typed.
    return draft && !draft->input().text.trimmed().isEmpty() && hasHistoryChanges();
}

bool OverlaySession::canChangeHistoryResponsibility() const {
    const std::optional<WorkThread> open = thread();
    const std::optional<ThreadEvent::Update> status = selectedHistoryEvent();
    return open && status && open->canChangeResponsibility(ThreadEvent{*status});
}

void OverlaySession::toggleHistoryTurn() {
    HistoryEditorDraft* draft = m_state->tool ? m_state->tool->historyEditorDraft() : nullptr;
    if (!draft || !canChangeHistoryResponsibility()) {
        return;
    }
    // Changes the editor's draft alone. The thread keeps its turn until saveHistoryStatus passes
    // the new one to the store.
    draft->setTurn(draft->turn() == ThreadTurn::mine ? ThreadTurn::theirs : ThreadTurn::mine);
}

bool OverlaySession::canRevertHistoryPlaces() const {
    const std::optional<WorkThread> open = thread();
    const std::optional<ThreadEvent::Update> status = selectedHistoryEvent();
    // The status has to be the last event of the whole timeline, not just the last status: a later
    // event of another kind rules this out. It also needs recorded previous Places to go back to.
    return isEditingHistory() && open && status && !open->timeline.isEmpty() &&
           open->timeline.last().id() == status->id && status->previousPlaces.has_value();
}

void OverlaySession::toggleHistoryPlacesReversion() {
    HistoryEditorDraft* draft = m_state->tool ? m_state->tool->historyEditorDraft() : nullptr;
    if (!draft || !canRevertHistoryPlaces()) {
        return;
    }
    draft->setRevertsPlaces(!draft->revertsPlaces());
}

bool OverlaySession::saveHistoryStatus() {
    const std::optional<WorkThread> open = thread();
    // The tool holds the draft alive while the store call runs.
    const std::optional<Tool> editor = m_state->tool;
    const HistoryEditorDraft* draft = editor ? editor->historyEditorDraft() : nullptr;
    if (!draft || !canSaveHistory() || !open) {
        return false;
    }
    // Read before the store changes the thread, so that it tells whether the composer held a draft
    // when the save began.
    const bool hadDraft = hasStatusDraft();
    const bool saved = attempt([&] {
        return store().editStatus(open->id, draft->eventID(), draft->input().text, draft->turn(),
                                  draft->revertsPlaces());
    });
    // The editor stays open with its text after a failed save, as the tool is switched further
    // down.
    if (!saved) {
        return false;
    }
    // An idle composer follows a responsibility changed on the latest status; a draft keeps its own turn.
    if (const std::optional<WorkThread> edited = thread(); edited && !hadDraft) {
        setTurn(edited->currentTurn());
    }
    setTool(Tool::history());
    setError(std::nullopt);
    m_services.onSound(SoundCue::statusSaved);
    return true;
}

bool OverlaySession::canDeleteHistoryStatus() const {
    const std::optional<WorkThread> open = thread();
    const std::optional<ThreadEvent::Update> status = selectedHistoryEvent();
    return open && status && open->canDeleteStatus(ThreadEvent{*status});
}

bool OverlaySession::deleteHistoryStatus() {
    // These are copies, so the ids stay usable while the store removes the status.
    const std::optional<WorkThread> open = thread();
    const std::optional<ThreadEvent::Update> status = selectedHistoryEvent();
    if (!isToolOpen(*this, Tool::Kind::history) || !canDeleteHistoryStatus() || !open || !status) {
        return false;
    }
    const bool hadDraft = hasStatusDraft();
    if (!attempt([&] { return store().deleteLatestStatus(open->id, status->id); })) {
        return false;
    }
    // Read again because the copy in "open" still shows the thread as it was before the deletion.
    if (const std::optional<WorkThread> remaining = thread()) {
        if (!hadDraft) {
            setTurn(remaining->currentTurn());
        }
        // The deleted status had reopened the thread: saving the draft now reopens it again.
        if (remaining->isResolved() && hadDraft) {
            m_state->setReopening(true);
        }
    }
    // The deleted id no longer matches a status, so a selection resting on it moves to the newest
    // one left.
    reconcileHistorySelection();
    m_state->setNotice(Notice::make(QStringLiteral("Deleted status. Undo with ⌘Z.")));
    m_services.onSound(SoundCue::threadDeleted);
    return true;
}

} // namespace vorla

// The composer's Places draft against the saved Places, its resets, and the draft history that the undo key
// takes back before anything is saved.

#include "Features/Overlay/Session/OverlaySession.h"
#include "Features/Threads/ThreadStore.h"
#include "Foundation/Unicode.h"

#include <algorithm>

namespace vorla {

namespace {

constexpr qsizetype draftHistoryLimit = 100;

bool hasPlace(const QList<ThreadReference>& places, const QUuid& id) {
    return std::ranges::any_of(places, [&id](const ThreadReference& place) { return place.id == id; });
}

// The ids of `places` that `others` also has, in the order of `places`.
QList<QUuid> keptIDs(const QList<ThreadReference>& places, const QList<ThreadReference>& others) {
    QList<QUuid> ids;
    for (const ThreadReference& place : places) {
        if (hasPlace(others, place.id)) {
            ids.append(place.id);
        }
    }
    return ids;
}

} // namespace

QList<ThreadReference> OverlaySession::savedPlaces() const {
    const std::optional<WorkThread> open = thread();
    return open ? open->references : QList<ThreadReference>();
}

ThreadTurn OverlaySession::baselineTurn() const {
    const std::optional<WorkThread> open = thread();
    return open ? open->currentTurn() : ThreadTurn::mine;
}

QList<ThreadReference> OverlaySession::draftReferences() const {
    return m_placesDraft ? *m_placesDraft : savedPlaces();
}

void OverlaySession::setDraftReferences(const QList<ThreadReference>& references) {
    fetchNewPlaceTitles(references, draftReferences());
    const QList<ThreadReference> saved = savedPlaces();
    setPlacesDraft(references == saved ? std::nullopt : std::optional(references));
}

bool OverlaySession::hasPlacesChanges() const {
    return draftReferences() != savedPlaces();
}

bool OverlaySession::isPlaceRemoved(const QUuid& placeID) const {
    return !hasPlace(draftReferences(), placeID);
}

QList<ThreadReference> OverlaySession::removedPlaces() const {
    const QList<ThreadReference> draft = draftReferences();
    QList<ThreadReference> removed;
    std::ranges::copy_if(savedPlaces(), std::back_inserter(removed),
                         [&draft](const ThreadReference& place) { return !hasPlace(draft, place.id); });
    return removed;
}

QList<ThreadReference> OverlaySession::displayedPlaces() const {
    const QList<ThreadReference> draft = draftReferences();
    QList<ThreadReference> shown = draft;
    const QList<ThreadReference> saved = savedPlaces();
    for (qsizetype index = 0; index < saved.size(); ++index) {
        if (!hasPlace(draft, saved.at(index).id)) {
            shown.insert(std::min(index, shown.size()), saved.at(index));
        }
    }
    return shown;
}

bool OverlaySession::placeHasChanges(const ThreadReference& place) const {
    if (!thread()) {
        // On the new-thread screen every Place is new.
        return true;
    }
    const QList<ThreadReference> saved = savedPlaces();
    const QList<ThreadReference> draft = draftReferences();
    if (!saved.contains(place) || !draft.contains(place)) {
        return true;
    }
    // Adding or removing other Places alone does not move a Place; a changed order among the kept ones does.
    return keptIDs(saved, draft).indexOf(place.id) != keptIDs(draft, saved).indexOf(place.id);
}

void OverlaySession::restorePlace(const QUuid& placeID) {
    if (!canCompose() || !thread()) {
        return;
    }
    const QList<ThreadReference> saved = savedPlaces();
    const auto restored =
        std::ranges::find_if(saved, [&placeID](const ThreadReference& place) { return place.id == placeID; });
    QList<ThreadReference> draft = draftReferences();
    if (restored == saved.end() || hasPlace(draft, placeID)) {
        return;
    }
    // Back where it is shown struck out: after the Places still kept that are shown before it.
    qsizetype position = 0;
    for (const ThreadReference& shown : displayedPlaces()) {
        if (shown.id == placeID) {
            break;
        }
        if (hasPlace(draft, shown.id)) {
            ++position;
        }
    }
    draft.insert(position, *restored);
    updatePlacesDraft(draft, QStringLiteral("Restore Place"));
}

void OverlaySession::resetPlaces() {
    if (!canCompose() || isEditingPlace() || !hasPlacesChanges()) {
        return;
    }
    recordDraftChange(QStringLiteral("Reset Places changes"), false, std::nullopt);
    setPlacesDraft(std::nullopt);
    setError(std::nullopt);
    setNotice(Notice::make(QStringLiteral("Places changes reset."), true));
}

bool OverlaySession::canResetComposer() const {
    return canCompose() &&
           (!m_statusInput.text.isEmpty() || hasPlacesChanges() || m_reopening || m_turn != baselineTurn());
}

void OverlaySession::resetComposer() {
    if (!canResetComposer() || isEditingPlace()) {
        return;
    }
    recordDraftChange(QStringLiteral("Reset composer"), true, QString());
    setPlacesDraft(std::nullopt);
    setStatusInput({});
    setTurn(baselineTurn());
    setReopening(false);
    setError(std::nullopt);
    setNotice(Notice::make(QStringLiteral("Composer reset."), true));
}

void OverlaySession::clearPlacesDraft() {
    setPlacesDraft(std::nullopt);
    setDraftUndoHistory({});
    setDraftRedoHistory({});
}

bool OverlaySession::isChangingResponsibility() const {
    const std::optional<WorkThread> open = thread();
    return open && !open->isResolved() && m_turn != open->currentTurn();
}

DraftHistoryEntry OverlaySession::draftSnapshot(const QString& actionName, bool includingStatus,
                                                const std::optional<QString>& resultingText) const {
    DraftHistoryEntry entry;
    entry.references = m_placesDraft;
    if (includingStatus) {
        entry.status = ComposerStatus{m_statusInput, m_turn, m_reopening};
    }
    entry.actionName = actionName;
    entry.resultingText = resultingText.value_or(m_statusInput.text);
    return entry;
}

void OverlaySession::recordDraftChange(const QString& actionName, bool includingStatus,
                                       const std::optional<QString>& resultingText) {
    QList<DraftHistoryEntry> undo = m_draftUndoHistory;
    undo.append(draftSnapshot(actionName, includingStatus, resultingText));
    if (undo.size() > draftHistoryLimit) {
        undo.removeFirst();
    }
    setDraftUndoHistory(undo);
    setDraftRedoHistory({});
}

void OverlaySession::updatePlacesDraft(const QList<ThreadReference>& references, const QString& actionName) {
    if (references == draftReferences()) {
        return;
    }
    recordDraftChange(actionName, false, std::nullopt);
    setDraftReferences(references);
    setError(std::nullopt);
    setNotice(std::nullopt);
}

bool OverlaySession::restoreDraft(bool redo) {
    // Editors and the history keep their own undo; the Places and tags tools work on the draft.
    if (isEditingPlace() || isShowingHistory() || isEditingDate()) {
        return false;
    }
    QList<DraftHistoryEntry> source = redo ? m_draftRedoHistory : m_draftUndoHistory;
    if (source.isEmpty()) {
        return false;
    }
    const DraftHistoryEntry entry = source.takeLast();
    // The opposite step; no limit applies to it.
    QList<DraftHistoryEntry> target = redo ? m_draftUndoHistory : m_draftRedoHistory;
    target.append(draftSnapshot(entry.actionName, entry.status.has_value(),
                                entry.status ? std::optional(entry.status->input.text) : std::nullopt));
    if (redo) {
        setDraftRedoHistory(source);
        setDraftUndoHistory(target);
    } else {
        setDraftUndoHistory(source);
        setDraftRedoHistory(target);
    }
    setPlacesDraft(entry.references);
    if (entry.status) {
        setStatusInput(entry.status->input);
        setTurn(entry.status->turn);
        setReopening(entry.status->reopening);
    }
    setError(std::nullopt);
    setNotice(Notice::make((redo ? QStringLiteral("Redid ") : QStringLiteral("Undid ")) + entry.actionName));
    onSound(redo ? SoundCue::redo : SoundCue::undo);
    return true;
}

bool OverlaySession::draftHistoryPrecedesText(bool redo) const {
    if (isShowingHistory()) {
        return false;
    }
    const QList<DraftHistoryEntry>& stack = redo ? m_draftRedoHistory : m_draftUndoHistory;
    // Once the user has typed since the step, the text's own undo comes first.
    return !stack.isEmpty() && unicode::canonicallyEqual(stack.last().resultingText, m_statusInput.text);
}

std::optional<QString> OverlaySession::undoActionName() const {
    if (!isShowingHistory() && !m_draftUndoHistory.isEmpty()) {
        return m_draftUndoHistory.last().actionName;
    }
    return m_store.undoActionName();
}

std::optional<QString> OverlaySession::redoActionName() const {
    if (!isShowingHistory() && !m_draftRedoHistory.isEmpty()) {
        return m_draftRedoHistory.last().actionName;
    }
    return m_store.redoActionName();
}

bool OverlaySession::canUndo() const {
    return (!isShowingHistory() && !m_draftUndoHistory.isEmpty()) || m_store.canUndo();
}

bool OverlaySession::canRedo() const {
    return (!isShowingHistory() && !m_draftRedoHistory.isEmpty()) || m_store.canRedo();
}

} // namespace vorla

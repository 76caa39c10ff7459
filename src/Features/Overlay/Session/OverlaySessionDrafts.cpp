// The composer's Places draft against the saved Places, its resets, and the draft history that the undo key
// takes back before anything is saved.

#include "Features/Overlay/Session/OverlaySession.h"
#include "Features/Overlay/Session/OverlaySessionState.h"
#include "Features/Threads/ThreadStore.h"

#include <algorithm>

namespace vorla {

namespace {

// Lays an optional Places draft over the open thread's saved Places: while no draft is set, reads
// fall through to the saved list. A change that can be undone first records a snapshot of the
// current state, then writes the draft and settles the error line and the notice. Undo and redo
// take a snapshot back out, leave one of the present state for the opposite direction, and restore
// the Places and, if the step holds them, the status text, turn and reopening flag. The names and
// availability of undo and redo come from this history first and from the store after it.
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

// The open thread's Places; empty without one.
QList<ThreadReference> savedPlaces(const OverlaySession& session) {
    const std::optional<WorkThread> open = session.thread();
    return open ? open->references : QList<ThreadReference>();
}

// The turn the composer starts from: the open thread's, or mine for a new thread.
ThreadTurn baselineTurn(const OverlaySession& session) {
    const std::optional<WorkThread> open = session.thread();
    return open ? open->currentTurn() : ThreadTurn::mine;
}

// The state a draft step returns to. Without a resulting text, the current status text.
DraftHistoryEntry draftSnapshot(const OverlaySession& session, const QString& actionName,
                                bool includingStatus, const std::optional<QString>& resultingText) {
    DraftHistoryEntry entry;
    entry.references = session.placesDraft();
    // Left out for steps that touch the Places alone. restoreDraft then leaves the status text,
    // turn and reopening flag as they are, so undoing such a step does not overwrite what was
    // typed since.
    if (includingStatus) {
        entry.status = ComposerStatus{session.statusInput(), session.turn(), session.reopening()};
    }
    entry.actionName = actionName;
    // The snapshot is taken while the old text still stands, so a step that changes the text has
    // to say what it will leave behind; resetComposer passes an empty string.
    entry.resultingText = resultingText.value_or(session.statusInput().text);
    return entry;
}

DraftHistory::Direction direction(bool redo) {
    return redo ? DraftHistory::Direction::redo : DraftHistory::Direction::undo;
}

} // namespace

// No draft and an empty draft differ: the first means the saved Places apply, the second that each
// of them was removed.
QList<ThreadReference> OverlaySession::draftReferences() const {
    return m_state->placesDraft ? *m_state->placesDraft : savedPlaces(*this);
}

void OverlaySession::setDraftReferences(const QList<ThreadReference>& references) {
    // Has to run before the draft is replaced. Afterwards draftReferences() would return the new
    // list, and there would be no difference from which to tell the new Places.
    fetchNewPlaceTitles(pageTitles(), references, draftReferences());
    const QList<ThreadReference> saved = savedPlaces(*this);
    // A list equal to the saved one is kept as no draft, so that later reads follow the saved
    // Places again.
    m_state->setPlacesDraft(references == saved ? std::nullopt : std::optional(references));
}

// Compares the contents instead of asking whether a draft is set, because restoreDraft may pass on
// a draft equal to the saved Places. A different order counts as a change.
bool OverlaySession::hasPlacesChanges() const {
    return draftReferences() != savedPlaces(*this);
}

// Also true for an id that neither the draft nor the saved Places have.
bool OverlaySession::isPlaceRemoved(const QUuid& placeID) const {
    return !hasPlace(draftReferences(), placeID);
}

// Gives the saved versions in their saved order. A Place that was edited but kept is not among
// them, since the ids decide.
QList<ThreadReference> OverlaySession::removedPlaces() const {
    const QList<ThreadReference> draft = draftReferences();
    QList<ThreadReference> removed;
    std::ranges::copy_if(savedPlaces(*this), std::back_inserter(removed),
                         [&draft](const ThreadReference& place) { return !hasPlace(draft, place.id); });
    return removed;
}

QList<ThreadReference> OverlaySession::displayedPlaces() const {
    const QList<ThreadReference> draft = draftReferences();
    QList<ThreadReference> shown = draft;
    const QList<ThreadReference> saved = savedPlaces(*this);
    // Goes upwards because each saved index counts on the removed Places before it being back
    // already. With A B C saved and C D in the draft, A goes in at 0 and B at 1, which gives A B C
    // D.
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
    // The order is judged among the Places that both lists have. With A B C saved and A C D in the
    // draft, both sides keep A C, so C is at index 1 twice and has not moved; a draft of C A
    // changes both.
    const QList<ThreadReference> saved = savedPlaces(*this);
    const QList<ThreadReference> draft = draftReferences();
    // contains() compares the whole reference and not just the id, so an edited Place differs here
    // even though its id is in both lists.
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
    const QList<ThreadReference> saved = savedPlaces(*this);
    const auto restored =
        std::ranges::find_if(saved, [&placeID](const ThreadReference& place) { return place.id == placeID; });
    // What comes back is the saved version, and only if the draft lacks that id, so a second call
    // cannot add the Place twice.
    QList<ThreadReference> draft = draftReferences();
    if (restored == saved.end() || hasPlace(draft, placeID)) {
        return;
    }
    // Back where it is shown struck out: after the Places still kept that are shown before it.
    qsizetype position = 0;
    // Counts in draft positions, as removed Places are shown but take no room in the draft. With A
    // B C saved and just C in the draft, restoring B passes A without counting it and inserts at
    // 0, giving B C.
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
    // Recorded before the draft is dropped; afterwards the snapshot would hold the saved Places
    // and undo would bring nothing back.
    m_state->recordDraftChange(QStringLiteral("Reset Places changes"), false, std::nullopt);
    m_state->setPlacesDraft(std::nullopt);
    setError(std::nullopt);
    m_state->setNotice(Notice::make(QStringLiteral("Places changes reset."), true));
}

// The text is not trimmed here, so blanks alone can be reset. A turn that differs from the
// starting one is enough as well, even with no text.
bool OverlaySession::canResetComposer() const {
    return canCompose() && (!m_state->statusInput.text.isEmpty() || hasPlacesChanges() ||
                            m_state->reopening || m_state->turn != baselineTurn(*this));
}

void OverlaySession::resetComposer() {
    if (!canResetComposer() || isEditingPlace()) {
        return;
    }
    // Comes before the setters below because it reads the text, turn, reopening flag and Places
    // that undo has to return to.
    m_state->recordDraftChange(QStringLiteral("Reset composer"), true, QString());
    m_state->setPlacesDraft(std::nullopt);
    setStatusInput({});
    setTurn(baselineTurn(*this));
    m_state->setReopening(false);
    setError(std::nullopt);
    m_state->setNotice(Notice::make(QStringLiteral("Composer reset."), true));
}

// False without an open thread and for a resolved one, whatever turn the composer holds.
bool OverlaySession::isChangingResponsibility() const {
    const std::optional<WorkThread> open = thread();
    return open && !open->isResolved() && m_state->turn != open->currentTurn();
}

void OverlaySession::State::recordDraftChange(const QString& actionName, bool includingStatus,
                                              const std::optional<QString>& resultingText) {
    // Has to be called before the change it names: the snapshot reads the session as it stands
    // now.
    DraftHistory history = draftHistory;
    history.record(draftSnapshot(session, actionName, includingStatus, resultingText));
    setDraftHistory(history);
}

void OverlaySession::updatePlacesDraft(const QList<ThreadReference>& references, const QString& actionName) {
    // An edit that changes nothing leaves no undo step, and the error line and the notice stay as
    // they are.
    if (references == draftReferences()) {
        return;
    }
    m_state->recordDraftChange(actionName, false, std::nullopt);
    setDraftReferences(references);
    setError(std::nullopt);
    m_state->setNotice(std::nullopt);
}

bool OverlaySession::restoreDraft(bool redo) {
    // Editors and the history keep their own undo; the Places and tags tools work on the draft.
    if (isEditingPlace() || isShowingHistory() || isEditingDate()) {
        return false;
    }
    // Works on a copy, so the stored history stays untouched when there is no step to take.
    DraftHistory history = m_state->draftHistory;
    // Builds the entry for the way back from the present state, with the name and scope of the
    // step taken. When a composer reset is undone and "abc" returns, that entry holds the empty
    // text as its status and "abc" as the resulting text.
    const std::optional<DraftHistoryEntry> taken =
        history.take(direction(redo), [this](const DraftHistoryEntry& step) {
            return draftSnapshot(*this, step.actionName, step.status.has_value(),
                                 step.status ? std::optional(step.status->input.text) : std::nullopt);
        });
    if (!taken) {
        return false;
    }
    const DraftHistoryEntry& entry = *taken;
    m_state->setDraftHistory(history);
    m_state->setPlacesDraft(entry.references);
    if (entry.status) {
        setStatusInput(entry.status->input);
        setTurn(entry.status->turn);
        m_state->setReopening(entry.status->reopening);
    }
    setError(std::nullopt);
    m_state->setNotice(
        Notice::make((redo ? QStringLiteral("Redid ") : QStringLiteral("Undid ")) + entry.actionName));
    m_services.onSound(redo ? SoundCue::redo : SoundCue::undo);
    return true;
}

bool OverlaySession::draftHistoryPrecedesText(bool redo) const {
    if (isShowingHistory()) {
        return false;
    }
    return m_state->draftHistory.precedesText(direction(redo), m_state->statusInput.text);
}

// While the History tool shows, the draft steps are passed over and the store's action is named
// instead.
std::optional<QString> OverlaySession::undoActionName() const {
    if (!isShowingHistory() && m_state->draftHistory.canStep(DraftHistory::Direction::undo)) {
        return m_state->draftHistory.actionName(DraftHistory::Direction::undo);
    }
    return store().undoActionName();
}

std::optional<QString> OverlaySession::redoActionName() const {
    if (!isShowingHistory() && m_state->draftHistory.canStep(DraftHistory::Direction::redo)) {
        return m_state->draftHistory.actionName(DraftHistory::Direction::redo);
    }
    return store().redoActionName();
}

// Asks the same questions in the same order as undoActionName(). The two have to change together,
// or a name could be offered for a step that is not the next one.
bool OverlaySession::canUndo() const {
    return (!isShowingHistory() && m_state->draftHistory.canStep(DraftHistory::Direction::undo)) ||
           store().canUndo();
}

bool OverlaySession::canRedo() const {
    return (!isShowingHistory() && m_state->draftHistory.canStep(DraftHistory::Direction::redo)) ||
           store().canRedo();
}

} // namespace vorla

#include "Features/Overlay/Session/OverlaySession.h"

#include "Features/Overlay/Session/OverlaySessionState.h"
#include "Features/Threads/ThreadStore.h"
#include "Foundation/Unicode.h"

#include <algorithm>

namespace vorla {

namespace overlay_session_detail {

bool sameValue(const QString& first, const QString& second) {
    return unicode::canonicallyEqual(first, second);
}

bool sameValue(const std::optional<QString>& first, const std::optional<QString>& second) {
    return first.has_value() == second.has_value() && (!first || unicode::canonicallyEqual(*first, *second));
}

bool sameValue(const QStringList& first, const QStringList& second) {
    return std::ranges::equal(first, second, unicode::canonicallyEqual);
}

} // namespace overlay_session_detail

OverlaySession::OverlaySession(const OverlaySessionServices& services, QObject* parent)
    : QObject(parent)
    , m_services(services)
    , m_state(std::make_unique<State>(*this)) {}

OverlaySession::~OverlaySession() = default;

const OverlaySession::Screen& OverlaySession::screen() const {
    return m_state->screen;
}

const std::optional<OverlaySession::Tool>& OverlaySession::tool() const {
    return m_state->tool;
}

const std::optional<OverlaySession::Confirmation>& OverlaySession::confirmation() const {
    return m_state->confirmation;
}

const ThreadListQuery& OverlaySession::listQuery() const {
    return m_state->listQuery;
}

const std::optional<QUuid>& OverlaySession::selectedID() const {
    return m_state->selectedID;
}

const OverlayTextInput& OverlaySession::titleInput() const {
    return m_state->titleInput;
}

const QString& OverlaySession::titleBeforeEditing() const {
    return m_state->titleBeforeEditing;
}

const OverlayTextInput& OverlaySession::statusInput() const {
    return m_state->statusInput;
}

ThreadTurn OverlaySession::turn() const {
    return m_state->turn;
}

bool OverlaySession::reopening() const {
    return m_state->reopening;
}

const QStringList& OverlaySession::draftTagNames() const {
    return m_state->draftTagNames;
}

const std::optional<QList<ThreadReference>>& OverlaySession::placesDraft() const {
    return m_state->placesDraft;
}

const std::optional<QUuid>& OverlaySession::preferredPlaceID() const {
    return m_state->preferredPlaceID;
}

const DraftHistory& OverlaySession::draftHistory() const {
    return m_state->draftHistory;
}

const QList<DraftHistoryEntry>& OverlaySession::draftUndoHistory() const {
    return m_state->draftHistory.steps(DraftHistory::Direction::undo);
}

const QList<DraftHistoryEntry>& OverlaySession::draftRedoHistory() const {
    return m_state->draftHistory.steps(DraftHistory::Direction::redo);
}

const std::optional<TagCycle>& OverlaySession::tagCycle() const {
    return m_state->tagCycle;
}

const std::optional<QString>& OverlaySession::dismissedCompletion() const {
    return m_state->dismissedCompletion;
}

const QList<ThreadVisit>& OverlaySession::threadVisits() const {
    return m_state->threadVisits.visits();
}

bool OverlaySession::historyUpdatesExpanded() const {
    return m_state->historyUpdatesExpanded;
}

const std::optional<QUuid>& OverlaySession::selectedHistoryID() const {
    return m_state->selectedHistoryID;
}

const std::optional<QString>& OverlaySession::error() const {
    return m_state->error;
}

const std::optional<OverlaySession::Notice>& OverlaySession::notice() const {
    return m_state->notice;
}

const std::optional<ReviewPosition>& OverlaySession::reviewPosition() const {
    return m_state->reviewPosition;
}

qint64 OverlaySession::placesPasteRevision() const {
    return m_state->placesPasteRevision;
}

qint64 OverlaySession::presentationRevision() const {
    return m_state->presentationRevision;
}

qint64 OverlaySession::notificationNavigationRevision() const {
    return m_state->notificationNavigationRevision;
}

void OverlaySession::setConfirmation(const std::optional<Confirmation>& confirmation) {
    m_state->assign(m_state->confirmation, confirmation, &OverlaySession::confirmationChanged);
}

void OverlaySession::setTool(const std::optional<Tool>& tool) {
    m_state->replace(m_state->tool, tool, &OverlaySession::toolChanged);
}

void OverlaySession::setSearchInput(const OverlayTextInput& input) {
    ThreadListQuery query = m_state->listQuery;
    query.setSearchInput(input);
    m_state->setListQuery(query);
}

void OverlaySession::setFilterTagIDs(const QList<QUuid>& ids) {
    ThreadListQuery query = m_state->listQuery;
    query.setFilterTagIDs(ids);
    m_state->setListQuery(query);
}

void OverlaySession::setSelectedSearchFilter(const std::optional<SearchFilter>& filter) {
    ThreadListQuery query = m_state->listQuery;
    query.setSelectedFilter(filter);
    m_state->setListQuery(query);
}

void OverlaySession::setSelectedID(const std::optional<QUuid>& id) {
    m_state->assign(m_state->selectedID, id, &OverlaySession::selectedIDChanged);
}

void OverlaySession::setTitleInput(const OverlayTextInput& input) {
    m_state->assign(m_state->titleInput, input, &OverlaySession::composerChanged);
}

void OverlaySession::setTitleBeforeEditing(const QString& text) {
    m_state->assign(m_state->titleBeforeEditing, text, &OverlaySession::composerChanged);
}

void OverlaySession::setStatusInput(const OverlayTextInput& input) {
    m_state->assign(m_state->statusInput, input, &OverlaySession::composerChanged);
}

void OverlaySession::setTurn(ThreadTurn turn) {
    m_state->assign(m_state->turn, turn, &OverlaySession::composerChanged);
}

void OverlaySession::setDismissedCompletion(const std::optional<QString>& text) {
    m_state->assign(m_state->dismissedCompletion, text, &OverlaySession::tagCompletionChanged);
}

void OverlaySession::endTagCycle() {
    m_state->setTagCycle(std::nullopt);
}

void OverlaySession::setHistoryUpdatesExpanded(bool expanded) {
    m_state->assign(m_state->historyUpdatesExpanded, expanded, &OverlaySession::historyChanged);
}

void OverlaySession::setSelectedHistoryID(const std::optional<QUuid>& id) {
    m_state->assign(m_state->selectedHistoryID, id, &OverlaySession::historyChanged);
}

void OverlaySession::setError(const std::optional<QString>& error) {
    m_state->assign(m_state->error, error, &OverlaySession::errorChanged);
}

void OverlaySession::dismissNotice(const QUuid& noticeID) {
    if (m_state->notice && m_state->notice->id == noticeID) {
        m_state->setNotice(std::nullopt);
    }
}

void OverlaySession::notePresented() {
    m_state->raise(m_state->presentationRevision, &OverlaySession::presentationRevisionChanged);
}

std::optional<WorkThread> OverlaySession::thread() const {
    const std::optional<QUuid> id = m_state->screen.detailID();
    return id ? store().thread(*id) : std::nullopt;
}

bool OverlaySession::isCreating() const {
    return m_state->screen.kind() == Screen::Kind::create;
}

bool OverlaySession::canCompose() const {
    if (isCreating()) {
        return true;
    }
    const std::optional<WorkThread> open = thread();
    return open && (!open->isResolved() || m_state->reopening);
}

bool OverlaySession::hasStatusDraft() const {
    const std::optional<WorkThread> open = thread();
    if (!open) {
        return false;
    }
    return m_state->reopening || !m_state->statusInput.text.isEmpty() ||
           m_state->turn != open->currentTurn() || hasPlacesChanges();
}

bool OverlaySession::preventsAutomaticReset() const {
    if (isCreating()) {
        return true;
    }
    if (m_state->tool) {
        switch (m_state->tool->kind()) {
        case Tool::Kind::placeEditor:
        case Tool::Kind::reminder:
        case Tool::Kind::snooze:
        case Tool::Kind::historyEditor:
            return true;
        case Tool::Kind::places:
        case Tool::Kind::history:
        case Tool::Kind::tags:
            break;
        }
    }
    if (!m_state->threadVisits.isEmpty()) {
        return true;
    }
    const std::optional<WorkThread> open = thread();
    if (!open) {
        return false;
    }
    return hasStatusDraft() || !unicode::canonicallyEqual(m_state->titleInput.text, open->title);
}

PlaceEditorDraft* OverlaySession::placeEditor() const {
    return m_state->tool ? m_state->tool->placeEditorDraft() : nullptr;
}

bool OverlaySession::isEditingPlace() const {
    return isToolOpen(*this, Tool::Kind::placeEditor);
}

bool OverlaySession::isShowingPlaces() const {
    return isToolOpen(*this, Tool::Kind::places) || isToolOpen(*this, Tool::Kind::placeEditor);
}

bool OverlaySession::isEditingHistory() const {
    return isToolOpen(*this, Tool::Kind::historyEditor);
}

bool OverlaySession::isShowingHistory() const {
    return isToolOpen(*this, Tool::Kind::history) || isToolOpen(*this, Tool::Kind::historyEditor);
}

bool OverlaySession::isEditingDate() const {
    return isToolOpen(*this, Tool::Kind::reminder) || isToolOpen(*this, Tool::Kind::snooze);
}

bool OverlaySession::isPickingTags() const {
    return isToolOpen(*this, Tool::Kind::tags);
}

} // namespace vorla

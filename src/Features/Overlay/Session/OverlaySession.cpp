#include "Features/Overlay/Session/OverlaySession.h"

#include "Features/Threads/ThreadStore.h"
#include "Foundation/Unicode.h"

#include <algorithm>

namespace vorla {

namespace {

template <typename T> bool sameValue(const T& first, const T& second) {
    return first == second;
}

bool sameValue(const QString& first, const QString& second) {
    return unicode::canonicallyEqual(first, second);
}

bool sameValue(const std::optional<QString>& first, const std::optional<QString>& second) {
    return first.has_value() == second.has_value() && (!first || unicode::canonicallyEqual(*first, *second));
}

bool sameValue(const QStringList& first, const QStringList& second) {
    return std::ranges::equal(first, second, unicode::canonicallyEqual);
}

// Stores the value; signals only when it differs from the one it replaces.
template <typename T>
void assignChanged(OverlaySession* session, T& field, const T& value, void (OverlaySession::*changed)()) {
    const bool differs = !sameValue(field, value);
    field = value;
    if (differs) {
        Q_EMIT(session->*changed)();
    }
}

// For values without equality: every assignment is a change.
template <typename T>
void assignAlways(OverlaySession* session, T& field, const T& value, void (OverlaySession::*changed)()) {
    field = value;
    Q_EMIT(session->*changed)();
}

} // namespace

OverlaySession::OverlaySession(ThreadStore& store, PlacePageTitles& pageTitles,
                               std::function<void(SoundCue)> onSound, std::function<void(bool)> onDismiss,
                               std::function<void()> onOpenSettings, std::function<bool()> canCheckForUpdates,
                               std::function<void()> onCheckForUpdates,
                               std::function<bool(const QUrl&)> openURL, Clock clock, QObject* parent)
    : QObject(parent)
    , onSound(std::move(onSound))
    , onDismiss(std::move(onDismiss))
    , onOpenSettings(std::move(onOpenSettings))
    , canCheckForUpdates(std::move(canCheckForUpdates))
    , onCheckForUpdates(std::move(onCheckForUpdates))
    , openURL(std::move(openURL))
    , clock(std::move(clock))
    , m_store(store)
    , m_pageTitles(pageTitles) {}

OverlaySession::~OverlaySession() = default;

void OverlaySession::setConfirmation(const std::optional<Confirmation>& confirmation) {
    assignChanged(this, m_confirmation, confirmation, &OverlaySession::confirmationChanged);
}

void OverlaySession::setTool(const std::optional<Tool>& tool) {
    assignAlways(this, m_tool, tool, &OverlaySession::toolChanged);
}

void OverlaySession::setTitleBeforeEditing(const QString& text) {
    assignChanged(this, m_titleBeforeEditing, text, &OverlaySession::titleBeforeEditingChanged);
}

void OverlaySession::setScreen(const Screen& screen) {
    assignChanged(this, m_screen, screen, &OverlaySession::screenChanged);
}

void OverlaySession::setShowingResolved(bool showing) {
    assignChanged(this, m_showingResolved, showing, &OverlaySession::showingResolvedChanged);
}

void OverlaySession::setShowingSnoozed(bool showing) {
    assignChanged(this, m_showingSnoozed, showing, &OverlaySession::showingSnoozedChanged);
}

void OverlaySession::setSearchInput(const OverlayTextInput& input) {
    assignChanged(this, m_searchInput, input, &OverlaySession::searchInputChanged);
}

void OverlaySession::setTitleInput(const OverlayTextInput& input) {
    assignChanged(this, m_titleInput, input, &OverlaySession::titleInputChanged);
}

void OverlaySession::setStatusInput(const OverlayTextInput& input) {
    assignChanged(this, m_statusInput, input, &OverlaySession::statusInputChanged);
}

void OverlaySession::setPlacesPasteRevision(qint64 revision) {
    assignChanged(this, m_placesPasteRevision, revision, &OverlaySession::placesPasteRevisionChanged);
}

void OverlaySession::setPlacesDraft(const std::optional<QList<ThreadReference>>& places) {
    assignChanged(this, m_placesDraft, places, &OverlaySession::placesDraftChanged);
}

void OverlaySession::setDraftUndoHistory(const QList<DraftHistoryEntry>& entries) {
    assignAlways(this, m_draftUndoHistory, entries, &OverlaySession::draftUndoHistoryChanged);
}

void OverlaySession::setDraftRedoHistory(const QList<DraftHistoryEntry>& entries) {
    assignAlways(this, m_draftRedoHistory, entries, &OverlaySession::draftRedoHistoryChanged);
}

void OverlaySession::setDraftTagNames(const QStringList& names) {
    assignChanged(this, m_draftTagNames, names, &OverlaySession::draftTagNamesChanged);
}

void OverlaySession::setFilterTagIDs(const QList<QUuid>& ids) {
    assignChanged(this, m_filterTagIDs, ids, &OverlaySession::filterTagIDsChanged);
}

void OverlaySession::setSelectedSearchFilter(const std::optional<SearchFilter>& filter) {
    assignChanged(this, m_selectedSearchFilter, filter, &OverlaySession::selectedSearchFilterChanged);
}

void OverlaySession::setTagCycle(const std::optional<TagCycle>& cycle) {
    assignAlways(this, m_tagCycle, cycle, &OverlaySession::tagCycleChanged);
}

void OverlaySession::setDismissedCompletion(const std::optional<QString>& text) {
    assignChanged(this, m_dismissedCompletion, text, &OverlaySession::dismissedCompletionChanged);
}

void OverlaySession::setSelectedID(const std::optional<QUuid>& id) {
    assignChanged(this, m_selectedID, id, &OverlaySession::selectedIDChanged);
}

void OverlaySession::setThreadVisits(const QList<ThreadVisit>& visits) {
    assignAlways(this, m_threadVisits, visits, &OverlaySession::threadVisitsChanged);
}

void OverlaySession::setPresentationRevision(qint64 revision) {
    assignChanged(this, m_presentationRevision, revision, &OverlaySession::presentationRevisionChanged);
}

void OverlaySession::setTurn(ThreadTurn turn) {
    assignChanged(this, m_turn, turn, &OverlaySession::turnChanged);
}

void OverlaySession::setHistoryUpdatesExpanded(bool expanded) {
    assignChanged(this, m_historyUpdatesExpanded, expanded, &OverlaySession::historyUpdatesExpandedChanged);
}

void OverlaySession::setReopening(bool reopening) {
    assignChanged(this, m_reopening, reopening, &OverlaySession::reopeningChanged);
}

void OverlaySession::setPreferredPlaceID(const std::optional<QUuid>& id) {
    assignChanged(this, m_preferredPlaceID, id, &OverlaySession::preferredPlaceIDChanged);
}

void OverlaySession::setSelectedHistoryID(const std::optional<QUuid>& id) {
    assignChanged(this, m_selectedHistoryID, id, &OverlaySession::selectedHistoryIDChanged);
}

void OverlaySession::setError(const std::optional<QString>& error) {
    assignChanged(this, m_error, error, &OverlaySession::errorChanged);
}

void OverlaySession::setNotice(const std::optional<Notice>& notice) {
    assignChanged(this, m_notice, notice, &OverlaySession::noticeChanged);
}

void OverlaySession::setReviewPosition(const std::optional<ReviewPosition>& position) {
    assignAlways(this, m_reviewPosition, position, &OverlaySession::reviewPositionChanged);
}

void OverlaySession::setPendingNotification(const std::optional<NotificationDestination>& destination) {
    assignAlways(this, m_pendingNotification, destination, &OverlaySession::pendingNotificationChanged);
}

void OverlaySession::setNotificationNavigationRevision(qint64 revision) {
    assignChanged(this, m_notificationNavigationRevision, revision,
                  &OverlaySession::notificationNavigationRevisionChanged);
}

std::optional<WorkThread> OverlaySession::thread() const {
    const std::optional<QUuid> id = m_screen.detailID();
    return id ? m_store.thread(*id) : std::nullopt;
}

bool OverlaySession::isCreating() const {
    return m_screen.kind() == Screen::Kind::create;
}

bool OverlaySession::canCompose() const {
    if (isCreating()) {
        return true;
    }
    const std::optional<WorkThread> open = thread();
    return open && (!open->isResolved() || m_reopening);
}

bool OverlaySession::hasStatusDraft() const {
    const std::optional<WorkThread> open = thread();
    if (!open) {
        return false;
    }
    return m_reopening || !m_statusInput.text.isEmpty() || m_turn != open->currentTurn() ||
           hasPlacesChanges();
}

bool OverlaySession::preventsAutomaticReset() const {
    if (isCreating()) {
        return true;
    }
    if (m_tool) {
        switch (m_tool->kind()) {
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
    if (!m_threadVisits.isEmpty()) {
        return true;
    }
    const std::optional<WorkThread> open = thread();
    if (!open) {
        return false;
    }
    return hasStatusDraft() || !unicode::canonicallyEqual(m_titleInput.text, open->title);
}

bool OverlaySession::isToolOpen(Tool::Kind kind) const {
    return m_tool && m_tool->kind() == kind;
}

PlaceEditorDraft* OverlaySession::placeEditor() const {
    return m_tool ? m_tool->placeEditorDraft() : nullptr;
}

bool OverlaySession::isEditingPlace() const {
    return isToolOpen(Tool::Kind::placeEditor);
}

bool OverlaySession::isShowingPlaces() const {
    return isToolOpen(Tool::Kind::places) || isToolOpen(Tool::Kind::placeEditor);
}

bool OverlaySession::isEditingHistory() const {
    return isToolOpen(Tool::Kind::historyEditor);
}

bool OverlaySession::isShowingHistory() const {
    return isToolOpen(Tool::Kind::history) || isToolOpen(Tool::Kind::historyEditor);
}

bool OverlaySession::isEditingDate() const {
    return isToolOpen(Tool::Kind::reminder) || isToolOpen(Tool::Kind::snooze);
}

bool OverlaySession::isPickingTags() const {
    return isToolOpen(Tool::Kind::tags);
}

} // namespace vorla

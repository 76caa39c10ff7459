#pragma once

#include "Features/Overlay/Session/OverlaySession.h"

namespace vorla {

// The session's fields, kept out of its public header. The setters signal through the session as its
// header promises; fields that only the session reads have no signal.
struct OverlaySession::State {
    explicit State(OverlaySession& owner)
        : session(owner) {}

    // Stores the value; signals only when it differs (texts by canonical equivalence).
    template <typename T> void assign(T& field, const T& value, void (OverlaySession::*changed)());
    // For values without equality: every assignment is a change.
    template <typename T> void replace(T& field, const T& value, void (OverlaySession::*changed)()) {
        field = value;
        Q_EMIT(session.*changed)();
    }
    void raise(qint64& counter, void (OverlaySession::*changed)()) {
        ++counter;
        Q_EMIT(session.*changed)();
    }

    void setScreen(const Screen& value) { assign(screen, value, &OverlaySession::screenChanged); }
    void setListQuery(const ThreadListQuery& value) {
        assign(listQuery, value, &OverlaySession::listQueryChanged);
    }
    void setReopening(bool value) { assign(reopening, value, &OverlaySession::composerChanged); }
    void setDraftTagNames(const QStringList& value) {
        assign(draftTagNames, value, &OverlaySession::composerChanged);
    }
    void setPlacesDraft(const std::optional<QList<ThreadReference>>& value) {
        assign(placesDraft, value, &OverlaySession::placesDraftChanged);
    }
    void setPreferredPlaceID(const std::optional<QUuid>& value) {
        assign(preferredPlaceID, value, &OverlaySession::placesDraftChanged);
    }
    void setDraftHistory(const DraftHistory& value) {
        replace(draftHistory, value, &OverlaySession::draftHistoryChanged);
    }
    void setTagCycle(const std::optional<TagCycle>& value) {
        replace(tagCycle, value, &OverlaySession::tagCompletionChanged);
    }
    void setThreadVisits(const ThreadVisitStack& value) {
        replace(threadVisits, value, &OverlaySession::threadVisitsChanged);
    }
    void setNotice(const std::optional<Notice>& value) {
        assign(notice, value, &OverlaySession::noticeChanged);
    }
    // The composer is loaded afresh: no Places draft, no draft history.
    void clearPlacesDraft() {
        setPlacesDraft(std::nullopt);
        setDraftHistory({});
    }
    // Called before the change is applied.
    void recordDraftChange(const QString& actionName, bool includingStatus,
                           const std::optional<QString>& resultingText);
    // Only on the list: one list switch (resolved, else snoozed) on or off, then the first match selected.
    void toggleListSwitch(bool resolved);

    OverlaySession& session;
    Screen screen = Screen::list();
    std::optional<Tool> tool;
    std::optional<Confirmation> confirmation;
    ThreadListQuery listQuery;
    std::optional<QUuid> selectedID;
    OverlayTextInput titleInput;
    QString titleBeforeEditing;
    OverlayTextInput statusInput;
    ThreadTurn turn = ThreadTurn::mine;
    bool reopening = false;
    QStringList draftTagNames;
    std::optional<QList<ThreadReference>> placesDraft;
    std::optional<QUuid> preferredPlaceID;
    DraftHistory draftHistory;
    std::optional<TagCycle> tagCycle;
    std::optional<QString> dismissedCompletion;
    ThreadVisitStack threadVisits;
    bool historyUpdatesExpanded = false;
    std::optional<QUuid> selectedHistoryID;
    std::optional<QString> error;
    std::optional<Notice> notice;
    std::optional<ReviewPosition> reviewPosition;
    std::optional<NotificationDestination> pendingNotification;
    qint64 placesPasteRevision = 0;
    qint64 presentationRevision = 0;
    qint64 notificationNavigationRevision = 0;
};

namespace overlay_session_detail {

template <typename T> bool sameValue(const T& first, const T& second) {
    return first == second;
}
bool sameValue(const QString& first, const QString& second);
bool sameValue(const std::optional<QString>& first, const std::optional<QString>& second);
bool sameValue(const QStringList& first, const QStringList& second);

} // namespace overlay_session_detail

template <typename T>
void OverlaySession::State::assign(T& field, const T& value, void (OverlaySession::*changed)()) {
    const bool differs = !overlay_session_detail::sameValue(field, value);
    field = value;
    if (differs) {
        Q_EMIT(session.*changed)();
    }
}

// Fetches in the background the page titles of the links that the new Places bring in.
void fetchNewPlaceTitles(PlacePageTitles& pageTitles, const QList<ThreadReference>& references,
                         const QList<ThreadReference>& replaced);

// The tool of that kind is open.
inline bool isToolOpen(const OverlaySession& session, OverlayTool::Kind kind) {
    return session.tool() && session.tool()->kind() == kind;
}

} // namespace vorla

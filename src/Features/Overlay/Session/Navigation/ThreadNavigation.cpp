#include "Features/Overlay/Session/Navigation/ThreadNavigation.h"

#include "Features/Overlay/Session/Composer/ThreadComposer.h"
#include "Features/Overlay/Session/History/HistoryEditor.h"
#include "Features/Overlay/Session/List/OverlayList.h"
#include "Features/Overlay/Session/OverlaySession.h"
#include "Features/Overlay/Session/Pasteboard.h"
#include "Features/Overlay/Session/Places/PlacesEditor.h"
#include "Features/Overlay/Session/Tags/TagEditor.h"
#include "Features/Places/PlaceURLs.h"
#include "Features/Threads/ThreadLink.h"
#include "Features/Threads/ThreadStore.h"

namespace vorla {

namespace {

const QString holdBackMessage = QStringLiteral("Save or cancel this draft to open the notification.");

} // namespace

ThreadNavigation::ThreadNavigation(OverlaySession& session)
    : m_session(session) {}

void ThreadNavigation::setVisits(const ThreadVisitStack& visits) {
    // Visits have no equality: every assignment is a change.
    m_visits = visits;
    Q_EMIT visitsChanged();
}

void ThreadNavigation::dropDrafts() {
    m_session.places().setDraft(std::nullopt);
    m_session.composer().clearDraftHistory();
}

void ThreadNavigation::open(const QUuid& id, Visits visits) {
    const std::optional<WorkThread> opened = m_session.store().thread(id);
    if (!opened) {
        return;
    }
    if (visits == Visits::drop) {
        setVisits({});
    }
    dropDrafts();
    m_session.setTool(std::nullopt);
    m_session.history().setUpdatesExpanded(false);
    // While the screen is still the list, the matches are the ones the user saw.
    m_session.list().takeUp(id);
    m_session.setScreen(OverlayScreen::detail(id));
    m_session.composer().load(*opened);
    m_session.setError(std::nullopt);
}

void ThreadNavigation::create() {
    setVisits({});
    m_session.setScreen(OverlayScreen::create());
    m_session.setTool(std::nullopt);
    dropDrafts();
    OverlayList& list = m_session.list();
    QStringList tagNames;
    for (const WorkTag& tag : m_session.store().tags()) {
        if (list.query().filterTagIDs().contains(tag.id)) {
            tagNames.append(tag.name);
        }
    }
    // Hashtags stay in the title: saving the new thread turns them into its tags.
    m_session.composer().startNewThread(list.searchInput().text.trimmed(), tagNames);
    m_session.setError(std::nullopt);
    list.forgetReviewPosition();
}

void ThreadNavigation::back() {
    if (const std::optional<OverlayTool>& tool = m_session.tool()) {
        switch (tool->kind()) {
        case OverlayTool::Kind::placeEditor:
            m_session.places().closePlaceEditor();
            return;
        case OverlayTool::Kind::historyEditor:
            m_session.setTool(OverlayTool::history());
            break;
        case OverlayTool::Kind::places:
        case OverlayTool::Kind::history:
        case OverlayTool::Kind::reminder:
        case OverlayTool::Kind::snooze:
        case OverlayTool::Kind::tags:
            m_session.setTool(std::nullopt);
            break;
        }
        m_session.setError(std::nullopt);
        return;
    }
    if (returnToSourceThread()) {
        return;
    }
    // Title, turn, draft tags, search and filters stay: the next open or create overwrites the composer's.
    m_session.setScreen(OverlayScreen::list());
    dropDrafts();
    m_session.composer().clearStatus();
    m_session.setError(std::nullopt);
    m_session.list().keepSelectionListed();
}

bool ThreadNavigation::returnToSourceThread() {
    if (m_visits.isEmpty()) {
        return false;
    }
    ThreadVisitStack visits = m_visits;
    // The thread the user came from may be gone; an older visit may still lead somewhere.
    const std::optional<ThreadVisit> visit =
        visits.pop([this](const QUuid& id) { return m_session.store().thread(id).has_value(); });
    setVisits(visits);
    if (!visit) {
        return false;
    }
    m_session.setScreen(visit->screen);
    m_session.composer().restore(visit->composer);
    m_session.places().restore(visit->places);
    m_session.setTool(visit->tool);
    m_session.list().returnTo(visit->list);
    m_session.history().setUpdatesExpanded(visit->updatesExpanded);
    m_session.setError(std::nullopt);
    m_session.setNotice(std::nullopt);
    return true;
}

void ThreadNavigation::openLinkedThread(const ThreadReference& place) {
    if (!place.targetThreadID) {
        return;
    }
    const std::optional<WorkThread> source = m_session.thread();
    if (source && source->id == *place.targetThreadID) {
        return;
    }
    if (!m_session.store().thread(*place.targetThreadID)) {
        m_session.setError(QStringLiteral("This thread is no longer available. You can remove its place."));
        return;
    }
    followThread(*place.targetThreadID, place.id);
}

void ThreadNavigation::openStatusLink(const QUrl& url) {
    const std::optional<QUuid> targetID = ThreadLink::targetID(url.toString(QUrl::FullyEncoded));
    if (!targetID) {
        if (const std::optional<QUrl> link = PlaceURLs::statusLinkURL(url)) {
            m_session.places().openPlaceURL(*link);
        }
        return;
    }
    const std::optional<WorkThread> source = m_session.thread();
    if (source && source->id == *targetID) {
        return;
    }
    if (!m_session.store().thread(*targetID)) {
        m_session.setError(QStringLiteral("This thread is no longer available."));
        return;
    }
    followThread(*targetID, std::nullopt);
}

void ThreadNavigation::followThread(const QUuid& targetID, const std::optional<QUuid>& preferredPlaceID) {
    PlacesEditor::Snapshot places = m_session.places().snapshot();
    places.preferredPlaceID = preferredPlaceID;
    ThreadVisitStack visits = m_visits;
    visits.push({m_session.screen(), m_session.tool(), m_session.composer().snapshot(), places,
                 m_session.list().place(), m_session.history().updatesExpanded()});
    setVisits(visits);
    open(targetID, Visits::keep);
}

bool ThreadNavigation::copyThread(const std::optional<QUuid>& id) {
    std::optional<QUuid> target = id;
    if (!target) {
        switch (m_session.screen().kind()) {
        case OverlayScreen::Kind::list:
            target = m_session.list().selectedID();
            break;
        case OverlayScreen::Kind::detail:
            target = m_session.screen().detailID();
            break;
        case OverlayScreen::Kind::create:
            break;
        }
    }
    if (!target || !m_session.store().thread(*target)) {
        return false;
    }
    const OverlaySessionServices& services = m_session.services();
    if (!services.pasteboard.copy(ThreadLink::text(*target))) {
        m_session.setError(QStringLiteral("The thread could not be copied. Try again."));
        services.onSound(SoundCue::error);
        return false;
    }
    m_session.setError(std::nullopt);
    m_session.setNotice(OverlayNotice::make(QStringLiteral("Thread copied")));
    services.onSound(SoundCue::updateCopied);
    return true;
}

void ThreadNavigation::finishReview(Date date) {
    // Back on the thread a link was followed from: the list keeps its place untouched.
    if (returnToSourceThread()) {
        return;
    }
    m_session.list().selectAfterReview(date);
    m_session.setScreen(OverlayScreen::list());
    dropDrafts();
    m_session.composer().clearStatus();
    m_session.setTool(std::nullopt);
}

void ThreadNavigation::openNotification(const std::optional<QUuid>& threadID) {
    // A newer click always replaces an older held one, even when the newer one is ignored.
    m_pendingNotification = std::nullopt;
    if (threadID) {
        const std::optional<WorkThread> notified = m_session.store().thread(*threadID);
        if (!notified || notified->isResolved()) {
            return;
        }
        const std::optional<WorkThread> open = m_session.thread();
        if (open && open->id == *threadID) {
            return;
        }
    }
    m_pendingNotification = NotificationDestination{threadID};
    if (m_session.preventsAutomaticReset()) {
        m_session.setNotice(OverlayNotice::make(holdBackMessage));
        return;
    }
    resumePendingNotification();
}

void ThreadNavigation::resumePendingNotification() {
    if (m_session.preventsAutomaticReset() || !m_pendingNotification) {
        return;
    }
    const NotificationDestination destination = *m_pendingNotification;
    m_pendingNotification = std::nullopt;
    OverlayList& list = m_session.list();
    list.showOpenThreads();
    if (destination.threadID) {
        const std::optional<WorkThread> notified = m_session.store().thread(*destination.threadID);
        if (!notified || notified->isResolved()) {
            // Nothing opens, but the hold-back message must not promise otherwise.
            if (m_session.notice() && m_session.notice()->text == holdBackMessage) {
                m_session.setNotice(std::nullopt);
            }
            return;
        }
        open(*destination.threadID);
    } else {
        // A notification about several threads shows the whole open list.
        m_session.setScreen(OverlayScreen::list());
        list.clearSearch();
        // An open tool would make back() stop at closing it, leaving the composer's draft steps behind on
        // the list for the next undo to replay.
        m_session.setTool(std::nullopt);
        back();
    }
    m_session.setNotice(std::nullopt);
    // The notified thread takes the screen from whatever was open over it.
    m_session.setTool(std::nullopt);
    m_session.setConfirmation(std::nullopt);
    m_session.tags().resetCompletion(std::nullopt);
    ++m_notificationRevision;
    Q_EMIT notificationOpened();
}

} // namespace vorla

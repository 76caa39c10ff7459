#include "Features/Overlay/Session/Flows/NavigationFlows.h"

#include "Features/Overlay/Session/Composer/ThreadComposer.h"
#include "Features/Overlay/Session/History/HistoryEditor.h"
#include "Features/Overlay/Session/List/OverlayList.h"
#include "Features/Overlay/Session/Navigation/ThreadNavigation.h"
#include "Features/Overlay/Session/OverlaySessionServices.h"
#include "Features/Overlay/Session/OverlayStage.h"
#include "Features/Overlay/Session/OverlayStatusLine.h"
#include "Features/Overlay/Session/Pasteboard.h"
#include "Features/Overlay/Session/Places/PlacesEditor.h"
#include "Features/Overlay/Session/Tags/TagEditor.h"
#include "Features/Places/PlaceURLs.h"
#include "Features/Threads/ThreadLink.h"
#include "Features/Threads/ThreadStore.h"
#include "Foundation/Unicode.h"

namespace vorla {

namespace {

const QString holdBackMessage = QStringLiteral("Save or cancel this draft to open the notification.");

// What a followed link leaves behind across the features, brought back when the user returns along it.
struct LeftScreen {
    OverlayScreen screen;
    // The very tool that was open, with its editor draft.
    std::optional<OverlayTool> tool;
    ThreadComposer::Snapshot composer;
    // Its preferred Place is the thread Place that was followed, focused on return.
    PlacesEditor::Snapshot places;
    OverlayList::Place list;
    bool updatesExpanded = false;
};

} // namespace

NavigationFlows::NavigationFlows(const SessionParts& parts)
    : m_parts(parts) {}

void NavigationFlows::dropDrafts() {
    m_parts.places.setDraft(std::nullopt);
}

void NavigationFlows::openThread(const QUuid& id, Visits visits) {
    const std::optional<WorkThread> opened = m_parts.services.store.thread(id);
    if (!opened) {
        return;
    }
    if (visits == Visits::drop) {
        m_parts.navigation.forgetVisits();
    }
    dropDrafts();
    m_parts.stage.setTool(std::nullopt);
    m_parts.history.setUpdatesExpanded(false);
    // While the screen is still the list, the matches are the ones the user saw.
    m_parts.list.takeUp(id);
    m_parts.stage.setScreen(OverlayScreen::detail(id));
    m_parts.composer.load(*opened);
    m_parts.status.setError(std::nullopt);
}

void NavigationFlows::createThread() {
    m_parts.navigation.forgetVisits();
    m_parts.stage.setScreen(OverlayScreen::create());
    m_parts.stage.setTool(std::nullopt);
    dropDrafts();
    OverlayList& list = m_parts.list;
    QStringList tagNames;
    for (const WorkTag& tag : m_parts.services.store.tags()) {
        if (list.query().filterTagIDs().contains(tag.id)) {
            tagNames.append(tag.name);
        }
    }
    // Hashtags stay in the title: saving the new thread turns them into its tags.
    m_parts.composer.startNewThread(list.searchInput().text.trimmed(), tagNames);
    m_parts.status.setError(std::nullopt);
    list.forgetReviewPosition();
}

void NavigationFlows::goBack() {
    if (const std::optional<OverlayTool>& tool = m_parts.stage.tool()) {
        switch (tool->kind()) {
        case OverlayTool::Kind::placeEditor:
        case OverlayTool::Kind::historyEditor:
            // Back to the list the editor was opened from.
            m_parts.stage.setTool(tool->kind() == OverlayTool::Kind::placeEditor ? OverlayTool::places()
                                                                                 : OverlayTool::history());
            break;
        case OverlayTool::Kind::places:
        case OverlayTool::Kind::history:
        case OverlayTool::Kind::reminder:
        case OverlayTool::Kind::snooze:
        case OverlayTool::Kind::tags:
            m_parts.stage.setTool(std::nullopt);
            break;
        }
        m_parts.status.setError(std::nullopt);
        return;
    }
    if (returnToSourceThread()) {
        return;
    }
    // Title, turn, draft tags, search and filters stay: the next open or create overwrites the composer's.
    showList();
    m_parts.status.setError(std::nullopt);
    m_parts.list.keepSelectionListed();
}

void NavigationFlows::showList() {
    m_parts.stage.setScreen(OverlayScreen::list());
    dropDrafts();
    m_parts.composer.clearStatus();
}

bool NavigationFlows::returnToSourceThread() {
    if (m_parts.navigation.threadVisits().isEmpty()) {
        return false;
    }
    // The thread the user came from may be gone; an older visit may still lead somewhere.
    const std::optional<ThreadVisit> visit = m_parts.navigation.popVisit(
        [this](const QUuid& id) { return m_parts.services.store.thread(id).has_value(); });
    if (!visit) {
        return false;
    }
    const auto& left = std::any_cast<const LeftScreen&>(visit->leftState);
    m_parts.stage.setScreen(left.screen);
    m_parts.composer.restore(left.composer);
    m_parts.places.restore(left.places);
    m_parts.stage.setTool(left.tool);
    m_parts.list.returnTo(left.list);
    m_parts.history.setUpdatesExpanded(left.updatesExpanded);
    m_parts.status.setError(std::nullopt);
    m_parts.status.setNotice(std::nullopt);
    return true;
}

void NavigationFlows::followPlace(const ThreadReference& place) {
    if (!place.targetThreadID) {
        return;
    }
    const std::optional<WorkThread> source = m_parts.stage.thread();
    if (source && source->id == *place.targetThreadID) {
        return;
    }
    if (!m_parts.services.store.thread(*place.targetThreadID)) {
        m_parts.status.setError(
            QStringLiteral("This thread is no longer available. You can remove its place."));
        return;
    }
    followThread(*place.targetThreadID, place.id);
}

void NavigationFlows::followLink(const QUrl& url) {
    const std::optional<QUuid> targetID = ThreadLink::targetID(url.toString(QUrl::FullyEncoded));
    if (!targetID) {
        if (const std::optional<QUrl> link = PlaceURLs::statusLinkURL(url)) {
            m_parts.places.openPlaceURL(*link);
        }
        return;
    }
    const std::optional<WorkThread> source = m_parts.stage.thread();
    if (source && source->id == *targetID) {
        return;
    }
    if (!m_parts.services.store.thread(*targetID)) {
        m_parts.status.setError(QStringLiteral("This thread is no longer available."));
        return;
    }
    followThread(*targetID, std::nullopt);
}

void NavigationFlows::followThread(const QUuid& targetID, const std::optional<QUuid>& preferredPlaceID) {
    PlacesEditor::Snapshot places = m_parts.places.snapshot();
    places.preferredPlaceID = preferredPlaceID;
    const OverlayScreen& screen = m_parts.stage.screen();
    m_parts.navigation.pushVisit(
        {screen.detailID(), LeftScreen{screen, m_parts.stage.tool(), m_parts.composer.snapshot(), places,
                                       m_parts.list.place(), m_parts.history.updatesExpanded()}});
    openThread(targetID, Visits::keep);
}

bool NavigationFlows::copyThread(const std::optional<QUuid>& id) {
    std::optional<QUuid> target = id;
    if (!target) {
        switch (m_parts.stage.screen().kind()) {
        case OverlayScreen::Kind::list:
            target = m_parts.list.selectedID();
            break;
        case OverlayScreen::Kind::detail:
            target = m_parts.stage.screen().detailID();
            break;
        case OverlayScreen::Kind::create:
            break;
        }
    }
    if (!target || !m_parts.services.store.thread(*target)) {
        return false;
    }
    OverlayStatusLine& status = m_parts.status;
    if (!m_parts.services.pasteboard.copy(ThreadLink::text(*target))) {
        status.setError(QStringLiteral("The thread could not be copied. Try again."));
        status.cue(SoundCue::error);
        return false;
    }
    status.setError(std::nullopt);
    status.setNotice(OverlayNotice::make(QStringLiteral("Thread copied")));
    status.cue(SoundCue::updateCopied);
    return true;
}

void NavigationFlows::finishReview(Date date) {
    // Back on the thread a link was followed from: the list keeps its place untouched.
    if (returnToSourceThread()) {
        return;
    }
    m_parts.list.selectAfterReview(date);
    showList();
    m_parts.stage.setTool(std::nullopt);
}

void NavigationFlows::openNotification(const std::optional<QUuid>& threadID) {
    // A newer click always replaces an older held one, even when the newer one is ignored.
    m_parts.navigation.holdNotification(std::nullopt);
    if (threadID && !isStillLoading(*threadID)) {
        const std::optional<WorkThread> notified = m_parts.services.store.thread(*threadID);
        if (!notified || notified->isResolved()) {
            return;
        }
        const std::optional<WorkThread> open = m_parts.stage.thread();
        if (open && open->id == *threadID) {
            return;
        }
    }
    m_parts.navigation.holdNotification(NotificationDestination{threadID});
    if (preventsAutomaticReset()) {
        m_parts.status.setNotice(OverlayNotice::make(holdBackMessage));
        return;
    }
    resumePendingNotification();
}

bool NavigationFlows::isStillLoading(const QUuid& threadID) const {
    return m_parts.services.store.isLoadingRest() && !m_parts.services.store.thread(threadID);
}

void NavigationFlows::resumePendingNotification() {
    if (preventsAutomaticReset()) {
        return;
    }
    const std::optional<NotificationDestination> destination = m_parts.navigation.takeHeldNotification();
    if (!destination) {
        return;
    }
    if (destination->threadID && isStillLoading(*destination->threadID)) {
        // Held until the rest of the threads arrives, which resumes it.
        m_parts.navigation.holdNotification(destination);
        return;
    }
    m_parts.list.showOpenThreads();
    if (destination->threadID) {
        const std::optional<WorkThread> notified = m_parts.services.store.thread(*destination->threadID);
        if (!notified || notified->isResolved()) {
            // Nothing opens, but the hold-back message must not promise otherwise.
            if (m_parts.status.notice() && m_parts.status.notice()->text == holdBackMessage) {
                m_parts.status.setNotice(std::nullopt);
            }
            return;
        }
        openThread(*destination->threadID);
    } else {
        // A notification about several threads shows the whole open list.
        m_parts.stage.setScreen(OverlayScreen::list());
        m_parts.list.clearSearch();
        // An open tool would make goBack() stop at closing it, leaving the composer's draft steps behind on
        // the list for the next undo to replay.
        m_parts.stage.setTool(std::nullopt);
        goBack();
    }
    m_parts.status.setNotice(std::nullopt);
    // The notified thread takes the screen from whatever was open over it.
    m_parts.stage.setTool(std::nullopt);
    m_parts.stage.setConfirmation(std::nullopt);
    m_parts.tags.resetCompletion(std::nullopt);
    m_parts.navigation.noteNotificationOpened();
}

bool NavigationFlows::preventsAutomaticReset() const {
    const OverlayStage& stage = m_parts.stage;
    if (stage.screen().kind() == OverlayScreen::Kind::create) {
        return true;
    }
    if (const std::optional<OverlayTool>& tool = stage.tool()) {
        switch (tool->kind()) {
        case OverlayTool::Kind::placeEditor:
        case OverlayTool::Kind::reminder:
        case OverlayTool::Kind::snooze:
        case OverlayTool::Kind::historyEditor:
            return true;
        case OverlayTool::Kind::places:
        case OverlayTool::Kind::history:
        case OverlayTool::Kind::tags:
            break;
        }
    }
    if (!m_parts.navigation.threadVisits().isEmpty()) {
        return true;
    }
    const std::optional<WorkThread> open = stage.thread();
    if (!open) {
        return false;
    }
    return m_parts.composer.hasStatusChanges() || m_parts.places.hasPlacesChanges() ||
           !unicode::canonicallyEqual(m_parts.composer.titleInput().text, open->title);
}

} // namespace vorla

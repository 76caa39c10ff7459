// Opening the thread of a clicked notification, or holding it back while the overlay holds unfinished work.

#include "Features/Overlay/Session/OverlaySession.h"
#include "Features/Threads/ThreadStore.h"

namespace vorla {

namespace {

const QString holdBackMessage = QStringLiteral("Save or cancel this draft to open the notification.");

} // namespace

void OverlaySession::openNotification(const std::optional<QUuid>& threadID) {
    // A newer click always replaces an older held one, even when the newer one is ignored.
    setPendingNotification(std::nullopt);
    if (threadID) {
        const std::optional<WorkThread> notified = m_store.thread(*threadID);
        if (!notified || notified->isResolved()) {
            return;
        }
        const std::optional<WorkThread> open = thread();
        if (open && open->id == *threadID) {
            return;
        }
    }
    setPendingNotification(NotificationDestination{threadID});
    if (preventsAutomaticReset()) {
        setNotice(Notice::make(holdBackMessage));
        return;
    }
    resumePendingNotification();
}

void OverlaySession::resumePendingNotification() {
    if (preventsAutomaticReset() || !m_pendingNotification) {
        return;
    }
    const NotificationDestination destination = *m_pendingNotification;
    setPendingNotification(std::nullopt);
    setShowingResolved(false);
    setShowingSnoozed(false);
    if (destination.threadID) {
        const std::optional<WorkThread> notified = m_store.thread(*destination.threadID);
        if (!notified || notified->isResolved()) {
            // Nothing opens, but the hold-back message must not promise otherwise.
            if (m_notice && m_notice->text == holdBackMessage) {
                setNotice(std::nullopt);
            }
            return;
        }
        open(*destination.threadID, false);
    } else {
        // A notification about several threads shows the whole open list.
        setScreen(Screen::list());
        setSearchInput({});
        setFilterTagIDs({});
        setSelectedSearchFilter(std::nullopt);
        // An open tool would make back() stop at closing it, leaving the composer's draft steps behind on
        // the list for the next undo to replay.
        setTool(std::nullopt);
        back();
    }
    setNotice(std::nullopt);
    setNotificationNavigationRevision(m_notificationNavigationRevision + 1);
}

} // namespace vorla

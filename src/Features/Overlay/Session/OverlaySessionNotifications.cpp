// Opening the thread of a clicked notification, or holding it back while the overlay holds unfinished work.

#include "Features/Overlay/Session/OverlaySession.h"
#include "Features/Overlay/Session/OverlaySessionState.h"
#include "Features/Threads/ThreadStore.h"

namespace vorla {

namespace {

const QString holdBackMessage = QStringLiteral("Save or cancel this draft to open the notification.");

} // namespace

void OverlaySession::openNotification(const std::optional<QUuid>& threadID) {
    // A newer click always replaces an older held one, even when the newer one is ignored.
    m_state->pendingNotification = std::nullopt;
    if (threadID) {
        const std::optional<WorkThread> notified = store().thread(*threadID);
        if (!notified || notified->isResolved()) {
            return;
        }
        const std::optional<WorkThread> open = thread();
        if (open && open->id == *threadID) {
            return;
        }
    }
    m_state->pendingNotification = NotificationDestination{threadID};
    if (preventsAutomaticReset()) {
        m_state->setNotice(Notice::make(holdBackMessage));
        return;
    }
    resumePendingNotification();
}

void OverlaySession::resumePendingNotification() {
    if (preventsAutomaticReset() || !m_state->pendingNotification) {
        return;
    }
    const NotificationDestination destination = *m_state->pendingNotification;
    m_state->pendingNotification = std::nullopt;
    ThreadListQuery query = m_state->listQuery;
    query.showOpenThreads();
    m_state->setListQuery(query);
    if (destination.threadID) {
        const std::optional<WorkThread> notified = store().thread(*destination.threadID);
        if (!notified || notified->isResolved()) {
            // Nothing opens, but the hold-back message must not promise otherwise.
            if (m_state->notice && m_state->notice->text == holdBackMessage) {
                m_state->setNotice(std::nullopt);
            }
            return;
        }
        open(*destination.threadID, false);
    } else {
        // A notification about several threads shows the whole open list.
        m_state->setScreen(Screen::list());
        query.clearSearch();
        m_state->setListQuery(query);
        // An open tool would make back() stop at closing it, leaving the composer's draft steps behind on
        // the list for the next undo to replay.
        setTool(std::nullopt);
        back();
    }
    m_state->setNotice(std::nullopt);
    m_state->raise(m_state->notificationNavigationRevision,
                   &OverlaySession::notificationNavigationRevisionChanged);
}

} // namespace vorla

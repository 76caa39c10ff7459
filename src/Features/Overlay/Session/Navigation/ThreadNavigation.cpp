/*
 * Wraps the visit stack and one held notification, and signals changes of the stack. Holding or
 * taking a notification raises no signal.
 */
#include "Features/Overlay/Session/Navigation/ThreadNavigation.h"

#include <utility>

namespace vorla {

// Visits have no equality: every change of the stack is a change.

void ThreadNavigation::pushVisit(const ThreadVisit& visit) {
    m_visits.push(visit);
    Q_EMIT visitsChanged();
}

std::optional<ThreadVisit> ThreadNavigation::popVisit(const std::function<bool(const QUuid&)>& exists) {
    std::optional<ThreadVisit> visit = m_visits.pop(exists);
    // Emitted even when nothing is returned, since the pop may have dropped visits of vanished
    // threads.
    Q_EMIT visitsChanged();
    return visit;
}

void ThreadNavigation::forgetVisits() {
    m_visits.clear();
    Q_EMIT visitsChanged();
}

void ThreadNavigation::holdNotification(const std::optional<NotificationDestination>& destination) {
    m_heldNotification = destination;
}

std::optional<NotificationDestination> ThreadNavigation::takeHeldNotification() {
    // Reading also empties the slot, so a held notification is handed out once.
    return std::exchange(m_heldNotification, std::nullopt);
}

void ThreadNavigation::noteNotificationOpened() {
    // Counted before the signal, so a slot that reads the revision gets the new one.
    ++m_notificationRevision;
    Q_EMIT notificationOpened();
}

} // namespace vorla

#pragma once

#include "Features/Overlay/Session/Navigation/ThreadVisitStack.h"
#include "Features/Overlay/Session/OverlaySessionTypes.h"

#include <QObject>
#include <QUuid>
#include <functional>
#include <optional>

namespace vorla {

// What the way between the overlay's screens remembers: the thread links followed on the way, to return
// along, and the clicked notification held back while the overlay holds unfinished work. The moves
// themselves are the session's navigation flows.
class ThreadNavigation final : public QObject {
    Q_OBJECT

public:
    const QList<ThreadVisit>& threadVisits() const { return m_visits.visits(); }
    // Whether a followed link left the screen of a thread that `matches`.
    bool leftThread(const std::function<bool(const QUuid&)>& matches) const {
        return m_visits.leftThread(matches);
    }
    void pushVisit(const ThreadVisit& visit);
    // The most recent visit that still leads somewhere (see ThreadVisitStack::pop).
    std::optional<ThreadVisit> popVisit(const std::function<bool(const QUuid&)>& exists);
    void forgetVisits();

    // A newer click always replaces an older held one; none drops it.
    void holdNotification(const std::optional<NotificationDestination>& destination);
    std::optional<NotificationDestination> takeHeldNotification();
    // Raised each time a notification took the screen.
    qint64 notificationNavigationRevision() const { return m_notificationRevision; }
    void noteNotificationOpened();

Q_SIGNALS:
    void visitsChanged();
    // A clicked notification took the screen: the view closes its palette and moves the focus.
    void notificationOpened();

private:
    ThreadVisitStack m_visits;
    std::optional<NotificationDestination> m_heldNotification;
    qint64 m_notificationRevision = 0;
};

} // namespace vorla

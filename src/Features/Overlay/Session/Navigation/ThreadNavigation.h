#pragma once

#include "Features/Overlay/Session/Navigation/ThreadVisitStack.h"
#include "Features/Overlay/Session/OverlaySessionTypes.h"
#include "Foundation/Date.h"

#include <QObject>
#include <QUrl>
#include <QUuid>
#include <functional>
#include <optional>

namespace vorla {

class OverlaySession;

// The way between the overlay's screens: the list, the new-thread screen and a thread's screen, with the
// thread links followed on the way kept to return along, and the threads that clicked notifications ask to
// see, held back while the overlay holds unfinished work. Each move loads the features for the new screen.
class ThreadNavigation final : public QObject {
    Q_OBJECT

public:
    // Whether opening a thread forgets the thread links followed to get here.
    enum class Visits { drop, keep };

    explicit ThreadNavigation(OverlaySession& session);

    const QList<ThreadVisit>& threadVisits() const { return m_visits.visits(); }
    // Whether a followed link left the screen of a thread that `matches`.
    bool leftThread(const std::function<bool(const QUuid&)>& matches) const {
        return m_visits.leftThread(matches);
    }
    // Shows the thread's screen with a fresh composer; nothing happens for a thread the store lacks.
    void open(const QUuid& id, Visits visits = Visits::drop);
    // Shows the new-thread screen, titled with the search text and tagged with the filter tags.
    void create();
    // One step back: out of the open tool, to the thread a link was followed from, else to the list.
    void back();
    // False, changing nothing, when no followed link leads back.
    bool returnToSourceThread();
    void openLinkedThread(const ThreadReference& place);
    // A link in a status's text: a thread link opens its thread here, with the way back kept; a web, mail
    // or file link opens as a Place would; a link of any other scheme stays shut.
    void openStatusLink(const QUrl& url);
    // Copies a link to the thread (by default the selected or open one).
    bool copyThread(const std::optional<QUuid>& id = std::nullopt);
    // After the open thread left the list (resolved, snoozed or deleted): back where a link was followed
    // from, else to the list with the thread that followed it selected.
    void finishReview(Date date);

    // Opens the thread of a clicked notification (none: one that grouped several threads), or holds it back
    // with a notice while the overlay holds unfinished work.
    void openNotification(const std::optional<QUuid>& threadID);
    // Carries out a held notification once nothing holds it back.
    void resumePendingNotification();
    // Raised each time a notification took the screen.
    qint64 notificationNavigationRevision() const { return m_notificationRevision; }

Q_SIGNALS:
    void visitsChanged();
    // A clicked notification took the screen: the view closes its palette and moves the focus.
    void notificationOpened();

private:
    void setVisits(const ThreadVisitStack& visits);
    // Opens an existing thread other than the one shown, keeping the way back on the visit stack.
    void followThread(const QUuid& targetID, const std::optional<QUuid>& preferredPlaceID);
    // The composer's Places draft and draft steps end with the composer they belong to.
    void dropDrafts();

    OverlaySession& m_session;
    ThreadVisitStack m_visits;
    std::optional<NotificationDestination> m_pendingNotification;
    qint64 m_notificationRevision = 0;
};

} // namespace vorla

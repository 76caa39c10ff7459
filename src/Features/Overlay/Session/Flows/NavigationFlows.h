#pragma once

#include "Features/Overlay/Session/Flows/SessionParts.h"
#include "Features/Threads/ThreadModels.h"
#include "Foundation/Date.h"

#include <QUrl>
#include <QUuid>
#include <optional>

namespace vorla {

// The moves between the overlay's screens: the list, the new-thread screen and a thread's screen. Each move
// loads the features for the new screen; following a thread link keeps the way back, and a clicked
// notification waits while the overlay holds unfinished work.
class NavigationFlows {
public:
    // Whether opening a thread forgets the thread links followed to get here.
    enum class Visits { drop, keep };

    explicit NavigationFlows(const SessionParts& parts);

    // Shows the thread's screen with a fresh composer; nothing happens for a thread the store lacks.
    void openThread(const QUuid& id, Visits visits = Visits::drop);
    // Shows the new-thread screen, titled with the search text and tagged with the filter tags.
    void createThread();
    // One step back: out of the open tool, to the thread a link was followed from, else to the list.
    void goBack();
    // False, changing nothing, when no followed link leads back.
    bool returnToSourceThread();
    // Opens the thread a thread Place links to, with the way back kept.
    void followPlace(const ThreadReference& place);
    // A link in a status's text: a thread link opens its thread here, with the way back kept; a web, mail
    // or file link opens as a Place would; a link of any other scheme stays shut.
    void followLink(const QUrl& url);
    // Copies a link to the thread (by default the selected or open one).
    bool copyThread(const std::optional<QUuid>& id = std::nullopt);
    // After the open thread left the list (resolved, snoozed or deleted): back where a link was followed
    // from, else to the list with the thread that followed it selected.
    void finishReview(Date date);

    // Opens the thread of a clicked notification (none: one that grouped several threads), or holds it back
    // with a notice while the overlay holds unfinished work, or until its thread has loaded.
    void openNotification(const std::optional<QUuid>& threadID);
    // Carries out a held notification once nothing holds it back.
    void resumePendingNotification();
    // Unfinished work that a fresh session would lose: a new thread, an editor, a followed link, a draft.
    bool preventsAutomaticReset() const;

private:
    // Opens an existing thread other than the one shown, keeping the way back on the visit stack.
    void followThread(const QUuid& targetID, const std::optional<QUuid>& preferredPlaceID);
    // The composer's Places draft ends with the composer it belongs to, as do its draft steps.
    void dropDrafts();
    // The list screen after the thread's screen, with the composer's status left behind.
    void showList();
    // Whether the thread may be among those a large store is still loading.
    bool isStillLoading(const QUuid& threadID) const;

    const SessionParts m_parts;
};

} // namespace vorla

#pragma once

#include "Features/Notifications/ThreadNotificationEvent.h"
#include "Features/Notifications/ThreadNotificationLedger.h"
#include "Features/Notifications/ThreadNotificationRequest.h"
#include "Foundation/Date.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace vorla {

// What the notification centre should hold after one pass: an event is told at most once, events whose
// moment passed untold are caught up together at once, and a posted request stays as long as its events
// still fit it.
struct ThreadNotificationPlan {
    // Earliest delivery first, at most the limit given.
    QList<ThreadNotificationRequest> requests;
    // Pending requests of the application to withdraw, ascending.
    QStringList cancellations;
    ThreadNotificationLedger ledger;

    // pendingIDs are the identifiers of every request pending at the centre, whoever posted it.
    static ThreadNotificationPlan make(const QList<ThreadNotificationEvent>& events,
                                       const ThreadNotificationLedger& ledger,
                                       const QSet<QString>& pendingIDs, Date now, qsizetype limit);

    friend bool operator==(const ThreadNotificationPlan&, const ThreadNotificationPlan&) = default;
};

} // namespace vorla

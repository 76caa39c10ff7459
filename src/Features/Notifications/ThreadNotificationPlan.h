#pragma once

#include "Features/Notifications/ThreadNotificationEvent.h"
#include "Features/Notifications/ThreadNotificationLedger.h"
#include "Features/Notifications/ThreadNotificationRequest.h"
#include "Foundation/Date.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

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

// Makes the plans of successive passes, keeping the last one for as long as it stands: while the events,
// the ledger, the pending requests and the limit are those it was made from, and no delivery has come due
// since. A minute passing alone then costs a few comparisons of shared data, however many threads there are.
class ThreadNotificationPlanner {
public:
    ThreadNotificationPlanner();
    ~ThreadNotificationPlanner();

    // Equal to ThreadNotificationPlan::make() of the same arguments. Valid until the next call.
    const ThreadNotificationPlan& plan(const QList<ThreadNotificationEvent>& events,
                                       const ThreadNotificationLedger& ledger,
                                       const QSet<QString>& pendingIDs, Date now, qsizetype limit);

private:
    struct Inputs {
        QList<ThreadNotificationEvent> events;
        ThreadNotificationLedger ledger;
        QSet<QString> pendingIDs;
        Date now;
        // The first moment at which the plan could change with the clock alone.
        Date until;
        qsizetype limit = 0;
    };
    std::optional<Inputs> m_last;
    ThreadNotificationPlan m_plan;
    // The events the last plan had not told yet, kept for the next while only deliveries add to the told.
    struct Fresh;
    std::unique_ptr<Fresh> m_fresh;
};

} // namespace vorla

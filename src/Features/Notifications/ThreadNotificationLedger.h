#pragma once

#include "Foundation/Date.h"
#include "Foundation/Json.h"

#include <QByteArray>
#include <QMap>
#include <QSet>
#include <QString>
#include <QStringList>

namespace vorla {

// The planner's memory across passes and launches: which events were told, and which requests the
// controller posted.
struct ThreadNotificationLedger {
    struct Scheduled {
        QStringList eventIDs;
        Date delivery;
        bool isCatchUp = false;

        friend bool operator==(const Scheduled&, const Scheduled&) = default;
    };

    QSet<QString> consumedEventIDs;
    // Keyed by request identifier; the map's order is the ascending order the plan walks.
    QMap<QString, Scheduled> scheduled;

    // Compact UTF-8 JSON. Deliveries are written so that reading gives back the very same double, since
    // reconciliation compares them for equality.
    QByteArray toJson() const;

    // Fails when the data is not JSON, or a member is missing or of the wrong type; members of other names
    // are ignored. A caller that starts empty after a failure should leave the stored data alone until it
    // has a plan's ledger to store in its place.
    static JsonDecoded<ThreadNotificationLedger> fromJson(const QByteArray& data);

    friend bool operator==(const ThreadNotificationLedger&, const ThreadNotificationLedger&) = default;
};

} // namespace vorla

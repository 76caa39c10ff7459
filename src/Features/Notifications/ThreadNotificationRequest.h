#pragma once

#include "Foundation/Date.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

namespace vorla {

// One local notification as the application means to post it. Only the plan builds requests.
struct ThreadNotificationRequest {
    // The request identifier prefix: only pending requests carrying it belong to the application.
    static constexpr QLatin1StringView idPrefix{"vorla.attention."};

    // idPrefix followed by the smallest event identifier of the request.
    QString id;
    // Ascending, never empty.
    QStringList eventIDs;
    // Distinct, ascending by their upper-case text.
    QList<QUuid> threadIDs;
    QString title;
    QString body;
    Date delivery;
    bool isCatchUp = false;

    friend bool operator==(const ThreadNotificationRequest&, const ThreadNotificationRequest&) = default;
};

} // namespace vorla

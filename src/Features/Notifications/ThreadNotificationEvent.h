#pragma once

#include "Features/Threads/ThreadModels.h"
#include "Foundation/Date.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

namespace vorla {

class Calendar;

// One thing the user could be told about, derived afresh from the threads on every planning pass.
// The identifier names exactly what the event is about (the reminder's day or moment, the status update a
// stale count starts from), so a changed reminder or a new update is a new event and a told event is never
// told again.
struct ThreadNotificationEvent {
    enum class Kind { reminder, stale };

    QString id;
    QUuid threadID;
    Kind kind = Kind::reminder;
    Date due;
    Date delivery;
    QString title;
    QString reason;

    // Reminder and stale events of the open threads, earliest delivery first, ties by identifier. Reads no
    // clock: events whose delivery has passed are produced like any other.
    static QList<ThreadNotificationEvent> events(const QList<WorkThread>& threads, bool reminders,
                                                 bool staleThreads, const Calendar& calendar,
                                                 const ThreadAging& aging);

    // The thread an event's identifier names; none for an identifier of another form.
    static std::optional<QUuid> threadIDOf(QStringView eventID);

    friend bool operator==(const ThreadNotificationEvent&, const ThreadNotificationEvent&) = default;
};

} // namespace vorla

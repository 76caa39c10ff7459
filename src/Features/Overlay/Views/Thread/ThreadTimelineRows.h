#pragma once

#include "Features/Threads/ThreadModels.h"

#include <QList>
#include <QString>
#include <optional>

namespace vorla {

class Calendar;

// One row of a thread's timeline as the user reads it.
struct ThreadTimelineRow {
    ThreadEvent event;
    // A dot that is filled: the row begins a turn (or is a resolution).
    bool startsTurn = false;
    // Above the row, when it is the newest of an earlier day than today.
    std::optional<QString> dayHeading;
    QString text;
    // "Taken Over" or "Handed Off" on a row that starts a turn with an update.
    std::optional<QString> turnLabel;
    // On the newest row while the current turn's updates are folded into the composer.
    std::optional<QString> foldedCount;
    bool changedPlaces = false;

    friend bool operator==(const ThreadTimelineRow&, const ThreadTimelineRow&) = default;
};

// The rows of a thread's timeline, newest first; the trailing updates of the current turn are left to the
// composer unless the history is expanded.
class ThreadTimelineRows {
public:
    static QList<ThreadTimelineRow> of(const WorkThread& thread, bool expanded, Date now,
                                       const Calendar& calendar);
    // "Today", "Yesterday" or the abbreviated date.
    static QString dayLabel(Date date, Date now, const Calendar& calendar);
    static QString turnLabel(ThreadTurn turn);
    // The badge under an update that changed the thread's Places.
    static const QString placesUpdated;
};

} // namespace vorla

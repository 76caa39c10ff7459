/*
 * Walks a thread's timeline from its last event to its first and works out what each row shows
 * beside its text. The timeline runs oldest to newest, so index - 1 is the earlier event and index
 * + 1 the later one, while the rows come out in reverse. The label helpers put days, turns and
 * counts into words. Nothing is kept between calls: the moment and the calendar come from the
 * caller.
 */
#include "Features/Overlay/Views/Thread/ThreadTimelineRows.h"

#include "Foundation/Calendar.h"

namespace vorla {

namespace {

// A resolution, the first event and the update right after a resolution start a turn without any
// comparison. Past those checks both neighbours are updates, so update() is followed without a
// null test. Two updates of one turn and then one of the other give true, false, true.
bool startsTurn(const QList<ThreadEvent>& events, qsizetype index) {
    const ThreadEvent& event = events.at(index);
    if (event.isResolution() || index == 0 || events.at(index - 1).isResolution()) {
        return true;
    }
    return events.at(index - 1).update()->turn != event.update()->turn;
}

QString foldedCountText(qsizetype count) {
    return count == 1 ? QStringLiteral("1 update") : QStringLiteral("%1 updates").arg(count);
}

} // namespace

QList<ThreadTimelineRow> ThreadTimelineRows::of(const WorkThread& thread, bool expanded, Date now,
                                                const Calendar& calendar) {
    // Folding cuts the accumulated updates off the end, so they must be the last events of the
    // timeline: 5 events with 2 accumulated leave the first 3. When all of them are accumulated,
    // the loop below starts at -1 and no row comes out.
    const qsizetype folded = thread.accumulatedUpdates().size();
    const QList<ThreadEvent> events =
        expanded ? thread.timeline : thread.timeline.first(thread.timeline.size() - folded);
    QList<ThreadTimelineRow> rows;
    for (qsizetype index = events.size() - 1; index >= 0; --index) {
        const ThreadEvent& event = events.at(index);
        ThreadTimelineRow row{.event = event,
                              .startsTurn = startsTurn(events, index),
                              .dayHeading = std::nullopt,
                              .text = {},
                              .turnLabel = std::nullopt,
                              .foldedCount = std::nullopt,
                              .changedPlaces = false};
        // The newest event of a day is the last one listed, or one whose later neighbour falls on
        // another day. For events on Monday, Tuesday and Tuesday seen on Wednesday, index 2 gets
        // "Yesterday", index 1 nothing and index 0 Monday's date.
        const bool startsDay = index == events.size() - 1 ||
                               !calendar.isDateInSameDay(event.timestamp(), events.at(index + 1).timestamp());
        if (startsDay && !calendar.isDateInSameDay(event.timestamp(), now)) {
            row.dayHeading = dayLabel(event.timestamp(), now, calendar);
        }
        if (const ThreadEvent::Update* update = event.update()) {
            row.text = update->text;
            row.changedPlaces = update->previousPlaces.has_value();
            if (row.startsTurn) {
                row.turnLabel = turnLabel(update->turn);
            }
        } else {
            row.text = QStringLiteral("Resolved");
        }
        if (!expanded && folded > 0 && index == events.size() - 1) {
            row.foldedCount = foldedCountText(folded);
        }
        rows.append(row);
    }
    return rows;
}

QString ThreadTimelineRows::dayLabel(Date date, Date now, const Calendar& calendar) {
    if (calendar.isDateInSameDay(date, now)) {
        return QStringLiteral("Today");
    }
    // Calendar days count, not 24 hours: 23:50 seen at 00:10 is "Yesterday". If no previous day
    // can be computed, the date is written out.
    const std::optional<Date> yesterday = calendar.addingDays(now, -1);
    if (yesterday && calendar.isDateInSameDay(date, *yesterday)) {
        return QStringLiteral("Yesterday");
    }
    return calendar.format(date, QStringLiteral("yMMMd"));
}

const QString ThreadTimelineRows::placesUpdated = QStringLiteral("Places updated");

QString ThreadTimelineRows::turnLabel(ThreadTurn turn) {
    return turn == ThreadTurn::mine ? QStringLiteral("Taken Over") : QStringLiteral("Handed Off");
}

} // namespace vorla

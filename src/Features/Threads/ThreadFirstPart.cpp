/*
 * Finds out which threads head the lists by reading little of each thread, then reads just those
 * in full. Every outline becomes a thread with a single event, and the ordinary listing code runs
 * over these, so the choice follows the same rules as the real lists. The outlines are then split:
 * the chosen rows go on to ThreadSnapshot, the others are kept as they are.
 */
#include "Features/Threads/ThreadFirstPart.h"

#include "Features/Threads/ThreadListing.h"
#include "Features/Threads/ThreadRecords.h"
#include "Features/Threads/ThreadSearchCache.h"

#include <QSet>
#include <algorithm>
#include <array>
#include <utility>

namespace vorla {

namespace {

// Each thread's row, its columns first in the order ThreadRecord reads them, with the moment and turn of
// its latest event (no turn for a resolution), in stored order. The latest events are found on the events'
// thread index without reading the other events.
constexpr std::string_view outlineSql =
    "SELECT id, title, deadlineDate, deadlineTime, snoozedUntil, position, latestTimestamp, latestTurn "
    "FROM threads JOIN (SELECT events.threadID AS latestThreadID, events.timestamp AS latestTimestamp, "
    "events.turn AS latestTurn FROM (SELECT threadID, max(position) AS latestPosition FROM events "
    "GROUP BY threadID) AS latest JOIN events ON events.threadID = latest.threadID AND "
    "events.position = latest.latestPosition) ON latestThreadID = id ORDER BY position";

// These indexes follow the SELECT above, whose columns 0 to 5 belong to ThreadRecord. A column
// added there shifts both.
constexpr int timestampColumn = 6;
constexpr int turnColumn = 7;

// The row is what fetching the whole thread takes later, the thread is what the listing takes now.
struct Outline {
    ThreadRecord row;
    WorkThread thread;
};

// Turns the statement's current row into an outline, so the caller must have stepped onto a row
// first.
std::expected<Outline, SqliteError> readOutline(const SqliteStatement& statement) {
    auto row = ThreadRecord::table().read(statement);
    if (!row) {
        return std::unexpected(row.error());
    }
    // The row has been moved from after this, so the fields below are read from the outline.
    Outline outline{std::move(*row), {}};
    WorkThread& thread = outline.thread;
    thread.id = outline.row.id;
    thread.title = outline.row.title;
    thread.reminder = outline.row.reminder();
    if (outline.row.snoozedUntil) {
        thread.snoozedUntil = Date(*outline.row.snoozedUntil);
    }
    const Date latest(statement.real(timestampColumn));
    if (statement.isNull(turnColumn)) {
        // The query does not read the event's id, so a null one is put in; the same goes for the
        // update below, which has no text either. Such events serve for listing only.
        thread.timeline.append(ThreadEvent{ThreadEvent::Resolved{QUuid(), latest}});
        return outline;
    }
    auto turn = SqliteCodec<ThreadTurn>::read(statement, turnColumn);
    if (!turn) {
        return std::unexpected(turn.error());
    }
    thread.timeline.append(ThreadEvent{ThreadEvent::Update{QUuid(), latest, QString(), *turn, std::nullopt}});
    return outline;
}

// Reads to the end of the query, keeping its stored order. One unreadable row fails the whole
// fetch rather than dropping a thread unnoticed. The query joins threads to their latest event, so
// a thread without events gets no outline.
std::expected<QList<Outline>, SqliteError> fetchOutlines(SqliteConnection& connection) {
    auto statement = connection.statement(outlineSql);
    if (!statement) {
        return std::unexpected(statement.error());
    }
    QList<Outline> outlines;
    while (true) {
        // An error, a row (true) or the end (false).
        const auto row = (*statement)->step();
        if (!row) {
            return std::unexpected(row.error());
        }
        if (!*row) {
            return outlines;
        }
        auto outline = readOutline(**statement);
        if (!outline) {
            return std::unexpected(outline.error());
        }
        outlines.append(std::move(*outline));
    }
}

// The ids of the threads at the top of each list, as the whole threads would be listed.
QSet<QUuid> firstListed(const ThreadList& outlines, qsizetype threadsPerList, Date now,
                        const Calendar& calendar) {
    ThreadSearchCache search;
    ThreadListing listing(outlines, {}, now, calendar, search);
    struct List {
        bool resolvedOnly;
        bool snoozedOnly;
    };
    QSet<QUuid> first;
    // The open, the snoozed and the resolved list, in this order.
    for (const List list : std::array{List{false, false}, List{false, true}, List{true, false}}) {
        const ListedThreads rows = listing.list({.resolvedOnly = list.resolvedOnly,
                                                 .snoozedOnly = list.snoozedOnly,
                                                 .now = now,
                                                 .calendar = calendar});
        // A list may be shorter than asked: with 3 rows and threadsPerList 20, all 3 are taken.
        // The set holds a thread once even if several lists name it, so the result has at most
        // three times threadsPerList ids.
        for (const ListedThread& row : rows.first(std::min(threadsPerList, rows.size()))) {
            first.insert(row.id());
        }
    }
    return first;
}

} // namespace

std::expected<qsizetype, SqliteError> ThreadFirstPart::storedThreadCount(SqliteConnection& connection) {
    auto statement = connection.statement("SELECT count(*) FROM threads");
    if (!statement) {
        return std::unexpected(statement.error());
    }
    const auto row = (*statement)->step();
    if (!row) {
        return std::unexpected(row.error());
    }
    // count(*) yields a row even for an empty table; the 0 only covers a step without one.
    return *row ? (*statement)->int64(0) : 0;
}

// Any failing step returns its error and no partial result.
std::expected<ThreadFirstPart, SqliteError> ThreadFirstPart::fetch(SqliteConnection& connection,
                                                                   qsizetype threadsPerList, Date now,
                                                                   const Calendar& calendar) {
    auto outlines = fetchOutlines(connection);
    if (!outlines) {
        return std::unexpected(outlines.error());
    }
    ThreadList all;
    for (const Outline& outline : std::as_const(*outlines)) {
        all.append(outline.thread);
    }
    const QSet<QUuid> first = firstListed(all, threadsPerList, now, calendar);
    ThreadFirstPart part;
    QList<ThreadRecord> firstRows;
    firstRows.reserve(first.size());
    // Goes through the outlines and not the set, because a QSet has no useful order and both parts
    // must keep the stored one. Each outline lands in exactly one of them.
    for (const Outline& outline : std::as_const(*outlines)) {
        if (first.contains(outline.row.id)) {
            firstRows.append(outline.row);
        } else {
            part.restOutlines.append(outline.thread);
        }
    }
    auto snapshot = ThreadSnapshot::fetchThreads(connection, firstRows);
    if (!snapshot) {
        return std::unexpected(snapshot.error());
    }
    part.snapshot = std::move(*snapshot);
    return part;
}

} // namespace vorla

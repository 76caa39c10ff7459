#pragma once

#include "Features/Threads/ThreadList.h"
#include "Features/Threads/ThreadSnapshot.h"
#include "Foundation/Calendar.h"
#include "Foundation/Date.h"
#include "Foundation/Sqlite/SqliteConnection.h"

#include <expected>

namespace vorla {

// What a large database shows first, read before the rest so that the overlay can answer at once: every
// tag and, complete, the threads at the top of the open, snoozed and resolved lists. Those are found from
// an outline of every thread, its row and its latest event, which is all that decides where a thread is
// listed; the outlines of the other threads are kept to count the lists until the rest is loaded.
struct ThreadFirstPart {
    // The first threads in stored order, and every tag.
    ThreadSnapshot snapshot;
    // Every other thread with its latest event alone: listed and counted where the whole thread would be,
    // never shown or changed.
    ThreadList restOutlines;

    // How many threads the database holds.
    static std::expected<qsizetype, SqliteError> storedThreadCount(SqliteConnection& connection);

    // The caller holds a transaction, so that the outlines and the threads agree.
    static std::expected<ThreadFirstPart, SqliteError>
    fetch(SqliteConnection& connection, qsizetype threadsPerList, Date now, const Calendar& calendar);
};

} // namespace vorla

#pragma once

#include "Features/Threads/ListedThreads.h"
#include "Features/Threads/ThreadList.h"
#include "Features/Threads/ThreadModels.h"
#include "Foundation/Calendar.h"
#include "Foundation/Date.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <memory>

namespace vorla {

class ThreadSearchCache;

// What the overlay's list shows: the threads of one view (resolved or open, snoozed or not, carrying every
// filter tag) that match the typed text.
struct ThreadQuery {
    QString text = {}; // white space at the ends and in runs does not matter
    QList<QUuid> tagIDs = {};
    bool resolvedOnly = false;
    bool snoozedOnly = false; // for open threads only
    Date now = {};            // for snoozes that ran out and reminders that fell due
    Calendar calendar = Calendar::current();
};

// How many threads each of the three lists holds before any text or filter tag narrows it: the open ones,
// the snoozed ones (open, snoozed past the moment) and the resolved ones, snoozed or not.
struct ThreadListCounts {
    qsizetype open = 0;
    qsizetype snoozed = 0;
    qsizetype resolved = 0;

    friend bool operator==(const ThreadListCounts&, const ThreadListCounts&) = default;
};

// The listed threads in display order. With a cache the result is the same, only faster for a caller that
// searches the same list again (every keystroke).
ListedThreads listThreads(const ThreadList& threads, const QList<WorkTag>& tags, const ThreadQuery& query,
                          ThreadSearchCache* cache = nullptr);

// The counts of the lists listThreads() would list at `now`; with a cache, read from the listing a search at
// that moment keeps, so a caller that lists and counts walks the threads once.
ThreadListCounts countThreads(const ThreadList& threads, const QList<WorkTag>& tags, Date now,
                              const Calendar& calendar, ThreadSearchCache* cache = nullptr);

// The stretch of time around a moment in which time alone changes nothing that listThreads() lists or how
// it orders it, whatever the query: it ends where a snooze ends, a reminder falls due or another day begins.
struct ListingPeriod {
    Date start; // included
    Date end;   // excluded

    bool contains(Date date) const { return start <= date && date < end; }
};

ListingPeriod listingPeriod(const ThreadList& threads, Date now, const Calendar& calendar);

// The full match of one thread that listThreads() listed for `queryText` with the same tags: subtitle, its
// source and date, and the highlights. Costs one thread's search.
ThreadMatch matchDetails(const ListedThread& listed, const QList<WorkTag>& tags, const QString& queryText);

} // namespace vorla

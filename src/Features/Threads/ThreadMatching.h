#pragma once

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

// One row of the list: the thread and the score that placed it. What the row shows under the title is left
// to matchDetails(), which a list calls for the rows it paints, so a query that lists thousands of threads
// never builds thousands of excerpts. A row points into the list it was listed from and keeps that list
// alive, so listing a hundred thousand threads copies none of them.
class ListedThread {
public:
    // A row of its own thread.
    ListedThread(const WorkThread& thread, qint64 score = 0);
    // A row of a thread that `threads` holds, in the section the listing found it in.
    ListedThread(std::shared_ptr<const ThreadList> threads, const WorkThread& thread, ThreadSection section,
                 qint64 score);

    const WorkThread& thread() const { return *m_thread; }
    QUuid id() const { return m_thread->id; }
    ThreadSection section() const { return m_section; }
    qint64 score() const { return m_score; }

private:
    std::shared_ptr<const WorkThread> m_thread;
    ThreadSection m_section;
    qint64 m_score = 0; // 0 without a query text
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
QList<ListedThread> listThreads(const ThreadList& threads, const QList<WorkTag>& tags,
                                const ThreadQuery& query, ThreadSearchCache* cache = nullptr);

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

/*
 * Answers listing and counting requests from the listing that a ThreadSearchCache gives for the
 * threads, tags, moment and calendar, and works out how long time alone leaves such an answer
 * unchanged. A caller without a cache gets one that lives for a single call, so both ways run the
 * same code. The details of a match are computed separately, one listed thread at a time.
 */
#include "Features/Threads/ThreadMatching.h"

#include "Features/Threads/ThreadListing.h"
#include "Features/Threads/ThreadSearch.h"
#include "Features/Threads/ThreadSearchCache.h"
#include "Foundation/Calendar.h"
#include "Foundation/Unicode.h"

#include <algorithm>

namespace vorla {

namespace {

// Text that is empty or only white space gives no query, which sends matchDetails() to its plain
// result.
std::optional<ThreadSearch::Query> searchOf(const QString& text) {
    const QString normalized = unicode::collapseWhiteSpace(text);
    return normalized.isEmpty() ? std::nullopt
                                : std::optional<ThreadSearch::Query>(std::in_place, normalized);
}

} // namespace

ListedThreads listThreads(const ThreadList& threads, const QList<WorkTag>& tags, const ThreadQuery& query,
                          ThreadSearchCache* cache) {
    if (!cache) {
        ThreadSearchCache once;
        return listThreads(threads, tags, query, &once);
    }
    return cache->listing(threads, tags, query.now, query.calendar).list(query);
}

ThreadListCounts countThreads(const ThreadList& threads, const QList<WorkTag>& tags, Date now,
                              const Calendar& calendar, ThreadSearchCache* cache) {
    if (!cache) {
        ThreadSearchCache once;
        return countThreads(threads, tags, now, calendar, &once);
    }
    return cache->listing(threads, tags, now, calendar).counts();
}

ListingPeriod listingPeriod(const ThreadList& threads, Date now, const Calendar& calendar) {
    // Whether a reminder is due today changes only with the day.
    const Date today = calendar.startOfDay(now);
    ListingPeriod period{today, calendar.addingDays(today, 1).value_or(Date::distantFuture())};
    // A moment equal to `now` counts as passed, because the start is included and the end is not;
    // so `now` stays inside the period. At 10:00, snoozes ending at 9:00 and 15:00 narrow the day
    // to 9:00 until 15:00.
    const auto changesAt = [&period, now](Date moment) {
        if (moment <= now) {
            period.start = std::max(period.start, moment);
        } else {
            period.end = std::min(period.end, moment);
        }
    };
    // A resolved thread is listed and ordered alike at every moment.
    for (const WorkThread& thread : threads) {
        if (thread.isResolved()) {
            continue;
        }
        if (thread.snoozedUntil) {
            changesAt(*thread.snoozedUntil);
        }
        if (thread.reminder) {
            changesAt(thread.reminder->overdueDate(calendar));
        }
    }
    return period;
}

ThreadMatch matchDetails(const ListedThread& listed, const QList<WorkTag>& tags, const QString& queryText) {
    if (const std::optional<ThreadSearch::Query> search = searchOf(queryText)) {
        if (std::optional<ThreadMatch> match = ThreadSearch::match(listed.thread(), tags, *search)) {
            return std::move(*match);
        }
    }
    // Without a query or a match the thread still gets a result: its current status as subtitle
    // and no highlights.
    ThreadMatch match;
    match.thread = listed.thread();
    match.subtitle = listed.thread().currentStatus();
    return match;
}

} // namespace vorla

#include "Features/Threads/ThreadMatching.h"

#include "Features/Threads/ThreadSearch.h"
#include "Features/Threads/ThreadSearchCache.h"
#include "Foundation/Calendar.h"
#include "Foundation/Unicode.h"
#include "Foundation/Uuid.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>
#include <numeric>
#include <vector>

namespace vorla {

namespace {

// The ordering keys of one listed thread, derived once per search so sorting does no calendar work.
struct OrderKey {
    qint64 score = 0;
    int group = 0;
    std::optional<Date> resolvedAt;
    int reminderRank = 2;
    Date overdueDate;
    Date lastTouched;
};

OrderKey orderKey(const ListedThread& listed, const ThreadQuery& query) {
    const WorkThread& thread = listed.thread;
    OrderKey key;
    key.score = listed.score;
    const bool resolved = thread.isResolved();
    key.group = resolved ? 2 : (thread.currentTurn() == ThreadTurn::mine ? 0 : 1);
    key.resolvedAt = thread.resolvedAt();
    if (!resolved && thread.reminder) {
        if (thread.reminder->isOverdue(query.now, query.calendar)) {
            key.reminderRank = 0;
        } else if (thread.reminder->isDueToday(query.now, query.calendar)) {
            key.reminderRank = 1;
        }
        if (key.reminderRank < 2) {
            key.overdueDate = thread.reminder->overdueDate(query.calendar);
        }
    }
    key.lastTouched = thread.lastTouched();
    return key;
}

bool isListed(const WorkThread& thread, const ThreadQuery& query) {
    if (thread.isResolved() != query.resolvedOnly) {
        return false;
    }
    const bool snoozed = thread.snoozedUntil && *thread.snoozedUntil > query.now;
    if (!query.resolvedOnly && snoozed != query.snoozedOnly) {
        return false;
    }
    return std::ranges::all_of(query.tagIDs, [&](const QUuid& id) { return thread.tagIDs.contains(id); });
}

// The threads of the query's view that match its text, with their scores, in stored order.
QList<ListedThread> scoredThreads(const ThreadList& threads, const QList<WorkTag>& tags,
                                  const std::optional<ThreadSearch::Query>& search, const ThreadQuery& query,
                                  ThreadSearchCache* cache) {
    QList<ListedThread> found;
    // The near words of the query are known only once the words of every thread are in.
    std::vector<const ThreadSearchCache::Entry*> entries;
    for (const WorkThread& thread : threads) {
        if (!isListed(thread, query)) {
            continue;
        }
        if (!search) {
            found.append({thread, 0});
        } else if (cache) {
            entries.push_back(&cache->entry(thread, tags));
        } else if (const std::optional<qint64> score =
                       ThreadSearch::score(ThreadSearch::prepare(thread, tags), *search)) {
            found.append({thread, *score});
        }
    }
    if (search && cache) {
        found.reserve(std::ssize(entries));
        cache->startQuery(*search);
        for (const ThreadSearchCache::Entry* entry : entries) {
            if (const std::optional<qint64> score = cache->score(*entry)) {
                found.append({entry->thread, *score});
            }
        }
    }
    if (cache) {
        cache->trim(threads.size());
    }
    return found;
}

// Puts the listed threads in display order.
void order(QList<ListedThread>& found, const ThreadQuery& query, bool byScore) {
    std::vector<OrderKey> keys;
    keys.reserve(found.size());
    for (const ListedThread& listed : found) {
        keys.push_back(orderKey(listed, query));
    }
    // Titles and ids decide only between threads alike in every other key, so they are worked out on demand,
    // once per row.
    std::optional<QCollator> collator;
    std::vector<std::optional<QString>> titles;
    auto titleOf = [&](qsizetype index) -> const QString& {
        titles.resize(found.size());
        if (!titles[index]) {
            titles[index] = found[index].thread.displayTitle();
        }
        return *titles[index];
    };
    auto titleOrder = [&](qsizetype first, qsizetype second) {
        if (!collator) {
            collator.emplace(QLocale(query.calendar.localeName()));
            collator->setCaseSensitivity(Qt::CaseInsensitive);
        }
        return collator->compare(titleOf(first), titleOf(second));
    };
    auto before = [&](qsizetype firstIndex, qsizetype secondIndex) {
        const OrderKey& first = keys[firstIndex];
        const OrderKey& second = keys[secondIndex];
        if (byScore && first.score != second.score) {
            return first.score > second.score;
        }
        if (first.group != second.group) {
            return first.group < second.group;
        }
        if (query.resolvedOnly && first.resolvedAt && second.resolvedAt &&
            *first.resolvedAt != *second.resolvedAt) {
            return *first.resolvedAt > *second.resolvedAt;
        }
        if (first.reminderRank != second.reminderRank) {
            return first.reminderRank < second.reminderRank;
        }
        if (first.reminderRank < 2 && first.overdueDate != second.overdueDate) {
            return first.overdueDate < second.overdueDate;
        }
        if (first.lastTouched != second.lastTouched) {
            return first.lastTouched < second.lastTouched;
        }
        if (const int byTitle = titleOrder(firstIndex, secondIndex); byTitle != 0) {
            return byTitle < 0;
        }
        return uuid::upperText(found[firstIndex].thread.id) < uuid::upperText(found[secondIndex].thread.id);
    };
    std::vector<qsizetype> order(found.size());
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::ranges::sort(order, before);

    // Put the rows in order in place, following each cycle of the permutation, so that a long list is not
    // copied into a second one.
    for (qsizetype start = 0; start < std::ssize(order); ++start) {
        qsizetype target = start;
        while (order[target] != start) {
            const qsizetype source = order[target];
            std::swap(found[target], found[source]);
            order[target] = target;
            target = source;
        }
        order[target] = target;
    }
}

std::optional<ThreadSearch::Query> searchOf(const QString& text) {
    const QString normalized = unicode::collapseWhiteSpace(text);
    return normalized.isEmpty() ? std::nullopt
                                : std::optional<ThreadSearch::Query>(std::in_place, normalized);
}

} // namespace

QList<ListedThread> listThreads(const ThreadList& threads, const QList<WorkTag>& tags,
                                const ThreadQuery& query, ThreadSearchCache* cache) {
    const std::optional<ThreadSearch::Query> search = searchOf(query.text);
    QList<ListedThread> found = scoredThreads(threads, tags, search, query, cache);
    order(found, query, search.has_value());
    return found;
}

ListingPeriod listingPeriod(const ThreadList& threads, Date now, const Calendar& calendar) {
    // Whether a reminder is due today changes only with the day.
    const Date today = calendar.startOfDay(now);
    ListingPeriod period{today, calendar.addingDays(today, 1).value_or(Date::distantFuture())};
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
        if (std::optional<ThreadMatch> match = ThreadSearch::match(listed.thread, tags, *search)) {
            return std::move(*match);
        }
    }
    ThreadMatch match;
    match.thread = listed.thread;
    match.subtitle = listed.thread.currentStatus();
    return match;
}

} // namespace vorla

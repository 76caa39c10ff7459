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

// The ordering keys of one match, derived once per search so sorting does no calendar work.
struct OrderKey {
    qint64 score = 0;
    int group = 0;
    std::optional<Date> resolvedAt;
    int reminderRank = 2;
    Date overdueDate;
    Date lastTouched;
};

OrderKey orderKey(const ThreadMatch& match, Date now, const Calendar& calendar) {
    const WorkThread& thread = match.thread;
    OrderKey key;
    key.score = match.score;
    const bool resolved = thread.isResolved();
    key.group = resolved ? 2 : (thread.currentTurn() == ThreadTurn::mine ? 0 : 1);
    key.resolvedAt = thread.resolvedAt();
    if (!resolved && thread.reminder) {
        if (thread.reminder->isOverdue(now, calendar)) {
            key.reminderRank = 0;
        } else if (thread.reminder->isDueToday(now, calendar)) {
            key.reminderRank = 1;
        }
        if (key.reminderRank < 2) {
            key.overdueDate = thread.reminder->overdueDate(calendar);
        }
    }
    key.lastTouched = thread.lastTouched();
    return key;
}

bool isSnoozed(const WorkThread& thread, Date now) {
    return thread.snoozedUntil && *thread.snoozedUntil > now;
}

} // namespace

QList<ThreadMatch> matchThreads(const ThreadList& threads, const QList<WorkTag>& tags, const QString& query,
                                const QList<QUuid>& tagIDs, bool resolvedOnly, bool snoozedOnly, Date now,
                                const Calendar& calendar, ThreadSearchCache* cache) {
    const QString normalized = unicode::collapseWhiteSpace(query);
    std::optional<ThreadSearch::Query> search;
    if (!normalized.isEmpty()) {
        search.emplace(normalized);
    }

    QList<ThreadMatch> found;
    // The index can tell what a thread lacks only once the keys of every thread are in.
    std::vector<const ThreadSearchCache::Entry*> entries;
    for (const WorkThread& thread : threads) {
        if (thread.isResolved() != resolvedOnly) {
            continue;
        }
        if (!resolvedOnly && isSnoozed(thread, now) != snoozedOnly) {
            continue;
        }
        if (!std::ranges::all_of(tagIDs, [&](const QUuid& id) { return thread.tagIDs.contains(id); })) {
            continue;
        }
        if (!search) {
            ThreadMatch match;
            match.thread = thread;
            match.subtitle = thread.currentStatus();
            found.append(std::move(match));
        } else if (cache) {
            entries.push_back(&cache->entry(thread, tags));
        } else if (std::optional<ThreadMatch> match = ThreadSearch::match(thread, tags, *search)) {
            found.append(std::move(*match));
        }
    }
    if (search && cache) {
        const ThreadSearchIndex::Lookup lookup(cache->index(), *search);
        for (const ThreadSearchCache::Entry* entry : entries) {
            const std::optional<ThreadSearch::Reach> reach = lookup.reach(entry->keys);
            if (!reach) {
                continue;
            }
            if (std::optional<ThreadMatch> match =
                    ThreadSearch::match(entry->thread, entry->prepared, *search, *reach)) {
                found.append(std::move(*match));
            }
        }
    }
    if (cache) {
        cache->trim(threads.size());
    }

    std::vector<OrderKey> keys;
    keys.reserve(found.size());
    for (const ThreadMatch& match : found) {
        keys.push_back(orderKey(match, now, calendar));
    }
    // Titles and ids decide only between threads alike in every other key, so they are compared on demand.
    std::optional<QCollator> collator;
    auto titleOrder = [&](const WorkThread& first, const WorkThread& second) {
        if (!collator) {
            collator.emplace(QLocale(calendar.localeName()));
            collator->setCaseSensitivity(Qt::CaseInsensitive);
        }
        return collator->compare(first.displayTitle(), second.displayTitle());
    };
    const bool byScore = search.has_value();
    auto before = [&](qsizetype firstIndex, qsizetype secondIndex) {
        const OrderKey& first = keys[firstIndex];
        const OrderKey& second = keys[secondIndex];
        if (byScore && first.score != second.score) {
            return first.score > second.score;
        }
        if (first.group != second.group) {
            return first.group < second.group;
        }
        if (resolvedOnly && first.resolvedAt && second.resolvedAt &&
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
        const WorkThread& firstThread = found[firstIndex].thread;
        const WorkThread& secondThread = found[secondIndex].thread;
        if (const int titles = titleOrder(firstThread, secondThread); titles != 0) {
            return titles < 0;
        }
        return uuid::upperText(firstThread.id) < uuid::upperText(secondThread.id);
    };
    std::vector<qsizetype> order(found.size());
    std::iota(order.begin(), order.end(), qsizetype(0));
    std::ranges::sort(order, before);

    // Put the matches in order in place, following each cycle of the permutation, so that a long list is not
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
    return found;
}

} // namespace vorla

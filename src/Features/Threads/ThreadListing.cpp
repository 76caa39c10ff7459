#include "Features/Threads/ThreadListing.h"

#include "Features/Threads/ThreadSearchOccurrences.h"
#include "Foundation/Unicode.h"
#include "Foundation/Uuid.h"

#include <QCollator>
#include <QLocale>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <numeric>
#include <thread>

namespace vorla {

namespace {

// A thread's state bits.
constexpr quint8 resolved = 1;
constexpr quint8 snoozed = 2;

// Where a thread stands without a query, worked out once per listing so ranking does no calendar work.
struct OrderKey {
    ThreadSection section = ThreadSection::yourTurn;
    std::optional<Date> resolvedAt;
    int reminderRank = 2;
    Date overdueDate;
    Date lastTouched;
};

OrderKey orderKey(const WorkThread& thread, Date now, const Calendar& calendar) {
    OrderKey key;
    key.section = thread.section();
    key.resolvedAt = thread.resolvedAt();
    if (key.section != ThreadSection::resolved && thread.reminder) {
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

// Scoring a thousand threads costs far more than starting a worker.
constexpr std::size_t threadsPerWorker = 1024;
constexpr std::size_t mostWorkers = 4;
constexpr std::size_t threadsPerBatch = 512;

// Runs work(begin, end) over [0, count) in batches, on a few cores when there is much to do: never more than
// the process may run on.
template <typename Work> void inBatches(std::size_t count, Work work) {
    const std::size_t available = static_cast<std::size_t>(std::max(1, QThread::idealThreadCount()));
    const std::size_t workerCount =
        std::clamp<std::size_t>(count / threadsPerWorker, 1, std::min(mostWorkers, available));
    std::atomic<std::size_t> next = 0;
    auto run = [&] {
        for (std::size_t begin = next.fetch_add(threadsPerBatch); begin < count;
             begin = next.fetch_add(threadsPerBatch)) {
            work(begin, std::min(begin + threadsPerBatch, count));
        }
    };
    std::vector<std::jthread> workers;
    for (std::size_t worker = 1; worker < workerCount; ++worker) {
        workers.emplace_back(run);
    }
    run();
}

} // namespace

ThreadListing::ThreadListing(const ThreadList& threads, const QList<WorkTag>& tags, Date now,
                             const Calendar& calendar, ThreadSearchCache& cache)
    : m_threads(std::make_shared<const ThreadList>(threads))
    , m_tags(tags)
    , m_calendar(calendar)
    , m_period(listingPeriod(threads, now, calendar))
    , m_cache(cache) {
    const qsizetype count = threads.size();
    m_threadAt.reserve(count);
    m_states.reserve(count);
    m_sections.reserve(count);
    std::vector<OrderKey> keys;
    keys.reserve(count);
    for (const WorkThread& thread : *m_threads) {
        m_threadAt.push_back(&thread);
        keys.push_back(orderKey(thread, now, calendar));
        const ThreadSection section = keys.back().section;
        const bool isSnoozed = thread.snoozedUntil && *thread.snoozedUntil > now;
        const bool isResolved = section == ThreadSection::resolved;
        m_states.push_back(quint8((isResolved ? resolved : quint8(0)) | (isSnoozed ? snoozed : quint8(0))));
        ++(isResolved ? m_counts.resolved : (isSnoozed ? m_counts.snoozed : m_counts.open));
        m_sections.push_back(section);
    }
    // Titles and ids decide only between threads alike in every other key, so they are worked out on demand.
    std::optional<QCollator> collator;
    std::vector<std::optional<QString>> titles(count);
    auto titleOf = [&](qint32 index) -> const QString& {
        if (!titles[index]) {
            titles[index] = m_threadAt[index]->displayTitle();
        }
        return *titles[index];
    };
    auto before = [&](qint32 firstIndex, qint32 secondIndex) {
        const OrderKey& first = keys[firstIndex];
        const OrderKey& second = keys[secondIndex];
        if (first.section != second.section) {
            return first.section < second.section;
        }
        // Only resolved threads have a resolution, and the resolved list shows the latest first.
        if (first.resolvedAt && second.resolvedAt && *first.resolvedAt != *second.resolvedAt) {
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
        if (!collator) {
            collator.emplace(QLocale(calendar.localeName()));
            collator->setCaseSensitivity(Qt::CaseInsensitive);
        }
        if (const int byTitle = collator->compare(titleOf(firstIndex), titleOf(secondIndex)); byTitle != 0) {
            return byTitle < 0;
        }
        return uuid::upperText(m_threadAt[firstIndex]->id) < uuid::upperText(m_threadAt[secondIndex]->id);
    };
    m_byRank.resize(count);
    std::iota(m_byRank.begin(), m_byRank.end(), qint32(0));
    std::ranges::sort(m_byRank, before);
    m_ranks.resize(count);
    for (qint32 rank = 0; rank < qint32(count); ++rank) {
        m_ranks[m_byRank[rank]] = rank;
    }
}

bool ThreadListing::lists(const ThreadList& threads, const QList<WorkTag>& tags, Date now,
                          const Calendar& calendar) const {
    // Lists that share every stored thread hold equal threads, without comparing them.
    return m_period.contains(now) && m_calendar == calendar && threads.size() == m_threads->size() &&
           threads.nextUnshared(0, *m_threads) == threads.size() && tags == m_tags;
}

bool ThreadListing::inView(qint32 index, const View& view) const {
    const quint8 wanted =
        quint8((view.resolvedOnly ? resolved : quint8(0)) | (view.snoozedOnly ? snoozed : quint8(0)));
    // The resolved list holds resolved threads whether snoozed or not.
    const quint8 mask = view.resolvedOnly ? resolved : quint8(resolved | snoozed);
    return (m_states[index] & mask) == (wanted & mask) &&
           std::ranges::all_of(view.tagIDs,
                               [&](const QUuid& id) { return m_threadAt[index]->tagIDs.contains(id); });
}

std::vector<qint32> ThreadListing::viewed(const View& view) const {
    std::vector<qint32> indices;
    for (qint32 index = 0; index < qint32(m_states.size()); ++index) {
        if (inView(index, view)) {
            indices.push_back(index);
        }
    }
    return indices;
}

ThreadListing::Narrowing ThreadListing::narrowingTo(const ThreadSearch::Query& query, const View& view,
                                                    const ThreadSearch::NearWords& nearWords) const {
    if (!m_last || m_last->view != view || m_last->query.terms.size() > query.terms.size()) {
        return {};
    }
    // Each term of the last query starts the term in its place: where the longer term occurs, plainly or
    // with spaces left out, so does the shorter, and a term that stayed the same hits where it did. Only a
    // lengthened term long enough for the one-edit rule can hit a word that its shorter form did not.
    Narrowing narrowing{&*m_last, {}};
    for (qsizetype term = 0; term < m_last->query.terms.size(); ++term) {
        const ThreadSearch::Term& before = m_last->query.terms[term];
        const ThreadSearch::Term& now = query.terms[term];
        if (before.utf8.isEmpty() || !now.utf8.startsWith(before.utf8)) {
            return {};
        }
        // A lengthened term without a word one edit away finds nothing new.
        if (now.utf8 != before.utf8 && now.count >= ThreadSearch::shortestEditedWord &&
            !nearWords[term].isEmpty()) {
            narrowing.editedTerms.append(term);
        }
    }
    return narrowing;
}

ThreadListing::Search ThreadListing::search(ThreadSearch::Query query, const View& view) {
    if (m_entries.empty()) {
        m_entries = m_cache.entries(*m_threads, m_tags);
    }
    const ThreadSearch::NearWords nearWords = m_cache.nearWords(query);
    const Narrowing narrowing = narrowingTo(query, view, nearWords);
    const Search* last = narrowing.last;
    Search found{std::move(query), view, last ? last->viewed : viewed(view), {}, {}};
    const std::size_t count = found.viewed.size();
    found.missed.assign(count, -1);
    found.scores.assign(count, 0);
    const ThreadSearch::Query& searched = found.query;
    // Each position is read and written by one worker only; the prepared texts and words are only read.
    inBatches(count, [&](std::size_t begin, std::size_t end) {
        for (std::size_t position = begin; position < end; ++position) {
            const qint32 missed = last ? last->missed[position] : -1;
            const ThreadSearchCache::Entry& entry = *m_entries[found.viewed[position]];
            // A thread that lacked a term still lacks it while it stands unchanged or was only lengthened,
            // unless the lengthened term finds a new word one edit away.
            const bool stillMisses =
                missed >= 0 && (last->query.terms[missed].utf8 == searched.terms[missed].utf8 ||
                                std::ranges::none_of(narrowing.editedTerms, [&](qsizetype term) {
                                    return searchtext::holdsAnyOf(entry.prepared, nearWords[term]);
                                }));
            if (stillMisses) {
                found.missed[position] = missed;
                continue;
            }
            const std::expected<qint64, qsizetype> scored =
                ThreadSearch::scoreOrMissedTerm(entry.prepared, searched, &nearWords);
            if (scored) {
                found.scores[position] = *scored;
            } else {
                found.missed[position] = qint32(scored.error());
            }
        }
    });
    return found;
}

ListedThreads ThreadListing::list(const ThreadQuery& query) {
    const View view{query.resolvedOnly, query.snoozedOnly, query.tagIDs};
    const QString text = unicode::collapseWhiteSpace(query.text);
    std::vector<ListedThreads::Candidate> candidates;
    if (text.isEmpty()) {
        m_last.reset();
        // Walked in display order, the threads of the view need no sorting at all.
        for (qint32 rank = 0; rank < qint32(m_byRank.size()); ++rank) {
            const qint32 index = m_byRank[rank];
            if (inView(index, view)) {
                candidates.push_back({0, rank, m_sections[index], m_threadAt[index]});
            }
        }
        return ListedThreads(m_threads, std::move(candidates), true);
    }
    m_last = search(ThreadSearch::Query(text), view);
    for (std::size_t position = 0; position < m_last->viewed.size(); ++position) {
        if (m_last->missed[position] < 0) {
            const qint32 index = m_last->viewed[position];
            candidates.push_back(
                {m_last->scores[position], m_ranks[index], m_sections[index], m_threadAt[index]});
        }
    }
    return ListedThreads(m_threads, std::move(candidates), false);
}

} // namespace vorla

#include "Features/Threads/ThreadSearchCache.h"

#include "Features/Threads/ThreadListing.h"

#include <QHash>
#include <QSet>
#include <QThread>
#include <algorithm>
#include <thread>
#include <utility>

namespace vorla {

namespace {

// Shared data is never changed in place, so the same data pointer and size mean the same value.
template <typename Shared> bool isSameData(const Shared& first, const Shared& second) {
    return first.constData() == second.constData() && first.size() == second.size();
}

bool searchesSameTexts(const WorkThread& first, const WorkThread& second) {
    return isSameData(first.title, second.title) && isSameData(first.timeline, second.timeline) &&
           isSameData(first.references, second.references) && isSameData(first.tagIDs, second.tagIDs);
}

// The ids of the tags in both lists, in the order of `tags`.
QList<QUuid> keptIDs(const QList<WorkTag>& tags, const QSet<QUuid>& otherIDs) {
    QList<QUuid> kept;
    for (const WorkTag& tag : tags) {
        if (otherIDs.contains(tag.id)) {
            kept.append(tag.id);
        }
    }
    return kept;
}

constexpr qsizetype spareEntries = 64;

} // namespace

ThreadSearchCache::ThreadSearchCache() = default;

ThreadSearchCache::~ThreadSearchCache() = default;

std::pair<ThreadSearchCache::Entry*, bool> ThreadSearchCache::place(const WorkThread& thread) {
    const std::size_t position = m_order.size();
    Entry& entry = position < m_lastOrder.size() && m_lastOrder[position]->thread.id == thread.id
                       ? *m_lastOrder[position]
                       : m_entries[thread.id];
    m_order.push_back(&entry);
    const bool stale = entry.lastUse == 0 || !searchesSameTexts(entry.thread, thread);
    entry.lastUse = m_pass + 1;
    return {&entry, stale};
}

void ThreadSearchCache::refresh(Entry& entry, const WorkThread& thread, const QList<WorkTag>& tags) {
    entry.thread = thread;
    entry.prepared = ThreadSearch::prepare(thread, tags, ThreadSearch::Preparation::scoring);
}

std::vector<const ThreadSearchCache::Entry*> ThreadSearchCache::entries(const ThreadList& threads,
                                                                        const QList<WorkTag>& tags) {
    followTags(tags);
    std::vector<std::pair<Entry*, const WorkThread*>> stale;
    for (const WorkThread& thread : threads) {
        if (const auto [entry, isStale] = place(thread); isStale) {
            stale.emplace_back(entry, &thread);
        }
    }
    // Preparing a thread reads only its own data, shared and never changed in place, and writes only its own
    // entry: many threads are prepared on every core the process may run on, each gathering its own words.
    constexpr std::size_t threadsPerWorker = 1024;
    const std::size_t workerCount =
        std::clamp<std::size_t>(stale.size() / threadsPerWorker, 1,
                                static_cast<std::size_t>(std::max(1, QThread::idealThreadCount())));
    std::vector<ThreadSearchWords> words(workerCount);
    auto work = [&](std::size_t worker) {
        for (std::size_t index = worker; index < stale.size(); index += workerCount) {
            refresh(*stale[index].first, *stale[index].second, tags);
            words[worker].add(stale[index].first->prepared);
        }
    };
    {
        std::vector<std::jthread> workers;
        for (std::size_t worker = 1; worker < workerCount; ++worker) {
            workers.emplace_back(work, worker);
        }
        work(0);
    }
    for (const ThreadSearchWords& gathered : words) {
        m_words.add(gathered);
    }
    std::vector<const Entry*> listed(m_order.cbegin(), m_order.cend());
    trim(threads.size());
    return listed;
}

void ThreadSearchCache::prepareAll(const ThreadList& threads, const QList<WorkTag>& tags) {
    m_listing.reset();
    entries(threads, tags);
}

void ThreadSearchCache::adopt(ThreadSearchCache&& other) {
    if (other.m_tags != m_tags) {
        return;
    }
    m_listing.reset();
    // Entries of threads this cache already holds stay behind in `other`.
    m_entries.merge(other.m_entries);
    m_words.add(other.m_words);
    // The adopted words are exactly those of the adopted entries, so they count as gathered.
    m_gatheredWords = m_words.size();
    other.clear();
}

ThreadListing& ThreadSearchCache::listing(const ThreadList& threads, const QList<WorkTag>& tags, Date now,
                                          const Calendar& calendar) {
    if (!m_listing || !m_listing->lists(threads, tags, now, calendar)) {
        m_listing.reset();
        m_listing = std::make_unique<ThreadListing>(threads, tags, now, calendar, *this);
    }
    return *m_listing;
}

void ThreadSearchCache::followTags(const QList<WorkTag>& tags) {
    if (isSameData(tags, m_tags)) {
        return;
    }
    QHash<QUuid, QString> before;
    for (const WorkTag& tag : m_tags) {
        before.insert(tag.id, tag.name);
    }
    QSet<QUuid> nowIDs;
    // Exact, not canonical, equality: the prepared texts are the tag names as written.
    QSet<QUuid> changed;
    for (const WorkTag& tag : tags) {
        nowIDs.insert(tag.id);
        if (const auto found = before.constFind(tag.id); found == before.cend() || *found != tag.name) {
            changed.insert(tag.id);
        }
    }
    for (const WorkTag& tag : m_tags) {
        if (!nowIDs.contains(tag.id)) {
            changed.insert(tag.id);
        }
    }
    // A thread's tag texts stand in the order of the tag list: moving tags reorders them for every thread.
    const QSet<QUuid> beforeIDs(before.keyBegin(), before.keyEnd());
    if (keptIDs(m_tags, nowIDs) != keptIDs(tags, beforeIDs)) {
        clear();
    } else if (!changed.isEmpty()) {
        for (auto& [id, entry] : m_entries) {
            if (std::ranges::any_of(entry.thread.tagIDs,
                                    [&](const QUuid& tagID) { return changed.contains(tagID); })) {
                entry.lastUse = 0;
            }
        }
    }
    m_tags = tags;
}

void ThreadSearchCache::trim(qsizetype liveThreads) {
    ++m_pass;
    if (size() > liveThreads + spareEntries) {
        std::erase_if(m_entries, [this](const auto& item) { return item.second.lastUse != m_pass; });
    }
    // Words of changed and deleted threads pile up: once they could be half of all, gather them afresh.
    if (m_gatheredWords == 0) {
        m_gatheredWords = m_words.size();
    } else if (m_words.size() > 2 * std::max<qsizetype>(m_gatheredWords, 1024)) {
        m_words.clear();
        for (const auto& [id, entry] : m_entries) {
            m_words.add(entry.prepared);
        }
        m_gatheredWords = m_words.size();
    }
    m_lastOrder = std::move(m_order);
    m_order.clear();
}

void ThreadSearchCache::clear() {
    m_lastOrder.clear();
    m_order.clear();
    m_entries.clear();
    m_words.clear();
    m_gatheredWords = 0;
}

} // namespace vorla

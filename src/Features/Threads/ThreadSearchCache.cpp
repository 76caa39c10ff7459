#include "Features/Threads/ThreadSearchCache.h"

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

// Exact, not canonical, equality: the prepared texts are the tag names as written.
bool sameTags(const QList<WorkTag>& first, const QList<WorkTag>& second) {
    return std::ranges::equal(first, second, [](const WorkTag& one, const WorkTag& other) {
        return one.id == other.id && one.name == other.name;
    });
}

constexpr qsizetype spareEntries = 64;

} // namespace

const ThreadSearch::PreparedThread& ThreadSearchCache::prepared(const WorkThread& thread,
                                                                const QList<WorkTag>& tags) {
    if (!isSameData(tags, m_tags)) {
        if (!sameTags(tags, m_tags)) {
            m_entries.clear();
        }
        m_tags = tags;
    }
    Entry& entry = m_entries[thread.id];
    if (entry.lastSearch == 0 || !searchesSameTexts(entry.thread, thread)) {
        entry.thread = thread;
        entry.prepared = ThreadSearch::prepare(thread, tags);
    }
    entry.lastSearch = m_search + 1;
    return entry.prepared;
}

void ThreadSearchCache::trim(qsizetype liveThreads) {
    ++m_search;
    if (m_entries.size() > liveThreads + spareEntries) {
        m_entries.removeIf([this](const auto& entry) { return entry.value().lastSearch != m_search; });
    }
}

} // namespace vorla

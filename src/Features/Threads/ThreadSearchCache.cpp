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

const ThreadSearchCache::Entry& ThreadSearchCache::entry(const WorkThread& thread,
                                                         const QList<WorkTag>& tags) {
    if (!isSameData(tags, m_tags)) {
        if (!sameTags(tags, m_tags)) {
            clear();
        }
        m_tags = tags;
    }
    const std::size_t position = m_order.size();
    Entry& entry = position < m_lastOrder.size() && m_lastOrder[position]->thread.id == thread.id
                       ? *m_lastOrder[position]
                       : m_entries[thread.id];
    m_order.push_back(&entry);
    if (entry.lastSearch == 0 || !searchesSameTexts(entry.thread, thread)) {
        m_index.remove(entry.keys);
        entry.thread = thread;
        entry.prepared = ThreadSearch::prepare(thread, tags);
        entry.keys = m_index.add(entry.prepared);
    }
    entry.lastSearch = m_search + 1;
    return entry;
}

void ThreadSearchCache::trim(qsizetype liveThreads) {
    ++m_search;
    if (size() > liveThreads + spareEntries) {
        std::erase_if(m_entries, [this](const auto& item) {
            if (item.second.lastSearch == m_search) {
                return false;
            }
            m_index.remove(item.second.keys);
            return true;
        });
    }
    m_lastOrder = std::move(m_order);
    m_order.clear();
}

qsizetype ThreadSearchCache::indexBytes() const {
    qsizetype bytes = m_index.dictionaryBytes();
    for (const auto& [id, entry] : m_entries) {
        bytes += ThreadSearchIndex::keysBytes(entry.keys);
    }
    return bytes;
}

void ThreadSearchCache::clear() {
    m_lastOrder.clear();
    m_order.clear();
    m_entries.clear();
    m_index.clear();
}

} // namespace vorla

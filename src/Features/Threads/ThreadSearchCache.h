#pragma once

#include "Features/Threads/ThreadModels.h"
#include "Features/Threads/ThreadSearch.h"

#include <QHash>
#include <QList>
#include <QUuid>

namespace vorla {

// Keeps each thread's prepared search texts between searches, so typing a query folds and splits only the
// threads that changed since the last keystroke. An entry is reused only while the thread's searched texts
// are the very same shared data as when it was prepared; the entry holds a copy of the thread, which keeps
// that data alive, so an address can never be reused by a different value. Owned by the caller, one per list.
class ThreadSearchCache {
public:
    const ThreadSearch::PreparedThread& prepared(const WorkThread& thread, const QList<WorkTag>& tags);

    // Ends one search over a list of `liveThreads` threads: once the cache holds clearly more entries than
    // that (threads were deleted), the entries this search did not use are dropped.
    void trim(qsizetype liveThreads);

    qsizetype size() const { return m_entries.size(); }

private:
    struct Entry {
        WorkThread thread;
        ThreadSearch::PreparedThread prepared;
        quint64 lastSearch = 0;
    };

    QHash<QUuid, Entry> m_entries;
    QList<WorkTag> m_tags;
    quint64 m_search = 0;
};

} // namespace vorla

#pragma once

#include "Features/Threads/ThreadSearch.h"

#include <QByteArray>
#include <QHash>

namespace vorla {

// The distinct words, long enough for the one-edit rule, of the threads a cache prepared: a term's words one
// edit away are then found once per query, and each thread only looks them up. A word no thread holds any
// more stays until the words are gathered again; it costs a look-up, never a wrong result.
class ThreadSearchWords {
public:
    void add(const ThreadSearch::PreparedThread& prepared);
    void add(const ThreadSearchWords& other);
    void clear() { m_counts.clear(); }
    qsizetype size() const { return m_counts.size(); }

    ThreadSearch::NearWords nearWords(const ThreadSearch::Query& query) const;

private:
    QHash<QByteArray, qint32> m_counts; // folded UTF-8 → characters
};

} // namespace vorla

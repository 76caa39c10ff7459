#pragma once

#include "Features/Threads/ThreadList.h"
#include "Features/Threads/ThreadModels.h"
#include "Features/Threads/ThreadSearch.h"
#include "Features/Threads/ThreadSearchWords.h"

#include <QHashFunctions>
#include <QList>
#include <QUuid>
#include <optional>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vorla {

// Keeps each thread's prepared search texts between searches, so typing a query folds only the threads that
// changed since the last keystroke. An entry is reused only while the thread's searched texts are the very
// same shared data as when it was prepared, and its tags' names the same; the entry holds a copy of the
// thread, which keeps that data alive, so an address can never be reused by a different value. Owned by the
// caller, one per list.
class ThreadSearchCache {
public:
    struct Entry {
        WorkThread thread;
        ThreadSearch::PreparedThread prepared;
        quint64 lastSearch = 0;
        // The last search whose query the thread did not match, and a term of that query that no text of the
        // thread holds. score() keeps them up to date through the read-only entries the searches hold.
        mutable quint64 missedSearch = 0;
        mutable qsizetype missedTerm = 0;
    };

    ThreadSearchCache() = default;
    ThreadSearchCache(const ThreadSearchCache&) = delete;
    ThreadSearchCache& operator=(const ThreadSearchCache&) = delete;

    // Stays valid until trim().
    const Entry& entry(const WorkThread& thread, const QList<WorkTag>& tags);

    // Starts scoring the entries of this search for the query; call once every entry of the search is in,
    // before score().
    void startQuery(const ThreadSearch::Query& query);
    // The thread's score for the query, as ThreadSearch::score() gives it. A thread that missed the last
    // search's query is passed over when this query can match only where that one did, or when the term it
    // lacked stands unchanged.
    std::optional<qint64> score(const Entry& entry);

    // Prepares every thread ahead of the first search, a large list on every core.
    void prepareAll(const ThreadList& threads, const QList<WorkTag>& tags);

    // Ends one search over a list of `liveThreads` threads: once the cache holds clearly more entries than
    // that (threads were deleted), the entries this search did not use are dropped.
    void trim(qsizetype liveThreads);

    qsizetype size() const { return std::ssize(m_entries); }

private:
    struct IdHash {
        std::size_t operator()(const QUuid& id) const { return qHash(id); }
    };

    // The entry for the thread at the next position of this search, and whether it must be prepared afresh.
    std::pair<Entry*, bool> place(const WorkThread& thread);
    static void refresh(Entry& entry, const WorkThread& thread, const QList<WorkTag>& tags);
    // A changed tag list re-prepares only the threads carrying a tag that was renamed, added or removed.
    void followTags(const QList<WorkTag>& tags);
    void clear();

    // Node-based, so entries stay where they are while others are added.
    std::unordered_map<QUuid, Entry, IdHash> m_entries;
    // The entries in the order the last search asked for them, and so far in this search: a list searched
    // again asks in the same order, and finds each entry without hashing its id.
    std::vector<Entry*> m_lastOrder;
    std::vector<Entry*> m_order;
    ThreadSearchWords m_words;
    // How many words there were when they were last gathered from the entries alone.
    qsizetype m_gatheredWords = 0;
    std::optional<ThreadSearch::Query> m_query;
    ThreadSearch::NearWords m_nearWords;
    // The query of the last search, none when it had none.
    std::optional<ThreadSearch::Query> m_lastQuery;
    // Whether this search's query matches only threads the last one matched, but for a word one edit from one
    // of the terms listed here.
    bool m_narrows = false;
    QList<qsizetype> m_newlyEditedTerms;
    QList<WorkTag> m_tags;
    quint64 m_search = 0;
};

} // namespace vorla

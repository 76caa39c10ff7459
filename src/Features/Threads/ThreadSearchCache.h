#pragma once

#include "Features/Threads/ThreadList.h"
#include "Features/Threads/ThreadModels.h"
#include "Features/Threads/ThreadSearch.h"
#include "Features/Threads/ThreadSearchWords.h"
#include "Foundation/Calendar.h"
#include "Foundation/Date.h"

#include <QHashFunctions>
#include <QList>
#include <QUuid>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vorla {

class ThreadListing;

// Keeps each thread's prepared search texts between searches, so typing a query folds only the threads that
// changed since they were last prepared, and the listing of the store's threads as they stand. An entry is
// reused only while the thread's searched texts are the very same shared data as when it was prepared, and
// its tags' names the same; the entry holds a copy of the thread, which keeps that data alive, so an address
// can never be reused by a different value. Owned by the caller, one per list.
class ThreadSearchCache {
public:
    struct Entry {
        WorkThread thread;
        ThreadSearch::PreparedThread prepared;
        quint64 lastUse = 0;
    };

    ThreadSearchCache();
    ~ThreadSearchCache();
    ThreadSearchCache(const ThreadSearchCache&) = delete;
    ThreadSearchCache& operator=(const ThreadSearchCache&) = delete;

    // The entry of every thread, in the list's order, a large number of stale ones prepared on several cores.
    // Entries the list no longer holds are dropped once they are clearly many. The entries stay valid until
    // the next call of either.
    std::vector<const Entry*> entries(const ThreadList& threads, const QList<WorkTag>& tags);
    // Prepares every thread ahead of the first search.
    void prepareAll(const ThreadList& threads, const QList<WorkTag>& tags);
    // Takes over what another cache prepared, on another thread, for threads this one has not prepared:
    // all of it when both prepared against the same tags, none otherwise.
    void adopt(ThreadSearchCache&& other);

    // Per term of the query, the words of the prepared threads one edit away from it.
    ThreadSearch::NearWords nearWords(const ThreadSearch::Query& query) const {
        return m_words.nearWords(query);
    }

    // The listing of these threads at this moment: the one kept from the last search while it lists the very
    // same threads and tags, in the same listing period and calendar, else a new one.
    ThreadListing& listing(const ThreadList& threads, const QList<WorkTag>& tags, Date now,
                           const Calendar& calendar);

    qsizetype size() const { return std::ssize(m_entries); }

private:
    struct IdHash {
        std::size_t operator()(const QUuid& id) const { return qHash(id); }
    };

    // The entry for the thread at the next position of this pass, and whether it must be prepared afresh.
    std::pair<Entry*, bool> place(const WorkThread& thread);
    static void refresh(Entry& entry, const WorkThread& thread, const QList<WorkTag>& tags);
    // A changed tag list re-prepares only the threads carrying a tag that was renamed, added or removed.
    void followTags(const QList<WorkTag>& tags);
    // Ends one pass over a list of `liveThreads` threads.
    void trim(qsizetype liveThreads);
    void clear();

    // Node-based, so entries stay where they are while others are added.
    std::unordered_map<QUuid, Entry, IdHash> m_entries;
    // The entries in the order the last pass asked for them, and so far in this pass: a list prepared again
    // asks in the same order, and finds each entry without hashing its id.
    std::vector<Entry*> m_lastOrder;
    std::vector<Entry*> m_order;
    ThreadSearchWords m_words;
    // How many words there were when they were last gathered from the entries alone.
    qsizetype m_gatheredWords = 0;
    QList<WorkTag> m_tags;
    quint64 m_pass = 0;
    // Holds the entries of the last pass: the one listing that may ask for entries.
    std::unique_ptr<ThreadListing> m_listing;
};

} // namespace vorla

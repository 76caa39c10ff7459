#pragma once

#include "Features/Threads/ThreadList.h"
#include "Features/Threads/ThreadMatching.h"
#include "Features/Threads/ThreadModels.h"
#include "Features/Threads/ThreadSearch.h"
#include "Features/Threads/ThreadSearchCache.h"
#include "Foundation/Calendar.h"
#include "Foundation/Date.h"

#include <QList>
#include <QUuid>
#include <memory>
#include <optional>
#include <vector>

namespace vorla {

// One generation of a list: the threads and tags as a publish left them, over one listing period. What a
// search needs of each thread that no query changes (its view, where it stands without a score, its prepared
// texts) is worked out once here, so each key walks flat arrays rather than the threads. A key that narrows
// the last query scores only the threads that query left possible.
class ThreadListing {
public:
    ThreadListing(const ThreadList& threads, const QList<WorkTag>& tags, Date now, const Calendar& calendar,
                  ThreadSearchCache& cache);

    // Whether this listing stands for the very same threads and tags at this moment.
    bool lists(const ThreadList& threads, const QList<WorkTag>& tags, Date now,
               const Calendar& calendar) const;
    const ListingPeriod& period() const { return m_period; }
    const ThreadListCounts& counts() const { return m_counts; }

    ListedThreads list(const ThreadQuery& query);

private:
    // The threads of one view: resolved or open, snoozed or not, carrying every filter tag.
    struct View {
        bool resolvedOnly = false;
        bool snoozedOnly = false;
        QList<QUuid> tagIDs;

        friend bool operator==(const View&, const View&) = default;
    };
    // What the last search with a text found: each thread of its view with its score or the term it missed.
    struct Search {
        ThreadSearch::Query query;
        View view;
        std::vector<qint32> viewed; // indices of the threads of the view, in stored order
        std::vector<qint32> missed; // per viewed thread: the term it missed, or -1 when it matched
        std::vector<qint64> scores; // per viewed thread that matched
    };
    // How much of the last search a query may reuse.
    struct Narrowing {
        const Search* last = nullptr;
        // The lengthened terms that may find a word one edit away that their shorter form did not.
        QList<qsizetype> editedTerms;
    };

    bool inView(qint32 index, const View& view) const;
    std::vector<qint32> viewed(const View& view) const;
    Narrowing narrowingTo(const ThreadSearch::Query& query, const View& view,
                          const ThreadSearch::NearWords& nearWords) const;
    Search search(ThreadSearch::Query query, const View& view);

    // Shared with the rows listed from it.
    std::shared_ptr<const ThreadList> m_threads;
    QList<WorkTag> m_tags;
    Calendar m_calendar;
    ListingPeriod m_period;
    ThreadSearchCache& m_cache;
    std::vector<const WorkThread*> m_threadAt;
    std::vector<quint8> m_states; // per thread: resolved, snoozed
    ThreadListCounts m_counts;
    std::vector<ThreadSection> m_sections;
    std::vector<qint32> m_ranks;  // per thread: its place in display order without a query
    std::vector<qint32> m_byRank; // the threads in display order without a query
    std::vector<const ThreadSearchCache::Entry*> m_entries; // prepared for the first search
    std::optional<Search> m_last;
};

} // namespace vorla

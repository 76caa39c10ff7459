#include "Features/Threads/ListedThreads.h"

#include <algorithm>

namespace vorla {

namespace {

// Enough rows for the first screenful of the tallest list, and for a few steps down it.
constexpr qsizetype firstOrdered = 64;

bool placedBefore(const ListedThreads::Candidate& first, const ListedThreads::Candidate& second) {
    return first.score != second.score ? first.score > second.score : first.rank < second.rank;
}

} // namespace

ListedThread::ListedThread(const WorkThread& thread, qint64 score)
    : m_thread(std::make_shared<const WorkThread>(thread))
    , m_section(thread.section())
    , m_score(score) {}

ListedThread::ListedThread(std::shared_ptr<const ThreadList> threads, const WorkThread& thread,
                           ThreadSection section, qint64 score)
    : m_thread(std::move(threads), &thread)
    , m_section(section)
    , m_score(score) {}

ListedThreads::ListedThreads(std::shared_ptr<const ThreadList> threads, std::vector<Candidate> candidates,
                             bool ranked)
    : m_rows(std::make_shared<Rows>(std::move(threads), std::move(candidates), 0)) {
    m_rows->ordered = ranked ? std::ssize(m_rows->candidates) : 0;
    orderThrough(firstOrdered - 1);
}

void ListedThreads::orderThrough(qsizetype index) const {
    Rows& rows = *m_rows;
    if (index < rows.ordered) {
        return;
    }
    // Paging on orders twice as many rows as before, so reading every row costs a few sorts, not one each.
    const qsizetype count = std::ssize(rows.candidates);
    const qsizetype ordered = std::min(count, std::max({index + 1, 2 * rows.ordered, firstOrdered}));
    const auto from = rows.candidates.begin() + rows.ordered;
    std::partial_sort(from, rows.candidates.begin() + ordered, rows.candidates.end(), placedBefore);
    rows.ordered = ordered;
}

ListedThread ListedThreads::at(qsizetype index) const {
    Q_ASSERT(index >= 0 && index < size());
    orderThrough(index);
    const Candidate& candidate = m_rows->candidates[index];
    return {m_rows->threads, *candidate.thread, candidate.section, candidate.score};
}

std::optional<qsizetype> ListedThreads::indexOf(const QUuid& id) const {
    if (isEmpty()) {
        return std::nullopt;
    }
    const std::vector<Candidate>& candidates = m_rows->candidates;
    const auto found = std::ranges::find_if(
        candidates, [&id](const Candidate& candidate) { return candidate.thread->id == id; });
    if (found == candidates.end()) {
        return std::nullopt;
    }
    const qsizetype position = std::distance(candidates.begin(), found);
    if (position < m_rows->ordered) {
        return position;
    }
    // Among the rows not yet in order, its row is after every row that is, and after those placed before it.
    return m_rows->ordered +
           std::count_if(candidates.begin() + m_rows->ordered, candidates.end(),
                         [&found](const Candidate& other) { return placedBefore(other, *found); });
}

QList<ListedThread> ListedThreads::first(qsizetype count) const {
    QList<ListedThread> rows;
    rows.reserve(std::min(count, size()));
    for (qsizetype index = 0; index < std::min(count, size()); ++index) {
        rows.append(at(index));
    }
    return rows;
}

QList<ListedThread> ListedThreads::toList() const {
    return first(size());
}

} // namespace vorla

#pragma once

#include "Features/Threads/ThreadList.h"
#include "Features/Threads/ThreadModels.h"

#include <QList>
#include <QUuid>
#include <iterator>
#include <memory>
#include <optional>
#include <vector>

namespace vorla {

// One row of the list: the thread and the score that placed it. What the row shows under the title is left
// to matchDetails(), which a list calls for the rows it paints, so a query that lists thousands of threads
// never builds thousands of excerpts. A row points into the list it was listed from and keeps that list
// alive, so listing a hundred thousand threads copies none of them.
class ListedThread {
public:
    // A row of its own thread.
    ListedThread(const WorkThread& thread, qint64 score = 0);
    // A row of a thread that `threads` holds, in the section the listing found it in.
    ListedThread(std::shared_ptr<const ThreadList> threads, const WorkThread& thread, ThreadSection section,
                 qint64 score);

    const WorkThread& thread() const { return *m_thread; }
    QUuid id() const { return m_thread->id; }
    ThreadSection section() const { return m_section; }
    qint64 score() const { return m_score; }

private:
    std::shared_ptr<const WorkThread> m_thread;
    ThreadSection m_section;
    qint64 m_score = 0; // 0 without a query text
};

// The rows of one query in display order: the higher score first, then the thread's place in the list
// without a query. The rows are put in order only as far as they are read, so a query that lists a hundred
// thousand threads sorts the screenful the user sees, and the rest only when the user pages that far. Copies
// share the rows and the order worked out so far.
class ListedThreads {
public:
    // A listed thread before it is placed: its score and its place without a query decide its row.
    struct Candidate {
        qint64 score = 0;
        qint32 rank = 0;
        ThreadSection section = ThreadSection::yourTurn;
        const WorkThread* thread = nullptr;
    };

    class Iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = ListedThread;
        using difference_type = qsizetype;

        Iterator(const ListedThreads& rows, qsizetype index)
            : m_rows(&rows)
            , m_index(index) {}
        ListedThread operator*() const { return m_rows->at(m_index); }
        Iterator& operator++() {
            ++m_index;
            return *this;
        }
        friend bool operator==(const Iterator&, const Iterator&) = default;

    private:
        const ListedThreads* m_rows;
        qsizetype m_index;
    };

    ListedThreads() = default;
    // The candidates of threads that `threads` holds, in any order; `ranked` when they already stand in
    // display order.
    ListedThreads(std::shared_ptr<const ThreadList> threads, std::vector<Candidate> candidates, bool ranked);

    qsizetype size() const { return m_rows ? std::ssize(m_rows->candidates) : 0; }
    bool isEmpty() const { return size() == 0; }
    ListedThread at(qsizetype index) const;
    ListedThread first() const { return at(0); }
    ListedThread last() const { return at(size() - 1); }
    // The first `count` rows, or every row when there are fewer; only these are put in order.
    QList<ListedThread> first(qsizetype count) const;
    // The row of the thread, if it is listed.
    std::optional<qsizetype> indexOf(const QUuid& id) const;
    // Every row, all put in order.
    QList<ListedThread> toList() const;

    Iterator begin() const { return {*this, 0}; }
    Iterator end() const { return {*this, size()}; }

private:
    struct Rows {
        std::shared_ptr<const ThreadList> threads;
        std::vector<Candidate> candidates;
        qsizetype ordered = 0; // the leading candidates already in their rows
    };

    void orderThrough(qsizetype index) const;

    std::shared_ptr<Rows> m_rows;
};

} // namespace vorla

#pragma once

#include "Features/Threads/ThreadModels.h"

#include <QList>
#include <initializer_list>
#include <iterator>

namespace vorla {

// The store's list of threads: a value with the read interface of QList<WorkThread>, kept in implicitly
// shared chunks. A copy costs one pointer per chunk, and changing one thread of a copy copies only the chunk
// that holds it, so the store's change pipeline, its 100 undo steps and the diff-save cost what changed,
// not what is stored. Two lists that share a chunk know its threads are equal without comparing them.
class ThreadList {
public:
    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = WorkThread;
        using difference_type = std::ptrdiff_t;
        using pointer = const WorkThread*;
        using reference = const WorkThread&;

        const_iterator() = default;
        reference operator*() const { return (*m_chunks)[m_chunk][m_offset]; }
        pointer operator->() const { return &**this; }
        const_iterator& operator++();
        const_iterator operator++(int) {
            const_iterator previous = *this;
            ++*this;
            return previous;
        }
        friend bool operator==(const const_iterator& first, const const_iterator& second) {
            return first.m_chunk == second.m_chunk && first.m_offset == second.m_offset;
        }

    private:
        friend class ThreadList;
        friend bool operator==(const ThreadList& first, const ThreadList& second);
        const_iterator(const QList<QList<WorkThread>>* chunks, qsizetype chunk, qsizetype offset)
            : m_chunks(chunks)
            , m_chunk(chunk)
            , m_offset(offset) {}

        const QList<QList<WorkThread>>* m_chunks = nullptr;
        qsizetype m_chunk = 0;
        qsizetype m_offset = 0;
    };
    using value_type = WorkThread;
    using iterator = const_iterator;

    ThreadList() = default;
    ThreadList(std::initializer_list<WorkThread> threads);
    explicit ThreadList(const QList<WorkThread>& threads);

    qsizetype size() const { return m_size; }
    qsizetype count() const { return m_size; }
    bool isEmpty() const { return m_size == 0; }
    bool empty() const { return m_size == 0; }

    const WorkThread& at(qsizetype index) const;
    const WorkThread& operator[](qsizetype index) const { return at(index); }
    const WorkThread& first() const { return at(0); }
    const WorkThread& last() const { return at(m_size - 1); }
    const_iterator begin() const { return const_iterator(&m_chunks, 0, 0); }
    const_iterator end() const { return const_iterator(&m_chunks, m_chunks.size(), 0); }
    const_iterator cbegin() const { return begin(); }
    const_iterator cend() const { return end(); }

    // The index of the first thread with this id; -1 when there is none.
    qsizetype indexOf(const QUuid& id) const;
    const WorkThread* find(const QUuid& id) const;
    bool contains(const QUuid& id) const { return find(id) != nullptr; }

    // Detaches only the chunk that holds the thread.
    WorkThread& mutableAt(qsizetype index);
    void replace(qsizetype index, const WorkThread& thread) { mutableAt(index) = thread; }
    void append(const WorkThread& thread);
    void removeAt(qsizetype index);

    QList<WorkThread> toList() const;

    // True when both lists hold the very same stored element at these indices, which makes the two threads
    // equal without a field-by-field comparison.
    bool sharesElement(qsizetype index, const ThreadList& other, qsizetype otherIndex) const;
    // The first index from `from` on whose thread is not the very stored element at the same index of
    // `other`, or size() when there is none. Chunks the two lists share are passed over whole, so a walk
    // over two versions of a list costs what differs between them.
    qsizetype nextUnshared(qsizetype from, const ThreadList& other) const;

    friend bool operator==(const ThreadList& first, const ThreadList& second);

private:
    struct Position {
        qsizetype chunk;
        qsizetype offset;
    };
    Position positionOf(qsizetype index) const;
    void rebuildOffsets();

    QList<QList<WorkThread>> m_chunks;
    // m_offsets[k] is the index of the first thread of chunk k.
    QList<qsizetype> m_offsets;
    qsizetype m_size = 0;
};

} // namespace vorla

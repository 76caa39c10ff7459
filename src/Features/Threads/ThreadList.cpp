/*
 * Keeps threads in order across chunks of at most 64 and turns a flat index into a chunk and an
 * offset by searching the chunks' start indices. Appending fills the last chunk before opening
 * another, while removal shrinks a chunk without refilling it, so chunk sizes can differ. No chunk
 * stays empty after a change, and the iterator and the offset search both depend on that. The
 * comparisons use storage addresses to pass over what two lists share.
 */
#include "Features/Threads/ThreadList.h"

#include <algorithm>

namespace vorla {

namespace {

// Small enough that copying one chunk is cheap, large enough that a copy of the list is a short array.
constexpr qsizetype chunkCapacity = 64;

} // namespace

ThreadList::const_iterator& ThreadList::const_iterator::operator++() {
    // Stepping past a chunk's last thread lands on offset 0 of the next chunk, which after the
    // last chunk is exactly end().
    if (++m_offset == (*m_chunks)[m_chunk].size()) {
        ++m_chunk;
        m_offset = 0;
    }
    return *this;
}

ThreadList::ThreadList(std::initializer_list<WorkThread> threads) {
    for (const WorkThread& thread : threads) {
        append(thread);
    }
}

ThreadList::ThreadList(const QList<WorkThread>& threads) {
    for (const WorkThread& thread : threads) {
        append(thread);
    }
}

ThreadList::Position ThreadList::positionOf(qsizetype index) const {
    Q_ASSERT(index >= 0 && index < m_size);
    // The first start beyond index belongs to the chunk after the wanted one. With starts 0, 64,
    // 128 and index 70 it is 128, so the chunk is 1 and the offset 6.
    const auto next = std::upper_bound(m_offsets.cbegin(), m_offsets.cend(), index);
    const qsizetype chunk = std::distance(m_offsets.cbegin(), next) - 1;
    return {chunk, index - m_offsets[chunk]};
}

const WorkThread& ThreadList::at(qsizetype index) const {
    const Position position = positionOf(index);
    return m_chunks[position.chunk][position.offset];
}

qsizetype ThreadList::indexOf(const QUuid& id) const {
    // Chunk by chunk over plain arrays: every change looks its thread up this way.
    for (qsizetype chunk = 0; chunk < m_chunks.size(); ++chunk) {
        const QList<WorkThread>& threads = m_chunks[chunk];
        const auto found = std::find_if(threads.cbegin(), threads.cend(),
                                        [&](const WorkThread& thread) { return thread.id == id; });
        if (found != threads.cend()) {
            return m_offsets[chunk] + std::distance(threads.cbegin(), found);
        }
    }
    return -1;
}

const WorkThread* ThreadList::find(const QUuid& id) const {
    const qsizetype index = indexOf(id);
    return index < 0 ? nullptr : &at(index);
}

WorkThread& ThreadList::mutableAt(qsizetype index) {
    const Position position = positionOf(index);
    // Non-const access detaches the outer list, then this one chunk. Write through the reference
    // before copying the list, or the copy may see the change too.
    return m_chunks[position.chunk][position.offset];
}

void ThreadList::append(const WorkThread& thread) {
    if (m_chunks.isEmpty() || m_chunks.last().size() >= chunkCapacity) {
        // The new chunk starts at the current size, so this must run before m_size grows.
        m_offsets.append(m_size);
        m_chunks.append(QList<WorkThread>());
        m_chunks.last().reserve(chunkCapacity);
    }
    m_chunks.last().append(thread);
    ++m_size;
}

void ThreadList::removeAt(qsizetype index) {
    const Position position = positionOf(index);
    m_chunks[position.chunk].removeAt(position.offset);
    // An empty chunk would share its start index with the next one and make the iterator read past
    // its end.
    if (m_chunks[position.chunk].isEmpty()) {
        m_chunks.removeAt(position.chunk);
    }
    --m_size;
    // Later chunks now start one lower: removing index 10 from 130 threads leaves starts 0, 63,
    // 127.
    rebuildOffsets();
}

void ThreadList::rebuildOffsets() {
    m_offsets.resize(m_chunks.size());
    qsizetype offset = 0;
    for (qsizetype chunk = 0; chunk < m_chunks.size(); ++chunk) {
        m_offsets[chunk] = offset;
        offset += m_chunks[chunk].size();
    }
}

QList<WorkThread> ThreadList::toList() const {
    QList<WorkThread> threads;
    threads.reserve(m_size);
    for (const WorkThread& thread : *this) {
        threads.append(thread);
    }
    return threads;
}

bool ThreadList::sharesElement(qsizetype index, const ThreadList& other, qsizetype otherIndex) const {
    if (index < 0 || index >= m_size || otherIndex < 0 || otherIndex >= other.m_size) {
        return false;
    }
    return &at(index) == &other.at(otherIndex);
}

qsizetype ThreadList::nextUnshared(qsizetype from, const ThreadList& other) const {
    // A negative start counts as 0.
    qsizetype index = std::max<qsizetype>(from, 0);
    while (index < m_size && index < other.m_size) {
        const Position mine = positionOf(index);
        const Position theirs = other.positionOf(index);
        const QList<WorkThread>& chunk = m_chunks[mine.chunk];
        const QList<WorkThread>& otherChunk = other.m_chunks[theirs.chunk];
        if (chunk.constData() + mine.offset != otherChunk.constData() + theirs.offset) {
            return index;
        }
        // Both chunks are arrays over the same storage from here on, up to the end of the shorter rest.
        index += std::min(chunk.size() - mine.offset, otherChunk.size() - theirs.offset);
    }
    // If other ends first, its size is returned as the first index without a counterpart; a start
    // beyond this list gives size().
    return std::min(index, m_size);
}

bool operator==(const ThreadList& first, const ThreadList& second) {
    if (first.m_size != second.m_size) {
        return false;
    }
    auto left = first.begin();
    auto right = second.begin();
    while (left != first.end()) {
        const QList<WorkThread>& leftChunk = first.m_chunks[left.m_chunk];
        const QList<WorkThread>& rightChunk = second.m_chunks[right.m_chunk];
        // Equal lists may be cut into chunks differently after removals, so whole chunks are
        // skipped only when both sides stand at a chunk's start.
        const bool atChunkStarts = left.m_offset == 0 && right.m_offset == 0;
        if (atChunkStarts && leftChunk.constData() == rightChunk.constData() &&
            leftChunk.size() == rightChunk.size()) {
            // A shared chunk: skip all of its threads at once.
            left = ThreadList::const_iterator(&first.m_chunks, left.m_chunk + 1, 0);
            right = ThreadList::const_iterator(&second.m_chunks, right.m_chunk + 1, 0);
            continue;
        }
        // The same address settles equality before any fields are compared.
        if (&*left != &*right && !(*left == *right)) {
            return false;
        }
        ++left;
        ++right;
    }
    return true;
}

} // namespace vorla

/*
 * Rules out threads that cannot match a query before their texts are searched. Adding a thread
 * reduces it to keys: a small Bloom filter of the three-unit sequences in its scored text, and the
 * ids of its longer words in a dictionary that all threads share and that counts its users. A
 * lookup breaks a query into the same sequences, compares its terms once with the dictionary, and
 * then tests each thread's keys with bit and id checks alone. A filter can report a sequence the
 * text lacks but never miss one it has, so a positive answer only means that a search is
 * worthwhile. Build a lookup after the threads are added, and drop it when the dictionary changes,
 * because it is indexed by word id.
 */
#include "Features/Threads/ThreadSearchIndex.h"

#include <algorithm>
#include <bit>

namespace vorla {

namespace {

// Filter size per distinct sequence before rounding up to a power of two, so a larger filter has 8
// to just under 16 bits for each.
constexpr qsizetype bitsPerSequence = 8;

// A sequence that had a space in it before the spaces were left out.
constexpr quint64 crossingSpace = quint64(1) << 48;

// Calls visit(sequence) for the three UTF-16 units at each position of the text with its spaces left out,
// marked when they cross a space.
template <typename Visit> void forEachSequence(QStringView text, Visit visit) {
    // The last three units, the oldest in the highest 16 bits. They fill 48 bits, which leaves bit
    // 48 free for the crossing mark.
    quint64 window = 0;
    int units = 0;
    bool spaceBefore = false;
    unsigned spaces = 0; // bit 0: a space before the last unit, bit 1: before the one ahead of it
    for (const QChar unit : text) {
        if (unit == u' ') {
            spaceBefore = true;
            continue;
        }
        window = ((window << 16) | unit.unicode()) & 0xFFFF'FFFF'FFFF;
        // The mask drops a space that stood before the oldest of the three units, as it lies
        // outside the sequence: "ab c" gives a marked "abc", " abc" a plain one.
        spaces = ((spaces << 1) | (spaceBefore ? 1 : 0)) & 3;
        spaceBefore = false;
        if (++units >= 3) {
            visit(spaces != 0 ? window | crossingSpace : window);
        }
    }
}

// Distinct; those crossing a space also plain.
std::vector<quint64> sequencesOf(QStringView text) {
    // Keeping the plain form too lets a term without spaces be found in text that has one: "abcd"
    // needs "abc" and "bcd", and "ab cd" supplies both.
    std::vector<quint64> sequences;
    forEachSequence(text, [&](quint64 sequence) {
        sequences.push_back(sequence & ~crossingSpace);
        if ((sequence & crossingSpace) != 0) {
            sequences.push_back(sequence);
        }
    });
    std::ranges::sort(sequences);
    const auto [last, end] = std::ranges::unique(sequences);
    sequences.erase(last, end);
    return sequences;
}

// The two bits a sequence sets in a filter of 2^(64 - shift) bits.
std::pair<quint64, quint64> bitsOf(quint64 sequence, int shift) {
    // The shift keeps the high bits of each product, so a bit number always fits the filter: a
    // shift of 58 gives 0 to 63.
    return {(sequence * 0x9E37'79B9'7F4A'7C15) >> shift, (sequence * 0xC2B2'AE3D'27D4'EB4F) >> shift};
}

// False is certain, true only probable, since other sequences may have set both bits.
bool holds(const ThreadSearchIndex::Keys& keys, quint64 sequence) {
    auto isSet = [&](quint64 bit) { return (keys.sequenceBits[bit / 64] >> (bit % 64) & 1) != 0; };
    const auto [first, second] = bitsOf(sequence, keys.sequenceShift);
    return isSet(first) && isSet(second);
}

// True for an empty list, so a text of fewer than three units besides spaces rules out no thread.
bool holdsAll(const ThreadSearchIndex::Keys& keys, const std::vector<quint64>& sequences) {
    return std::ranges::all_of(sequences, [&](quint64 sequence) { return holds(keys, sequence); });
}

} // namespace

ThreadSearchIndex::Keys ThreadSearchIndex::add(const ThreadSearch::PreparedThread& prepared) {
    Keys keys;
    // Fields after the scored ones serve highlights only, so their text must not let a thread
    // through.
    const qsizetype scoredEnd =
        prepared.scoredFieldCount > 0 ? prepared.fields[prepared.scoredFieldCount - 1].foldedEnd : 0;
    const QStringView scoredText = QStringView(prepared.folded).first(scoredEnd);

    const std::vector<quint64> sequences = sequencesOf(scoredText);
    // For example, 100 sequences ask for 800 bits and get 1024, which makes the shift 54 and the
    // filter 16 integers long. The minimum of 64 gives even an empty text one integer to test.
    const qsizetype bitCount =
        std::bit_ceil(static_cast<quint64>(std::max<qsizetype>(64, bitsPerSequence * std::ssize(sequences))));
    keys.sequenceShift = 64 - std::countr_zero(static_cast<quint64>(bitCount));
    keys.sequenceBits.assign(bitCount / 64, 0);
    for (const quint64 sequence : sequences) {
        const auto [first, second] = bitsOf(sequence, keys.sequenceShift);
        keys.sequenceBits[first / 64] |= quint64(1) << (first % 64);
        keys.sequenceBits[second / 64] |= quint64(1) << (second % 64);
    }

    for (qsizetype index = 0; index < prepared.scoredFieldCount; ++index) {
        const ThreadSearch::PreparedThread::Field& field = prepared.fields[index];
        for (qint32 wordIndex = field.wordBegin; wordIndex < field.wordEnd; ++wordIndex) {
            const ThreadSearch::PreparedThread::Word& word = prepared.words[wordIndex];
            if (word.count < ThreadSearch::shortestEditedWord) {
                continue;
            }
            const QString text =
                prepared.folded.sliced(field.foldedBegin + word.foldedStart, word.foldedLength);
            // A word already in the dictionary keeps its id, whichever thread brought it; a new
            // one takes a freed slot first, so the table does not grow while slots are free.
            qint32 id = m_ids.value(text, -1);
            if (id < 0) {
                if (m_freeIds.empty()) {
                    id = static_cast<qint32>(m_words.size());
                    m_words.emplace_back();
                } else {
                    id = m_freeIds.back();
                    m_freeIds.pop_back();
                }
                // Uses start at zero because they are counted below, once the thread's ids are
                // distinct.
                m_words[id] = {text, word.count, 0};
                m_ids.insert(text, id);
            }
            keys.editableWords.push_back(id);
        }
    }
    // A word repeated within the thread must count as one use, because remove() takes back just
    // one per id.
    std::ranges::sort(keys.editableWords);
    const auto [last, end] = std::ranges::unique(keys.editableWords);
    keys.editableWords.erase(last, end);
    keys.editableWords.shrink_to_fit();
    for (const qint32 id : keys.editableWords) {
        ++m_words[id].uses;
    }
    return keys;
}

// Takes back what add() counted, so each set of keys must be passed here at most once.
void ThreadSearchIndex::remove(const Keys& keys) {
    for (const qint32 id : keys.editableWords) {
        Word& word = m_words[id];
        if (--word.uses == 0) {
            m_ids.remove(word.text);
            // The slot stays in place, emptied, because the ids held by other keys are positions
            // in this table.
            word = {};
            m_freeIds.push_back(id);
        }
    }
}

// Keys handed out earlier hold ids that no longer exist, so they must be discarded, not passed to
// remove().
void ThreadSearchIndex::clear() {
    m_ids.clear();
    m_words.clear();
    m_freeIds.clear();
}

// An estimate: container overhead and spare vector capacity are left out.
qsizetype ThreadSearchIndex::dictionaryBytes() const {
    qsizetype bytes = std::ssize(m_words) * qsizetype(sizeof(Word)) +
                      std::ssize(m_freeIds) * qsizetype(sizeof(qint32)) +
                      m_ids.capacity() * qsizetype(sizeof(QString) + sizeof(qint32));
    for (const Word& word : m_words) {
        // Shared with the key in m_ids.
        bytes += word.text.size() * qsizetype(sizeof(QChar));
    }
    return bytes;
}

qsizetype ThreadSearchIndex::keysBytes(const Keys& keys) {
    return qsizetype(sizeof(Keys)) + std::ssize(keys.sequenceBits) * qsizetype(sizeof(quint64)) +
           std::ssize(keys.editableWords) * qsizetype(sizeof(qint32));
}

ThreadSearchIndex::Lookup::Lookup(const ThreadSearchIndex& index, const ThreadSearch::Query& query)
    : m_phrase(sequencesOf(query.foldedText)) {
    for (const ThreadSearch::Term& queryTerm : query.terms) {
        Term& term = m_terms.emplace_back();
        // A term of one or two units yields no sequences, so its text test passes for every
        // thread.
        forEachSequence(queryTerm.text, [&](quint64 sequence) {
            term.sequences.push_back(sequence & ~crossingSpace);
            term.crossingSequences.push_back(sequence | crossingSpace);
        });
        // An occurrence that skips a space in the text has the space between two of its units, so one of its
        // sequences crossed it. A term of one unit or with a space of its own never skips one.
        term.spacedPossible = queryTerm.text.size() > 1 && !queryTerm.text.contains(u' ');
        if (queryTerm.count < ThreadSearch::shortestEditedWord) {
            continue;
        }
        std::vector<bool> nearWords(index.m_words.size());
        bool anyNearWord = false;
        for (std::size_t id = 0; id < index.m_words.size(); ++id) {
            const Word& word = index.m_words[id];
            // The cheap tests come first: freed slots have no uses, and one edit changes the
            // length by at most one character.
            nearWords[id] = word.uses > 0 && std::abs(word.count - queryTerm.count) <= 1 &&
                            ThreadSearch::isOneEditApart(queryTerm.text, word.text);
            anyNearWord = anyNearWord || nearWords[id];
        }
        // Left empty when no word is near, which spares hasNearWord() the walk through each
        // thread's ids.
        if (anyNearWord) {
            term.nearWords = std::move(nearWords);
        }
    }
}

// None as soon as one term can be neither in the text nor near a word, since every term has to be
// found.
std::optional<ThreadSearch::Reach> ThreadSearchIndex::Lookup::reach(const Keys& keys) const {
    ThreadSearch::Reach reach;
    for (const Term& term : m_terms) {
        const bool text = holdsAll(keys, term.sequences);
        // Two-unit terms have no sequence that could prove a crossing, so a skipped space is
        // assumed possible.
        const bool spaced = text && term.spacedPossible &&
                            (term.crossingSequences.empty() ||
                             std::ranges::any_of(term.crossingSequences,
                                                 [&](quint64 sequence) { return holds(keys, sequence); }));
        const bool nearWord = hasNearWord(keys, std::distance(m_terms.data(), &term));
        if (!text && !nearWord) {
            return std::nullopt;
        }
        reach.terms.append({text, spaced, nearWord});
    }
    // The phrase keeps its marked sequences, so "ab cd" also requires a text with a space inside
    // "abc" and "bcd".
    reach.phrase = holdsAll(keys, m_phrase);
    return reach;
}

bool ThreadSearchIndex::Lookup::hasNearWord(const Keys& keys, qsizetype term) const {
    const std::vector<bool>& nearWords = m_terms[term].nearWords;
    return !nearWords.empty() &&
           std::ranges::any_of(keys.editableWords, [&](qint32 id) { return nearWords[id]; });
}

} // namespace vorla

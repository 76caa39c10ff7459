#pragma once

#include "Features/Threads/ThreadSearch.h"

#include <QHash>
#include <QString>
#include <optional>
#include <vector>

namespace vorla {

// Tells, without reading a thread's texts, which search rules cannot find a query's terms in it, so most
// threads are turned away after a few bit tests and the rest skip the scans that would find nothing.
// Each thread is summed up in Keys: a Bloom filter of the 3-unit sequences of its folded texts with their
// spaces left out (every plain or space-skipping occurrence of a term brings all of the term's sequences with
// it), and the words long enough for the one-edit rule, as ids in a dictionary shared by all threads. The
// one-edit test then runs once per distinct word and query rather than once per occurrence.
class ThreadSearchIndex {
public:
    struct Keys {
        std::vector<quint64> sequenceBits; // a power of two of bits
        int sequenceShift = 64;            // 64 minus the log2 of the bit count
        std::vector<qint32> editableWords; // dictionary ids, distinct
    };

    // The dictionary keeps the words of `prepared` until the keys are removed.
    Keys add(const ThreadSearch::PreparedThread& prepared);
    void remove(const Keys& keys);
    void clear();

    qsizetype wordCount() const { return m_ids.size(); }
    // Roughly, the memory the dictionary and one thread's keys take.
    qsizetype dictionaryBytes() const;
    static qsizetype keysBytes(const Keys& keys);

    // One query, looked up against any number of threads' keys of an index that stays unchanged meanwhile.
    class Lookup {
    public:
        Lookup(const ThreadSearchIndex& index, const ThreadSearch::Query& query);

        // What the thread's keys rule out, or none when they rule out every rule for some term.
        std::optional<ThreadSearch::Reach> reach(const Keys& keys) const;
        // Whether the thread's keys hold a word one edit from the query's term at this index.
        bool hasNearWord(const Keys& keys, qsizetype term) const;

    private:
        struct Term {
            std::vector<quint64> sequences; // empty when the term is too short to rule out
            std::vector<quint64> crossingSequences;
            bool spacedPossible = true;
            std::vector<bool> nearWords; // by dictionary id; empty when no word is one edit from the term
        };
        std::vector<Term> m_terms;
        std::vector<quint64> m_phrase;
    };

private:
    struct Word {
        QString text;
        qint32 count = 0; // characters
        qint32 uses = 0;  // keys holding the word
    };

    QHash<QString, qint32> m_ids;
    std::vector<Word> m_words;
    std::vector<qint32> m_freeIds;
};

} // namespace vorla

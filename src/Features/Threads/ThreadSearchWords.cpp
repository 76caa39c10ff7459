/*
 * Gathers the distinct editable words of prepared threads with their character counts, then tests
 * each against a query's terms, however often the threads repeat it.
 */
#include "Features/Threads/ThreadSearchWords.h"

#include "Features/Threads/TextCharacters.h"

#include <cstdlib>

namespace vorla {

void ThreadSearchWords::add(const ThreadSearch::PreparedThread& prepared) {
    ThreadSearch::forEachEditableWord(prepared, [this](QByteArrayView word, qsizetype count) {
        // Looked up in place: most words are known already.
        const QByteArray key = QByteArray::fromRawData(word.data(), word.size());
        if (!m_counts.contains(key)) {
            // The look-up key only borrows the bytes of `prepared`, so the stored key is a copy
            // that can outlive them.
            m_counts.insert(word.toByteArray(), static_cast<qint32>(count));
        }
    });
}

void ThreadSearchWords::add(const ThreadSearchWords& other) {
    if (m_counts.isEmpty()) {
        m_counts = other.m_counts;
        return;
    }
    for (auto word = other.m_counts.cbegin(); word != other.m_counts.cend(); ++word) {
        m_counts.insert(word.key(), word.value());
    }
}

ThreadSearch::NearWords ThreadSearchWords::nearWords(const ThreadSearch::Query& query) const {
    ThreadSearch::NearWords near;
    for (const ThreadSearch::Term& term : query.terms) {
        // Added before the length check, so a term too short for edits keeps an empty set and set
        // i belongs to term i.
        QSet<QByteArray>& words = near.emplace_back();
        if (term.count < ThreadSearch::shortestEditedWord) {
            continue;
        }
        for (auto word = m_counts.cbegin(); word != m_counts.cend(); ++word) {
            // Comparing counts first spares decoding: a term of 6 characters decodes only words of
            // 5 to 7.
            if (std::abs(word.value() - term.count) <= 1 &&
                searchtext::isOneEditFrom(term.text, term.count, QString::fromUtf8(word.key()),
                                          word.value())) {
                words.insert(word.key());
            }
        }
    }
    return near;
}

} // namespace vorla

#pragma once

#include "Features/Threads/ThreadSearch.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <string_view>

// Where a folded term occurs in the fields of a prepared thread. Texts and needles are UTF-8, so a byte-wise
// match always starts and ends on whole code points.
namespace vorla::searchtext {

inline std::string_view bytesOf(const QByteArray& bytes) {
    return {bytes.constData(), static_cast<std::size_t>(bytes.size())};
}

// The first occurrence of a non-empty needle from `from` on; -1 for none. The C library's search makes no
// call per candidate, which matters for the short, common terms of the first keystrokes.
inline qsizetype indexIn(std::string_view text, std::string_view needle, qsizetype from) {
    if (from > std::ssize(text)) {
        return -1;
    }
    const void* found =
        memmem(text.data() + from, text.size() - std::size_t(from), needle.data(), needle.size());
    return found ? static_cast<const char*>(found) - text.data() : -1;
}

// The folded texts of the thread's scored fields, one after another.
inline std::string_view scoredText(const ThreadSearch::PreparedThread& prepared) {
    const qsizetype end =
        prepared.scoredFieldCount > 0 ? prepared.fields[prepared.scoredFieldCount - 1].foldedEnd : 0;
    return bytesOf(prepared.folded).substr(0, static_cast<std::size_t>(end));
}

// Whether any of the needles occurs in the thread's scored texts.
inline bool holdsAnyOf(const ThreadSearch::PreparedThread& prepared, const QSet<QByteArray>& needles) {
    const std::string_view text = scoredText(prepared);
    return std::ranges::any_of(
        needles, [&](const QByteArray& needle) { return indexIn(text, bytesOf(needle), 0) >= 0; });
}

// Where a term first occurs in one field, relative to the field's folded text; -1 for none.
struct Occurrence {
    qint32 plain = -1;
    qint32 spacedStart = -1; // with the field's spaces left out, searched only where there is no plain one
    qint32 spacedEnd = -1;
};

// The first occurrences of a non-empty needle in each of the fields [begin, end), also with their spaces
// left out where a field holds no plain one.
void findOccurrences(const ThreadSearch::PreparedThread& prepared, qsizetype begin, qsizetype end,
                     std::string_view needle, std::span<Occurrence> found);

// The two halves of findOccurrences(), for a caller that wants the spaced occurrences only where a plain one
// would not settle what it needs: the plain first occurrences, then the spaced ones of every field.
void findPlainOccurrences(const ThreadSearch::PreparedThread& prepared, qsizetype begin, qsizetype end,
                          std::string_view needle, std::span<Occurrence> found);
void findSpacedOccurrences(const ThreadSearch::PreparedThread& prepared, qsizetype begin, qsizetype end,
                           std::string_view needle, std::span<Occurrence> found);

} // namespace vorla::searchtext

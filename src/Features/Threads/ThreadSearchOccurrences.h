#pragma once

#include "Features/Threads/ThreadSearch.h"

#include <QString>
#include <algorithm>
#include <span>

// Where a folded term occurs in the fields of a prepared thread.
namespace vorla::searchtext {

// The first occurrence of a non-empty needle from `from` on. Unlike QStringView::indexOf this makes no call
// per candidate: a thread's texts are scanned on every keystroke, and the first unit of a short term is
// common.
inline qsizetype indexIn(QStringView text, QStringView needle, qsizetype from) {
    const QStringView rest = needle.sliced(1);
    for (qsizetype at = from, last = text.size() - needle.size(); at <= last; ++at) {
        if (text[at] == needle.front() && std::ranges::equal(rest, text.sliced(at + 1, rest.size()))) {
            return at;
        }
    }
    return -1;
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
                     QStringView needle, bool spacedPossible, std::span<Occurrence> found);

// The two halves of findOccurrences(), for a caller that wants the spaced occurrences only where a plain one
// would not settle what it needs: the plain first occurrences, then the spaced ones of every field.
void findPlainOccurrences(const ThreadSearch::PreparedThread& prepared, qsizetype begin, qsizetype end,
                          QStringView needle, std::span<Occurrence> found);
void findSpacedOccurrences(const ThreadSearch::PreparedThread& prepared, qsizetype begin, qsizetype end,
                           QStringView needle, std::span<Occurrence> found);

} // namespace vorla::searchtext

#pragma once

#include "Features/Threads/ThreadSearch.h"

#include <QByteArray>
#include <QString>
#include <algorithm>
#include <vector>

// Case and diacritic folding that can tell, for each folded unit, which units of the text it came from.
namespace vorla::searchtext {

// Without an early exit, so that the compiler can take many units a step: most texts are ASCII throughout.
inline bool isAscii(QStringView text) {
    char16_t units = 0;
    for (const QChar unit : text) {
        units |= unit.unicode();
    }
    return units < 0x80;
}

inline QChar lowerAscii(QChar unit) {
    return unit >= u'A' && unit <= u'Z' ? QChar(unit.unicode() + (u'a' - u'A')) : unit;
}

// Folds segment by segment, so each folded unit can name the units of the text it came from (`offset` is the
// piece's position in that text); `origins` may be null when nobody asks.
void appendFolded(QStringView piece, qsizetype offset, QString& out,
                  std::vector<ThreadSearch::PreparedThread::Origin>* origins);

// Appends the text as UTF-8, a lone surrogate as U+FFFD. `unitOffsets`, when given, receives for each unit
// the offset in `out` of the bytes of its code point, and the offset of the end.
void appendUtf8(QStringView text, QByteArray& out, std::vector<qint32>* unitOffsets = nullptr);

inline QByteArray utf8(QStringView text) {
    QByteArray bytes;
    appendUtf8(text, bytes);
    return bytes;
}

} // namespace vorla::searchtext

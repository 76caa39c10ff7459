#pragma once

#include "Foundation/Unicode.h"

#include <QList>
#include <QString>
#include <algorithm>
#include <string_view>
#include <unicode/uchar.h>

// How the search divides a text: into code points, characters (grapheme clusters) and runs of word
// characters, and whether two words are one edit apart. Small helpers stay inline: they run for every unit of
// the texts.
namespace vorla::searchtext {

inline char32_t codePointAt(QStringView text, qsizetype index, qsizetype& length) {
    const QChar unit = text[index];
    if (unit.isHighSurrogate() && index + 1 < text.size() && text[index + 1].isLowSurrogate()) {
        length = 2;
        return QChar::surrogateToUcs4(unit, text[index + 1]);
    }
    length = 1;
    return unit.unicode();
}

// Of valid UTF-8, as the search's folded texts are.
inline char32_t codePointAt(std::string_view text, qsizetype index, qsizetype& length) {
    const auto lead = static_cast<unsigned char>(text[index]);
    if (lead < 0x80) {
        length = 1;
        return lead;
    }
    length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    char32_t codePoint = lead & (0x3F >> (length - 1));
    for (qsizetype byte = 1; byte < length; ++byte) {
        codePoint = (codePoint << 6) | (static_cast<unsigned char>(text[index + byte]) & 0x3F);
    }
    return codePoint;
}

// The code point that ends just before `end`.
inline char32_t codePointBefore(std::string_view text, qsizetype end) {
    qsizetype start = end - 1;
    while (start > 0 && (static_cast<unsigned char>(text[start]) & 0xC0) == 0x80) {
        --start;
    }
    qsizetype length = 0;
    return codePointAt(text, start, length);
}

inline bool isWordCodePoint(char32_t codePoint) {
    if (codePoint < 0x80) {
        return (codePoint >= u'a' && codePoint <= u'z') || (codePoint >= u'A' && codePoint <= u'Z') ||
               (codePoint >= u'0' && codePoint <= u'9');
    }
    return (U_GET_GC_MASK(static_cast<UChar32>(codePoint)) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) != 0;
}

inline bool isAsciiWord(QStringView text) {
    return !text.isEmpty() && std::ranges::all_of(text, [](QChar unit) {
        return unit.unicode() < 0x80 && isWordCodePoint(unit.unicode());
    });
}

// Calls visit(start, end, isWord) for each maximal run of word characters (letters, marks, numbers) and each
// run between them, in order.
template <typename Visit> void forEachPiece(QStringView text, Visit visit) {
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype length = 0;
        const bool word = isWordCodePoint(codePointAt(text, start, length));
        qsizetype end = start + length;
        while (end < text.size() && isWordCodePoint(codePointAt(text, end, length)) == word) {
            end += length;
        }
        visit(start, end, word);
        start = end;
    }
}

// Below U+0300 no code unit extends a grapheme cluster, so apart from CR LF each unit is one character.
inline bool isOneUnitPerCharacter(QStringView text) {
    return std::ranges::all_of(text, [](QChar unit) { return unit.unicode() < 0x300 && unit != u'\r'; });
}

// Character boundaries from 0 to the text's size.
QList<qsizetype> characterBoundaries(QStringView text);

inline qsizetype characterCount(QStringView text) {
    return isOneUnitPerCharacter(text) ? text.size() : unicode::graphemeCount(text);
}

// On characters, both counts in characters and differing by at most one: one substitution, insertion,
// deletion or swap of neighbours.
bool isOneEditFrom(QStringView term, qsizetype termCount, QStringView word, qsizetype wordCount);

} // namespace vorla::searchtext

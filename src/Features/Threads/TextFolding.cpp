/*
 * Folds text for the search and encodes text as UTF-8, in both cases recording on request how
 * output and input positions correspond. Folding cuts a piece into normalisation segments,
 * lower-cases a lone ASCII unit directly and sends the other segments through ICU. Both functions
 * append to the caller's buffer and leave what it already holds.
 */
#include "Features/Threads/TextFolding.h"

#include "Features/Threads/TextCharacters.h"
#include "Foundation/IcuText.h"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>

namespace vorla::searchtext {

namespace {

// ICU owns the shared instance, so it is kept by reference and must not be deleted.
const icu::Normalizer2& nfc() {
    static const icu::Normalizer2& instance = [] -> const icu::Normalizer2& {
        UErrorCode status = U_ZERO_ERROR;
        return *icu::Normalizer2::getNFCInstance(status);
    }();
    return instance;
}

const icu::Normalizer2& nfd() {
    static const icu::Normalizer2& instance = [] -> const icu::Normalizer2& {
        UErrorCode status = U_ZERO_ERROR;
        return *icu::Normalizer2::getNFDInstance(status);
    }();
    return instance;
}

// One normalisation segment (a character that starts one and the marks that follow it): case-folded, then
// decomposed, stripped of its non-spacing marks and composed again.
void appendFoldedSegment(QStringView segment, QString& out) {
    icu::UnicodeString text = toUnicodeString(segment);
    // Folding can lengthen the text: "ß" becomes "ss", and both units then get the same origin.
    text.foldCase(U_FOLD_CASE_DEFAULT);
    UErrorCode status = U_ZERO_ERROR;
    const icu::UnicodeString decomposed = nfd().normalize(text, status);
    icu::UnicodeString bare;
    // Steps by code point, since a mark may take two units.
    for (int32_t index = 0; index < decomposed.length();) {
        const UChar32 codePoint = decomposed.char32At(index);
        index += U16_LENGTH(codePoint);
        // Only non-spacing marks go, spacing ones stay: "É" folds to "é", decomposes to "e" and
        // U+0301, and leaves "e".
        if (u_charType(codePoint) != U_NON_SPACING_MARK) {
            bare.append(codePoint);
        }
    }
    const icu::UnicodeString composed = nfc().normalize(bare, status);
    // Both normalisations share this status, and ICU does nothing when handed a failed one, so one
    // check covers them. The fallback lower-cases but keeps the diacritics.
    if (U_FAILURE(status)) {
        out += segment.toString().toLower();
        return;
    }
    out += toQString(composed);
}

} // namespace

void appendFolded(QStringView piece, qsizetype offset, QString& out,
                  std::vector<ThreadSearch::PreparedThread::Origin>* origins) {
    qsizetype start = 0;
    while (start < piece.size()) {
        qsizetype length = 0;
        codePointAt(piece, start, length);
        qsizetype end = start + length;
        // ASCII never joins the segment before it, so the first test spares the ICU lookup. In "e"
        // followed by U+0301 the mark has no boundary before it, and the segment is two units
        // long.
        while (end < piece.size() && piece[end].unicode() >= 0x80 &&
               !nfc().hasBoundaryBefore(static_cast<UChar32>(codePointAt(piece, end, length)))) {
            end += length;
        }
        const qsizetype foldedBefore = out.size();
        if (end - start == 1 && piece[start].unicode() < 0x80) {
            out += lowerAscii(piece[start]);
        } else {
            appendFoldedSegment(piece.sliced(start, end - start), out);
        }
        if (origins) {
            // Each folded unit names its whole segment: "e" and U+0301 at the start of a piece
            // with offset 10 give one "e" with origin 10 to 12. A segment that folds to nothing,
            // such as a lone mark, adds no origin, so origins grow in step with the folded text.
            for (qsizetype unit = foldedBefore; unit < out.size(); ++unit) {
                origins->push_back({static_cast<qint32>(offset + start), static_cast<qint32>(offset + end)});
            }
        }
        start = end;
    }
}

void appendUtf8(QStringView text, QByteArray& out, std::vector<qint32>* unitOffsets) {
    for (qsizetype index = 0; index < text.size();) {
        const auto offset = static_cast<qint32>(out.size());
        qsizetype length = 0;
        char32_t codePoint = codePointAt(text, index, length);
        // codePointAt joins valid pairs, so a surrogate seen here is unpaired; its replacement
        // takes three bytes.
        if (QChar::isSurrogate(codePoint)) {
            codePoint = QChar::ReplacementCharacter;
        }
        if (codePoint < 0x80) {
            out += char(codePoint);
        } else if (codePoint < 0x800) {
            out += char(0xC0 | (codePoint >> 6));
            out += char(0x80 | (codePoint & 0x3F));
        } else if (codePoint < 0x10000) {
            out += char(0xE0 | (codePoint >> 12));
            out += char(0x80 | ((codePoint >> 6) & 0x3F));
            out += char(0x80 | (codePoint & 0x3F));
        } else {
            out += char(0xF0 | (codePoint >> 18));
            out += char(0x80 | ((codePoint >> 12) & 0x3F));
            out += char(0x80 | ((codePoint >> 6) & 0x3F));
            out += char(0x80 | (codePoint & 0x3F));
        }
        if (unitOffsets) {
            // Both units of a surrogate pair get the same offset, that of the four bytes they
            // share.
            unitOffsets->insert(unitOffsets->end(), length, offset);
        }
        index += length;
    }
    // The closing entry lets a range that ends with the text be mapped too: "aé" into an empty
    // buffer gives 0, 1 and 3.
    if (unitOffsets) {
        unitOffsets->push_back(static_cast<qint32>(out.size()));
    }
}

} // namespace vorla::searchtext

/*
 * Compares, splits, collapses and shortens text by Unicode rules, using Qt and ICU. QString
 * positions count UTF-16 code units, so splitting first joins surrogate pairs into code points,
 * while counting and shortening step between grapheme boundaries to keep a visible character
 * whole. Splitting and collapsing share isWhiteSpace() as their test for a separator, and
 * elidedToOneLine() builds on graphemeCount() and graphemePrefix().
 */
#include "Foundation/Unicode.h"

#include <QStringTokenizer>
#include <QTextBoundaryFinder>
#include <unicode/uchar.h>

namespace vorla::unicode {

QString nfc(const QString& text) {
    return text.normalized(QString::NormalizationForm_C);
}

bool canonicallyEqual(const QString& first, const QString& second) {
    // Identical code units settle the answer without normalising either text.
    return first == second || nfc(first) == nfc(second);
}

bool isWhiteSpace(char32_t codePoint) {
    return u_isUWhiteSpace(static_cast<UChar32>(codePoint));
}

QStringList splitOnWhiteSpace(QStringView text) {
    QStringList pieces;
    // Where the current piece starts, or -1 between pieces; a run of separators therefore adds no
    // empty piece.
    qsizetype pieceStart = -1;
    qsizetype index = 0;
    while (index < text.size()) {
        const qsizetype codePointStart = index;
        char32_t codePoint = text[index].unicode();
        // An unpaired surrogate is taken as a code point of its own, which is not white space, so
        // it stays in its piece.
        if (QChar::isHighSurrogate(codePoint) && index + 1 < text.size() &&
            text[index + 1].isLowSurrogate()) {
            codePoint = QChar::surrogateToUcs4(text[index], text[index + 1]);
            ++index;
        }
        ++index;
        if (isWhiteSpace(codePoint)) {
            if (pieceStart >= 0) {
                pieces.append(text.mid(pieceStart, codePointStart - pieceStart).toString());
                pieceStart = -1;
            }
        } else if (pieceStart < 0) {
            pieceStart = codePointStart;
        }
    }
    if (pieceStart >= 0) {
        pieces.append(text.mid(pieceStart).toString());
    }
    return pieces;
}

QString collapseWhiteSpace(QStringView text) {
    return splitOnWhiteSpace(text).join(u' ');
}

bool isWhiteSpaceCollapsed(QStringView text) {
    // Starting as if after a space makes a leading space fail just like a doubled one.
    bool afterSpace = true;
    for (const QChar unit : text) {
        // Every White_Space character lies in the Basic Multilingual Plane.
        const bool space = unit == u' ' || (unit.unicode() < 0x80 ? (unit >= u'\t' && unit <= u'\r')
                                                                  : isWhiteSpace(unit.unicode()));
        if (space && (unit != u' ' || afterSpace)) {
            return false;
        }
        afterSpace = space;
    }
    // A trailing space fails here. Empty text never enters the loop and leaves afterSpace true, so
    // it needs its own test.
    return !afterSpace || text.isEmpty();
}

QString withoutNul(QString text) {
    return text.contains(QChar(u'\0')) ? text.remove(QChar(u'\0')) : text;
}

bool isBlank(QStringView text) {
    return text.trimmed().isEmpty();
}

qsizetype graphemeCount(QStringView text) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype count = 0;
    // toNextBoundary() returns -1 when no boundary is left, which for empty text is at once.
    while (finder.toNextBoundary() > 0) {
        ++count;
    }
    return count;
}

QString graphemePrefix(QStringView text, qsizetype count) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype end = 0;
    for (qsizetype taken = 0; taken < count; ++taken) {
        const qsizetype next = finder.toNextBoundary();
        if (next < 0) {
            break;
        }
        end = next;
    }
    return text.first(end).toString();
}

QString elidedToOneLine(QStringView text, qsizetype count) {
    QString line;
    line.reserve(text.size());
    for (qsizetype index = 0; index < text.size(); ++index) {
        const char16_t unit = text[index].unicode();
        const bool breaksLine =
            (unit >= u'\n' && unit <= u'\r') || unit == 0x85 || unit == 0x2028 || unit == 0x2029;
        // A carriage return and the line feed after it are one break.
        if (!(unit == u'\r' && index + 1 < text.size() && text[index + 1] == u'\n')) {
            line += breaksLine ? u' ' : QChar(unit);
        }
    }
    // A grapheme takes at least one code unit, so a small enough size settles it without the
    // boundary search.
    if (line.size() <= count || graphemeCount(line) <= count) {
        return line;
    }
    // The ellipsis stands for one of the characters kept.
    const qsizetype head = count / 2;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, line);
    finder.toEnd();
    // With count 5, head is 2 and this steps back 5 - 1 - 2 = 2 graphemes from the end, so
    // abcdefgh becomes ab…gh.
    for (qsizetype taken = 0; taken < count - 1 - head; ++taken) {
        finder.toPreviousBoundary();
    }
    QString quoted = graphemePrefix(line, head);
    quoted += u'…';
    quoted += QStringView(line).sliced(finder.position());
    return quoted;
}

} // namespace vorla::unicode

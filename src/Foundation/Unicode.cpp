#include "Foundation/Unicode.h"

#include <QStringTokenizer>
#include <QTextBoundaryFinder>
#include <unicode/uchar.h>

namespace vorla::unicode {

QString nfc(const QString& text) {
    return text.normalized(QString::NormalizationForm_C);
}

bool canonicallyEqual(const QString& first, const QString& second) {
    return first == second || nfc(first) == nfc(second);
}

bool isWhiteSpace(char32_t codePoint) {
    return u_isUWhiteSpace(static_cast<UChar32>(codePoint));
}

QStringList splitOnWhiteSpace(QStringView text) {
    QStringList pieces;
    qsizetype pieceStart = -1;
    qsizetype index = 0;
    while (index < text.size()) {
        const qsizetype codePointStart = index;
        char32_t codePoint = text[index].unicode();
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

} // namespace vorla::unicode

/*
 * Finds the hashtag token that the caret touches, for completing it: the expression walks the
 * tokens in order and the first one around the caret gives the range and the typed prefix.
 */
#include "Features/Threads/TagCompletion.h"

#include <QRegularExpression>

namespace vorla {

std::optional<TagCompletion> TagCompletion::query(const QString& text, TextRange selection) {
    const qsizetype caret = selection.location;
    if (selection.length != 0 || caret < 0 || caret > text.size()) {
        return std::nullopt;
    }
    if (caret > 0 && caret < text.size() && text[caret - 1].isHighSurrogate() &&
        text[caret].isLowSurrogate()) {
        return std::nullopt;
    }
    // Unlike a stored hashtag, a token being typed may have no name characters yet.
    static const QRegularExpression token(QStringLiteral("(?<![^\\s\\(\\[\\{])#([\\p{L}\\p{M}\\p{N}_-]*)"),
                                          QRegularExpression::UseUnicodePropertiesOption);
    for (const QRegularExpressionMatch& match : token.globalMatch(text)) {
        const qsizetype nameStart = match.capturedStart(1);
        // A caret just before the "#" does not count. In "see #work" with the caret at 8, the name
        // starts at 5, so the prefix is "wor" and the range 4 with length 5.
        if (nameStart <= caret && match.capturedEnd(0) >= caret) {
            return TagCompletion{{match.capturedStart(0), match.capturedLength(0)},
                                 text.sliced(nameStart, caret - nameStart)};
        }
    }
    return std::nullopt;
}

} // namespace vorla

#include "Features/Threads/TagInput.h"

#include "Foundation/IcuText.h"
#include "Foundation/Unicode.h"

#include <QRegularExpression>
#include <QTextBoundaryFinder>
#include <unicode/locid.h>
#include <unicode/uchar.h>

namespace vorla {
namespace {

// ICU's \s is every White_Space character; PCRE2 needs Unicode properties switched on to agree.
const QRegularExpression& hashtagExpression() {
    static const QRegularExpression expression(
        QStringLiteral("(?<![^\\s\\(\\[\\{])#([\\p{L}\\p{M}\\p{N}_-]+)"),
        QRegularExpression::UseUnicodePropertiesOption);
    return expression;
}

// A name must consist only of characters the hashtag expression takes as name characters: a name that
// the expression could not find again after a "#" would silently vanish from a title.
const QRegularExpression& hashtagNameExpression() {
    static const QRegularExpression expression(QStringLiteral("^[\\p{L}\\p{M}\\p{N}_-]+$"),
                                               QRegularExpression::UseUnicodePropertiesOption);
    return expression;
}

char32_t firstCodePoint(QStringView text) {
    if (text.size() >= 2 && text[0].isHighSurrogate() && text[1].isLowSurrogate()) {
        return QChar::surrogateToUcs4(text[0], text[1]);
    }
    return text[0].unicode();
}

bool isNameCharacter(QStringView character) {
    const char32_t codePoint = firstCodePoint(character);
    return codePoint == U'-' || codePoint == U'_' || u_hasBinaryProperty(codePoint, UCHAR_ALPHABETIC) ||
           u_getIntPropertyValue(codePoint, UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

// The validity test shared by normalizedName and ranges: trimmed, one "#" removed, every user-perceived
// character starting with a letter or a number (or being "-" or "_"). Yields the bare name.
std::optional<QString> validName(const QString& text) {
    QString name = text.trimmed();
    if (name.startsWith(u'#')) {
        name.remove(0, 1);
    }
    if (name.isEmpty() || !hashtagNameExpression().match(name).hasMatch()) {
        return std::nullopt;
    }
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, name);
    qsizetype start = 0;
    for (qsizetype end = finder.toNextBoundary(); end > 0; end = finder.toNextBoundary()) {
        if (!isNameCharacter(QStringView(name).sliced(start, end - start))) {
            return std::nullopt;
        }
        start = end;
    }
    return name;
}

QString composedLowerCase(const QString& name) {
    icu::UnicodeString composed = toUnicodeString(unicode::nfc(name));
    return toQString(composed.toLower(icu::Locale::getRoot()));
}

} // namespace

std::optional<QString> TagInput::normalizedName(const QString& text) {
    const std::optional<QString> name = validName(text);
    if (!name) {
        return std::nullopt;
    }
    // Composing can reorder combining marks so that a character no name may start with comes first,
    // and lower-casing can yield text that composes further: the stored name must pass the very test
    // the typed one did, and normalise to itself, or the next start would refuse the database.
    const QString normalized = composedLowerCase(*name);
    if (validName(normalized) != normalized || composedLowerCase(normalized) != normalized) {
        return std::nullopt;
    }
    return normalized;
}

QList<TextRange> TagInput::ranges(const QString& text) {
    QList<TextRange> ranges;
    for (const QRegularExpressionMatch& match : hashtagExpression().globalMatch(text)) {
        if (normalizedName(match.captured(0))) {
            ranges.append({match.capturedStart(0), match.capturedLength(0)});
        }
    }
    return ranges;
}

TagInput TagInput::parse(const QString& text) {
    const QList<TextRange> hashtags = ranges(text);
    QStringList names;
    for (const TextRange& range : hashtags) {
        const std::optional<QString> name = normalizedName(text.sliced(range.location, range.length));
        if (name && !names.contains(*name)) {
            names.append(*name);
        }
    }

    QString title = text;
    for (auto range = hashtags.crbegin(); range != hashtags.crend(); ++range) {
        title.remove(range->location, range->length);
    }
    if (!names.isEmpty()) {
        static const QRegularExpression spaceBeforePunctuation(
            QStringLiteral("\\s+([,.;:!?])"), QRegularExpression::UseUnicodePropertiesOption);
        static const QRegularExpression emptyBrackets(QStringLiteral("\\(\\s*\\)|\\[\\s*\\]|\\{\\s*\\}"),
                                                      QRegularExpression::UseUnicodePropertiesOption);
        title.replace(spaceBeforePunctuation, QStringLiteral("\\1"));
        title.remove(emptyBrackets);
    }
    return {unicode::collapseWhiteSpace(title), names};
}

} // namespace vorla

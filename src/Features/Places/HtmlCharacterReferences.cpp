#include "Features/Places/HtmlCharacterReferences.h"

#include "Features/Places/HtmlNamedReferences.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string>

namespace vorla::html {

namespace {

// "CounterClockwiseContourIntegral;" is the longest name.
constexpr qsizetype longestName = 32;

// What a numeric reference to 128 to 159 stands for: pages meant the Windows-1252 character of that byte.
// The five bytes Windows-1252 leaves undefined stay the control characters they name.
constexpr std::array<char16_t, 32> windows1252Controls{
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

struct Reference {
    // The text it takes, from the "&" on.
    qsizetype length;
    QString characters;
};

bool isAsciiDigit(QChar character) {
    return character >= u'0' && character <= u'9';
}

bool isAsciiHexDigit(QChar character) {
    return isAsciiDigit(character) || (character >= u'a' && character <= u'f') ||
           (character >= u'A' && character <= u'F');
}

int digitValue(QChar digit) {
    const char16_t code = digit.unicode();
    return code <= u'9' ? code - u'0' : (code | 0x20) - u'a' + 10;
}

bool isAsciiAlphanumeric(QChar character) {
    return isAsciiDigit(character) || (character >= u'a' && character <= u'z') ||
           (character >= u'A' && character <= u'Z');
}

std::optional<QString> namedCharacters(const std::string& name) {
    const std::span<const NamedReference> table = namedReferences();
    const auto found = std::ranges::lower_bound(table, std::string_view(name), {}, &NamedReference::name);
    if (found == table.end() || found->name != name) {
        return std::nullopt;
    }
    QString characters = QString::fromUcs4(&found->first, 1);
    if (found->second != 0) {
        characters += QString::fromUcs4(&found->second, 1);
    }
    return characters;
}

char32_t numericCharacter(qulonglong codePoint) {
    if (codePoint == 0 || codePoint > 0x10FFFF || QChar::isSurrogate(char32_t(codePoint))) {
        return 0xFFFD;
    }
    if (codePoint >= 0x80 && codePoint <= 0x9F) {
        return windows1252Controls.at(codePoint - 0x80);
    }
    return char32_t(codePoint);
}

// "&#" then decimal digits, or "&#x" then hexadecimal ones, and an optional ";".
std::optional<Reference> numericReference(QStringView text) {
    const bool hex = text.size() > 2 && (text[2] == u'x' || text[2] == u'X');
    const qsizetype digitsStart = hex ? 3 : 2;
    qsizetype end = digitsStart;
    qulonglong codePoint = 0;
    // Past the last code point the value stops growing: every longer number means U+FFFD alike.
    while (end < text.size() && (hex ? isAsciiHexDigit(text[end]) : isAsciiDigit(text[end]))) {
        codePoint = std::min<qulonglong>(codePoint * (hex ? 16 : 10) + digitValue(text[end]), 0x110000);
        ++end;
    }
    if (end == digitsStart) {
        return std::nullopt;
    }
    if (end < text.size() && text[end] == u';') {
        ++end;
    }
    const char32_t character = numericCharacter(codePoint);
    return Reference{end, QString::fromUcs4(&character, 1)};
}

// The longest name of the table that the text spells after its "&": a name with its ";" when the letters
// and digits end there, else the longest prefix that browsers read without one.
std::optional<Reference> namedReference(QStringView text) {
    qsizetype end = 1;
    while (end < text.size() && end <= longestName && isAsciiAlphanumeric(text[end])) {
        ++end;
    }
    std::string name = text.sliced(1, end - 1).toLatin1().toStdString();
    if (end < text.size() && text[end] == u';') {
        if (std::optional<QString> characters = namedCharacters(name + ';')) {
            return Reference{end + 1, std::move(*characters)};
        }
    }
    for (; !name.empty(); name.pop_back()) {
        if (std::optional<QString> characters = namedCharacters(name)) {
            return Reference{qsizetype(name.size()) + 1, std::move(*characters)};
        }
    }
    return std::nullopt;
}

} // namespace

QString decodeCharacterReferences(QStringView text) {
    QString decoded;
    decoded.reserve(text.size());
    qsizetype position = 0;
    while (position < text.size()) {
        const qsizetype ampersand = text.indexOf(u'&', position);
        if (ampersand < 0) {
            decoded += text.sliced(position);
            break;
        }
        decoded += text.sliced(position, ampersand - position);
        const QStringView rest = text.sliced(ampersand);
        const std::optional<Reference> reference =
            rest.size() > 1 && rest[1] == u'#' ? numericReference(rest) : namedReference(rest);
        if (reference) {
            decoded += reference->characters;
            position = ampersand + reference->length;
        } else {
            decoded += u'&';
            position = ampersand + 1;
        }
    }
    return decoded;
}

} // namespace vorla::html

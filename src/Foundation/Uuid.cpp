#include "Foundation/Uuid.h"

namespace vorla::uuid {

QString upperText(const QUuid& id) {
    return id.toString(QUuid::WithoutBraces).toUpper();
}

QString lowerText(const QUuid& id) {
    return id.toString(QUuid::WithoutBraces);
}

namespace {

template <typename Text> std::optional<QUuid> parseCanonical(Text text) {
    if (text.size() != 36) {
        return std::nullopt;
    }
    for (qsizetype index = 0; index < text.size(); ++index) {
        const QChar character(text[index]);
        const bool isHyphenPosition = index == 8 || index == 13 || index == 18 || index == 23;
        const bool isHexDigit = (character >= u'0' && character <= u'9') ||
                                (character >= u'a' && character <= u'f') ||
                                (character >= u'A' && character <= u'F');
        if (isHyphenPosition ? character != u'-' : !isHexDigit) {
            return std::nullopt;
        }
    }
    return QUuid::fromString(text);
}

} // namespace

std::optional<QUuid> parse(QStringView text) {
    return parseCanonical(text);
}

std::optional<QUuid> parse(QLatin1StringView text) {
    return parseCanonical(text);
}

} // namespace vorla::uuid

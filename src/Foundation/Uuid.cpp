#include "Foundation/Uuid.h"

namespace vorla::uuid {

QString upperText(const QUuid& id) {
    return id.toString(QUuid::WithoutBraces).toUpper();
}

QString lowerText(const QUuid& id) {
    const std::array<char, 36> bytes = lowerBytes(id);
    return QString::fromLatin1(bytes.data(), qsizetype(bytes.size()));
}

std::array<char, 36> lowerBytes(const QUuid& id) {
    static constexpr char digits[] = "0123456789abcdef";
    std::array<char, 36> text{};
    std::size_t at = 0;
    const auto write = [&](quint64 value, int digitCount) {
        for (int shift = (digitCount - 1) * 4; shift >= 0; shift -= 4) {
            text[at++] = digits[(value >> shift) & 0xf];
        }
    };
    const auto hyphen = [&] { text[at++] = '-'; };
    write(id.data1, 8);
    hyphen();
    write(id.data2, 4);
    hyphen();
    write(id.data3, 4);
    hyphen();
    write(quint64(id.data4[0]) << 8 | id.data4[1], 4);
    hyphen();
    quint64 node = 0;
    for (std::size_t index = 2; index < 8; ++index) {
        node = node << 8 | id.data4[index];
    }
    write(node, 12);
    return text;
}

namespace {

// The value of each Latin-1 character as a hexadecimal digit, -1 for any other. Ids are random, so a
// table lookup beats range tests whose branches the processor cannot foresee.
constexpr std::array<qint8, 256> hexDigitValues = [] {
    std::array<qint8, 256> values{};
    values.fill(-1);
    for (int digit = 0; digit < 10; ++digit) {
        values[std::size_t('0' + digit)] = qint8(digit);
    }
    for (int digit = 0; digit < 6; ++digit) {
        values[std::size_t('a' + digit)] = qint8(10 + digit);
        values[std::size_t('A' + digit)] = qint8(10 + digit);
    }
    return values;
}();

int hexDigitValue(char16_t character) {
    return character < hexDigitValues.size() ? hexDigitValues[character] : -1;
}

// One pass over the text both checks the form and gathers the bytes: a load reads several ids per row,
// and a second parse by QUuid costs as much again.
template <typename Text> std::optional<QUuid> parseCanonical(Text text) {
    if (text.size() != 36 || QChar(text[8]) != u'-' || QChar(text[13]) != u'-' || QChar(text[18]) != u'-' ||
        QChar(text[23]) != u'-') {
        return std::nullopt;
    }
    std::array<char, 16> bytes{};
    int invalid = 0;
    qsizetype index = 0;
    for (char& byte : bytes) {
        index += index == 8 || index == 13 || index == 18 || index == 23 ? 1 : 0;
        const int high = hexDigitValue(QChar(text[index]).unicode());
        const int low = hexDigitValue(QChar(text[index + 1]).unicode());
        // Any -1 sets the sign bit.
        invalid |= high | low;
        byte = static_cast<char>(high << 4 | low);
        index += 2;
    }
    if (invalid < 0) {
        return std::nullopt;
    }
    return QUuid::fromRfc4122(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}

} // namespace

std::optional<QUuid> parse(QStringView text) {
    return parseCanonical(text);
}

std::optional<QUuid> parse(QLatin1StringView text) {
    return parseCanonical(text);
}

} // namespace vorla::uuid

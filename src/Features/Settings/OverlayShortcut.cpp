#include "Features/Settings/OverlayShortcut.h"

#include "Foundation/Json.h"

#include <limits>

namespace vorla {
namespace {

constexpr quint32 escapeKeyCode = 53;
constexpr quint32 highestKeyCode = 127;
constexpr quint32 qKeyCode = 12;
constexpr quint32 wKeyCode = 13;
constexpr quint32 commaKeyCode = 43;

JsonDecoded<quint32> readUnsigned32(const QJsonValue& value) {
    const JsonDecoded<qint64> number = json::readInteger(value);
    if (!number) {
        return std::unexpected(number.error());
    }
    if (*number < 0 || *number > std::numeric_limits<quint32>::max()) {
        return std::unexpected(
            JsonDecodingError{JsonDecodingError::Kind::invalidValue,
                              QStringLiteral("Number does not fit a 32-bit unsigned integer.")});
    }
    return static_cast<quint32>(*number);
}

} // namespace

bool OverlayShortcut::isValid() const {
    constexpr quint32 requiredModifiers = commandModifier | optionModifier | controlModifier;
    constexpr quint32 knownModifiers = requiredModifiers | shiftModifier;
    if (keyCode == escapeKeyCode || keyCode > highestKeyCode) {
        return false;
    }
    if ((carbonModifiers & requiredModifiers) == 0 || (carbonModifiers & ~knownModifiers) != 0) {
        return false;
    }
    if (keyLabel.isEmpty()) {
        return false;
    }
    const bool isApplicationCommand = keyCode == qKeyCode || keyCode == wKeyCode || keyCode == commaKeyCode;
    return !(carbonModifiers == commandModifier && isApplicationCommand);
}

QByteArray OverlayShortcut::jsonData() const {
    return json::writeObject({
        {QLatin1StringView("keyCode"), json::writeInteger(keyCode)},
        {QLatin1StringView("carbonModifiers"), json::writeInteger(carbonModifiers)},
        {QLatin1StringView("keyLabel"), json::writeString(keyLabel)},
    });
}

std::optional<OverlayShortcut> OverlayShortcut::fromJsonData(const QByteArray& data) {
    const JsonDecoded<OverlayShortcut> shortcut = json::decode(data, [](const QJsonValue& value) {
        const JsonDecoded<QJsonObject> object = json::readObject(value);
        if (!object) {
            return JsonDecoded<OverlayShortcut>(std::unexpected(object.error()));
        }
        json::ObjectReader reader(*object);
        OverlayShortcut decoded;
        decoded.keyCode = reader.required(QLatin1StringView("keyCode"), readUnsigned32);
        decoded.carbonModifiers = reader.required(QLatin1StringView("carbonModifiers"), readUnsigned32);
        decoded.keyLabel = reader.required(QLatin1StringView("keyLabel"), json::readString);
        return reader.result(decoded);
    });
    if (!shortcut) {
        return std::nullopt;
    }
    return *shortcut;
}

} // namespace vorla

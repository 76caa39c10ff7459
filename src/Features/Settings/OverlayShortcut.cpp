#include "Features/Settings/OverlayShortcut.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <cmath>
#include <limits>

namespace vorla {
namespace {

constexpr quint32 escapeKeyCode = 53;
constexpr quint32 highestKeyCode = 127;
constexpr quint32 qKeyCode = 12;
constexpr quint32 wKeyCode = 13;
constexpr quint32 commaKeyCode = 43;

// JSON numbers arrive as doubles; a key code or mask is only taken when it is a whole 32-bit unsigned value.
std::optional<quint32> unsignedValue(const QJsonValue& value) {
    if (!value.isDouble()) {
        return std::nullopt;
    }
    const double number = value.toDouble();
    if (number != std::floor(number) || number < 0 || number > std::numeric_limits<quint32>::max()) {
        return std::nullopt;
    }
    return static_cast<quint32>(number);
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
    const QJsonObject object{
        {QStringLiteral("keyCode"), static_cast<qint64>(keyCode)},
        {QStringLiteral("carbonModifiers"), static_cast<qint64>(carbonModifiers)},
        {QStringLiteral("keyLabel"), keyLabel},
    };
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::optional<OverlayShortcut> OverlayShortcut::fromJsonData(const QByteArray& data) {
    const QJsonDocument document = QJsonDocument::fromJson(data);
    if (!document.isObject()) {
        return std::nullopt;
    }
    const QJsonObject object = document.object();
    const std::optional<quint32> keyCode = unsignedValue(object.value(QStringLiteral("keyCode")));
    const std::optional<quint32> modifiers = unsignedValue(object.value(QStringLiteral("carbonModifiers")));
    const QJsonValue keyLabel = object.value(QStringLiteral("keyLabel"));
    if (!keyCode || !modifiers || !keyLabel.isString()) {
        return std::nullopt;
    }
    return OverlayShortcut{*keyCode, *modifiers, keyLabel.toString()};
}

} // namespace vorla

#include "Features/Settings/OverlayShortcut.h"

#include "Foundation/Json.h"

#include <QHash>
#include <algorithm>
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

const QHash<quint32, QString>& keyLabels() {
    static const QHash<quint32, QString> labels{
        {49, QStringLiteral("Space")}, {36, QStringLiteral("↩")},    {48, QStringLiteral("⇥")},
        {51, QStringLiteral("⌫")},     {117, QStringLiteral("⌦")},   {115, QStringLiteral("↖")},
        {119, QStringLiteral("↘")},    {116, QStringLiteral("⇞")},   {121, QStringLiteral("⇟")},
        {123, QStringLiteral("←")},    {124, QStringLiteral("→")},   {126, QStringLiteral("↑")},
        {125, QStringLiteral("↓")},    {76, QStringLiteral("⌤")},    {122, QStringLiteral("F1")},
        {120, QStringLiteral("F2")},   {99, QStringLiteral("F3")},   {118, QStringLiteral("F4")},
        {96, QStringLiteral("F5")},    {97, QStringLiteral("F6")},   {98, QStringLiteral("F7")},
        {100, QStringLiteral("F8")},   {101, QStringLiteral("F9")},  {109, QStringLiteral("F10")},
        {103, QStringLiteral("F11")},  {111, QStringLiteral("F12")}, {105, QStringLiteral("F13")},
        {107, QStringLiteral("F14")},  {113, QStringLiteral("F15")}, {106, QStringLiteral("F16")},
        {64, QStringLiteral("F17")},   {79, QStringLiteral("F18")},  {80, QStringLiteral("F19")},
        {90, QStringLiteral("F20")},
    };
    return labels;
}

bool hasControlCharacter(const QString& text) {
    return std::ranges::any_of(text,
                               [](QChar character) { return character.category() == QChar::Other_Control; });
}

} // namespace

QString OverlayShortcut::modifierDisplayText() const {
    QString text;
    const std::pair<quint32, char16_t> glyphs[] = {
        {controlModifier, u'⌃'}, {optionModifier, u'⌥'}, {shiftModifier, u'⇧'}, {commandModifier, u'⌘'}};
    for (const auto& [flag, glyph] : glyphs) {
        if ((carbonModifiers & flag) != 0) {
            text += QChar(glyph);
        }
    }
    return text;
}

std::optional<QString> OverlayShortcut::keyLabelForKeyCode(quint32 keyCode) {
    const auto found = keyLabels().constFind(keyCode);
    return found == keyLabels().constEnd() ? std::nullopt : std::optional(*found);
}

std::optional<OverlayShortcut> OverlayShortcut::fromKeyPress(quint32 keyCode, quint32 modifiers,
                                                             const QString& unmodifiedCharacters) {
    constexpr quint32 knownModifiers = commandModifier | shiftModifier | optionModifier | controlModifier;
    // Without modifiers applied, Option-K on a layout that types a special character is still labelled K.
    const QString label = keyLabelForKeyCode(keyCode).value_or(unmodifiedCharacters.toUpper());
    if (label.isEmpty() || hasControlCharacter(label)) {
        return std::nullopt;
    }
    const OverlayShortcut shortcut{keyCode, modifiers & knownModifiers, label};
    return shortcut.isValid() ? std::optional(shortcut) : std::nullopt;
}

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

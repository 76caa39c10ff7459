/*
 * Turns a key press or stored JSON into a shortcut, and a shortcut back into JSON or modifier
 * glyphs. A key press is filtered to the known modifiers and then has to pass isValid(), while
 * JSON is checked only for its fields and number ranges. The two modifier masks below are shared
 * by both the filtering and the validation.
 */
#include "Features/Settings/OverlayShortcut.h"

#include "Foundation/Json.h"

#include <algorithm>
#include <limits>

namespace vorla {
namespace {

constexpr KeyModifiers requiredModifiers = KeyModifier::command | KeyModifier::option | KeyModifier::control;
constexpr KeyModifiers knownModifiers = requiredModifiers | KeyModifier::shift;

JsonDecoded<quint32> readUnsigned32(const QJsonValue& value) {
    const JsonDecoded<qint64> number = json::readInteger(value);
    if (!number) {
        return std::unexpected(number.error());
    }
    // The range is checked in 64 bits before narrowing, so the cast cannot wrap: 4294967295
    // passes, while 4294967296 and -1 are refused.
    if (*number < 0 || *number > std::numeric_limits<quint32>::max()) {
        return std::unexpected(
            JsonDecodingError{JsonDecodingError::Kind::invalidValue,
                              QStringLiteral("Number does not fit a 32-bit unsigned integer.")});
    }
    return static_cast<quint32>(*number);
}

bool hasControlCharacter(const QString& text) {
    return std::ranges::any_of(text,
                               [](QChar character) { return character.category() == QChar::Other_Control; });
}

} // namespace

QString OverlayShortcut::modifierDisplayText() const {
    QString text;
    const std::pair<KeyModifier, char16_t> glyphs[] = {{KeyModifier::control, u'⌃'},
                                                       {KeyModifier::option, u'⌥'},
                                                       {KeyModifier::shift, u'⇧'},
                                                       {KeyModifier::command, u'⌘'}};
    for (const auto& [flag, glyph] : glyphs) {
        if (carbonModifiers.testFlag(flag)) {
            text += QChar(glyph);
        }
    }
    return text;
}

std::optional<OverlayShortcut> OverlayShortcut::fromKeyPress(quint32 keyCode, KeyModifiers modifiers,
                                                             const QString& unmodifiedCharacters) {
    // Without modifiers applied, Option-K on a layout that types a special character is still labelled K.
    const QString label = keyCodes::label(int(keyCode)).value_or(unmodifiedCharacters.toUpper());
    // A key without a table label falls back to the characters it types, which may be none or a
    // control character such as a tab, and neither can be shown as a label.
    if (label.isEmpty() || hasControlCharacter(label)) {
        return std::nullopt;
    }
    const OverlayShortcut shortcut{keyCode, modifiers & knownModifiers, label};
    return shortcut.isValid() ? std::optional(shortcut) : std::nullopt;
}

bool OverlayShortcut::isValid() const {
    if (keyCode == keyCode::escape || keyCode > keyCode::highest) {
        return false;
    }
    // One of Command, Option or Control is enough, and Shift only adds to them: Option-Shift
    // passes this test, Shift alone does not.
    if (!carbonModifiers.testAnyFlags(requiredModifiers) ||
        (carbonModifiers & ~knownModifiers).toInt() != 0) {
        return false;
    }
    if (keyLabel.isEmpty()) {
        return false;
    }
    const bool isApplicationCommand =
        keyCode == keyCode::q || keyCode == keyCode::w || keyCode == keyCode::comma;
    // The comparison is with Command exactly, so Command-Q is refused but Command-Shift-Q is
    // allowed.
    return !(carbonModifiers == KeyModifier::command && isApplicationCommand);
}

QByteArray OverlayShortcut::jsonData() const {
    return json::writeObject({
        {QLatin1StringView("keyCode"), json::writeInteger(keyCode)},
        {QLatin1StringView("carbonModifiers"), json::writeInteger(carbonModifiers.toInt())},
        {QLatin1StringView("keyLabel"), json::writeString(keyLabel)},
    });
}

// The field names must match those jsonData() writes, or shortcuts already stored no longer load.
// The result may still fail isValid(), which is not called here.
std::optional<OverlayShortcut> OverlayShortcut::fromJsonData(const QByteArray& data) {
    const JsonDecoded<OverlayShortcut> shortcut = json::decode(data, [](const QJsonValue& value) {
        const JsonDecoded<QJsonObject> object = json::readObject(value);
        if (!object) {
            return JsonDecoded<OverlayShortcut>(std::unexpected(object.error()));
        }
        json::ObjectReader reader(*object);
        OverlayShortcut decoded;
        decoded.keyCode = reader.required(QLatin1StringView("keyCode"), readUnsigned32);
        // Bits outside the four modifiers survive this conversion; isValid() is what refuses them.
        decoded.carbonModifiers =
            KeyModifiers::fromInt(reader.required(QLatin1StringView("carbonModifiers"), readUnsigned32));
        decoded.keyLabel = reader.required(QLatin1StringView("keyLabel"), json::readString);
        return reader.result(decoded);
    });
    if (!shortcut) {
        return std::nullopt;
    }
    return *shortcut;
}

} // namespace vorla

#pragma once

#include <QFlags>
#include <QString>
#include <Qt>
#include <optional>

namespace vorla {

// The modifiers the overlay's keys are told apart by, with the Mac's flag values, so every key rule keeps its
// designed form. Command is Ctrl, Option is Alt, Control is Super (Meta) and Shift is Shift.
enum class KeyModifier : quint32 {
    shift = 0x20000,
    control = 0x40000,
    option = 0x80000,
    command = 0x100000,
};
Q_DECLARE_FLAGS(KeyModifiers, KeyModifier)
Q_DECLARE_OPERATORS_FOR_FLAGS(KeyModifiers)

// The Mac virtual key codes that the key rules test by code.
namespace keyCode {
inline constexpr int returnKey = 36;
inline constexpr int tab = 48;
inline constexpr int space = 49;
inline constexpr int backspace = 51;
inline constexpr int escape = 53;
inline constexpr int forwardDelete = 117;
inline constexpr int leftArrow = 123;
inline constexpr int rightArrow = 124;
inline constexpr int downArrow = 125;
inline constexpr int upArrow = 126;
inline constexpr int keypadEnter = 76;
} // namespace keyCode

// One key press as the overlay's key rules read it: the key's code on a Mac keyboard, the exact set of the
// four modifiers, the text of the key itself lower-cased (Ctrl+Shift+R reads "r", whatever the key would
// type), and whether the press is an automatic repeat of a held key.
struct OverlayKeyEvent {
    int keyCode = -1;
    KeyModifiers modifiers;
    QString keyText;
    bool isRepeat = false;

    // From a Qt key press: the key, the modifiers held, the text it typed and whether it repeats. None for a
    // key the overlay has no use for (a lone modifier, a media key). The key text comes from the key, so
    // Ctrl+C reads "c" although it types a control character; keys that type nothing have an empty text.
    static std::optional<OverlayKeyEvent> translate(int qtKey, Qt::KeyboardModifiers qtModifiers,
                                                    const QString& text, bool autoRepeat);

    // Return or the keypad's Enter.
    bool isReturn() const { return keyCode == keyCode::returnKey || keyCode == keyCode::keypadEnter; }
    // Exactly these modifiers and no other.
    bool has(KeyModifiers exactly) const { return modifiers == exactly; }
    bool hasNoModifiers() const { return modifiers == KeyModifiers(); }
    // The key with exactly these modifiers.
    bool is(int code, KeyModifiers exactly) const { return keyCode == code && modifiers == exactly; }
    // The letter (or other key text) with exactly these modifiers.
    bool is(QStringView text, KeyModifiers exactly) const { return keyText == text && modifiers == exactly; }

    friend bool operator==(const OverlayKeyEvent&, const OverlayKeyEvent&) = default;
};

} // namespace vorla

#pragma once

#include <QFlags>
#include <QString>
#include <Qt>
#include <optional>

namespace vorla {

// The flag operators sit in a namespace of their own, where the type finds them: declared in vorla itself,
// they would hide Qt's global ones (Qt::ControlModifier | Qt::Key_K) from every file that includes this.
namespace keyModifierFlags {

// The four modifiers keys are told apart by, in the one encoding every layer uses: the Mac's hot-key
// masks, which the stored shortcut keeps. Command is Ctrl, Option is Alt, Control is Super (Meta) and
// Shift is Shift, as Qt maps them on the Mac.
enum class KeyModifier : quint32 {
    command = 0x100,
    shift = 0x200,
    option = 0x800,
    control = 0x1000,
};
Q_DECLARE_FLAGS(KeyModifiers, KeyModifier)
Q_DECLARE_OPERATORS_FOR_FLAGS(KeyModifiers)

} // namespace keyModifierFlags

using keyModifierFlags::KeyModifier;
using keyModifierFlags::KeyModifiers;

// The Mac virtual key codes that rules test by code. A code names a position on the Mac's US keyboard,
// whatever the key types on the user's layout.
namespace keyCode {
inline constexpr int q = 12;
inline constexpr int w = 13;
inline constexpr int returnKey = 36;
inline constexpr int comma = 43;
inline constexpr int tab = 48;
inline constexpr int space = 49;
inline constexpr int backspace = 51;
inline constexpr int escape = 53;
inline constexpr int keypadEnter = 76;
inline constexpr int forwardDelete = 117;
inline constexpr int leftArrow = 123;
inline constexpr int rightArrow = 124;
inline constexpr int downArrow = 125;
inline constexpr int upArrow = 126;
// No key sits above this code.
inline constexpr int highest = 127;
} // namespace keyCode

// One key press as the key rules read it: the key's code on a Mac keyboard (-1 for a key with no place
// there), the exact set of the four modifiers, and the text of the key itself lower-cased (Ctrl+Shift+R
// reads "r", whatever the key would type).
struct KeyPress {
    int keyCode = -1;
    KeyModifiers modifiers;
    QString keyText;

    // From a Qt key press: the key, the modifiers held and the text it typed. None for a key of no use to
    // a rule (a lone modifier, a media key). The key text comes from the key, so Ctrl+C reads "c" although
    // it types a control character; keys that type nothing have an empty text.
    static std::optional<KeyPress> fromQt(int qtKey, Qt::KeyboardModifiers qtModifiers, const QString& text);

    friend bool operator==(const KeyPress&, const KeyPress&) = default;
};

// The one table of key codes: each key's virtual key code, the Qt keys it reports, the X11 key symbol at
// its position and the name a shortcut shows for it.
namespace keyCodes {

// The virtual key code of a Qt key; the keypad's keys are told apart by Qt's keypad flag.
std::optional<int> fromQtKey(int qtKey, bool fromKeypad);

// The X11 key symbol of the key at the code's position on a US keyboard; the X server's key map turns it
// into the key that types it.
std::optional<quint32> x11KeySymbol(int keyCode);

// The designed name of a key that has one (Space, Return, the arrows, F1…F20).
std::optional<QString> label(int keyCode);

} // namespace keyCodes

} // namespace vorla

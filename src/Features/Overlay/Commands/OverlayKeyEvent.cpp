#include "Features/Overlay/Commands/OverlayKeyEvent.h"

#include <QHash>

namespace vorla {

namespace {

struct KeyCodes {
    // Keys as they sit on a US keyboard, shifted symbols on the key that types them.
    QHash<int, int> main;
    // The numeric keypad, told apart by Qt's keypad flag.
    QHash<int, int> keypad;
};

const KeyCodes& keyCodes() {
    static const KeyCodes table = [] {
        KeyCodes codes;
        const int letters[] = {0,  11, 8,  2,  14, 3, 5,  4,  34, 38, 40, 37, 46,
                               45, 31, 35, 12, 15, 1, 17, 32, 9,  13, 7,  16, 6};
        for (int index = 0; index < 26; ++index) {
            codes.main.insert(Qt::Key_A + index, letters[index]);
        }
        const int digits[] = {29, 18, 19, 20, 21, 23, 22, 26, 28, 25};
        const int keypadDigits[] = {82, 83, 84, 85, 86, 87, 88, 89, 91, 92};
        for (int index = 0; index < 10; ++index) {
            codes.main.insert(Qt::Key_0 + index, digits[index]);
            codes.keypad.insert(Qt::Key_0 + index, keypadDigits[index]);
        }
        const std::pair<int, int> others[] = {
            {Qt::Key_Return, keyCode::returnKey},
            {Qt::Key_Enter, keyCode::keypadEnter},
            {Qt::Key_Tab, keyCode::tab},
            {Qt::Key_Backtab, keyCode::tab},
            {Qt::Key_Space, keyCode::space},
            {Qt::Key_Backspace, keyCode::backspace},
            {Qt::Key_Escape, keyCode::escape},
            {Qt::Key_Delete, keyCode::forwardDelete},
            {Qt::Key_Left, keyCode::leftArrow},
            {Qt::Key_Right, keyCode::rightArrow},
            {Qt::Key_Down, keyCode::downArrow},
            {Qt::Key_Up, keyCode::upArrow},
            {Qt::Key_Home, 115},
            {Qt::Key_End, 119},
            {Qt::Key_PageUp, 116},
            {Qt::Key_PageDown, 121},
            {Qt::Key_Help, 114},
            {Qt::Key_F1, 122},
            {Qt::Key_F2, 120},
            {Qt::Key_F3, 99},
            {Qt::Key_F4, 118},
            {Qt::Key_F5, 96},
            {Qt::Key_F6, 97},
            {Qt::Key_F7, 98},
            {Qt::Key_F8, 100},
            {Qt::Key_F9, 101},
            {Qt::Key_F10, 109},
            {Qt::Key_F11, 103},
            {Qt::Key_F12, 111},
            {Qt::Key_Minus, 27},
            {Qt::Key_Underscore, 27},
            {Qt::Key_Equal, 24},
            {Qt::Key_Plus, 24},
            {Qt::Key_BracketLeft, 33},
            {Qt::Key_BraceLeft, 33},
            {Qt::Key_BracketRight, 30},
            {Qt::Key_BraceRight, 30},
            {Qt::Key_Backslash, 42},
            {Qt::Key_Bar, 42},
            {Qt::Key_Semicolon, 41},
            {Qt::Key_Colon, 41},
            {Qt::Key_Apostrophe, 39},
            {Qt::Key_QuoteDbl, 39},
            {Qt::Key_Comma, 43},
            {Qt::Key_Less, 43},
            {Qt::Key_Period, 47},
            {Qt::Key_Greater, 47},
            {Qt::Key_Slash, 44},
            {Qt::Key_Question, 44},
            {Qt::Key_QuoteLeft, 50},
            {Qt::Key_AsciiTilde, 50},
            {Qt::Key_Exclam, 18},
            {Qt::Key_At, 19},
            {Qt::Key_NumberSign, 20},
            {Qt::Key_Dollar, 21},
            {Qt::Key_Percent, 23},
            {Qt::Key_AsciiCircum, 22},
            {Qt::Key_Ampersand, 26},
            {Qt::Key_Asterisk, 28},
            {Qt::Key_ParenLeft, 25},
            {Qt::Key_ParenRight, 29},
        };
        for (const auto& [qtKey, code] : others) {
            codes.main.insert(qtKey, code);
        }
        const std::pair<int, int> keypadOthers[] = {
            {Qt::Key_Period, 65},
            {Qt::Key_Asterisk, 67},
            {Qt::Key_Plus, 69},
            {Qt::Key_Slash, 75},
            {Qt::Key_Enter, keyCode::keypadEnter},
            {Qt::Key_Minus, 78},
            {Qt::Key_Equal, 81},
        };
        for (const auto& [qtKey, code] : keypadOthers) {
            codes.keypad.insert(qtKey, code);
        }
        return codes;
    }();
    return table;
}

KeyModifiers keyModifiers(Qt::KeyboardModifiers qtModifiers) {
    KeyModifiers modifiers;
    modifiers.setFlag(KeyModifier::command, qtModifiers.testFlag(Qt::ControlModifier));
    modifiers.setFlag(KeyModifier::option, qtModifiers.testFlag(Qt::AltModifier));
    modifiers.setFlag(KeyModifier::control, qtModifiers.testFlag(Qt::MetaModifier));
    modifiers.setFlag(KeyModifier::shift, qtModifiers.testFlag(Qt::ShiftModifier));
    return modifiers;
}

// Qt names a key that types a character by that character's code point, upper-cased.
bool typesCharacter(int qtKey) {
    return qtKey >= Qt::Key_Space && qtKey < Qt::Key_Escape && QChar::isPrint(char32_t(qtKey));
}

QString printableLowered(const QString& text) {
    for (const QChar unit : text) {
        if (!unit.isPrint() && !unit.isSurrogate()) {
            return QString();
        }
    }
    return text.toLower();
}

} // namespace

std::optional<OverlayKeyEvent> OverlayKeyEvent::translate(int qtKey, Qt::KeyboardModifiers qtModifiers,
                                                          const QString& text, bool autoRepeat) {
    const KeyCodes& codes = keyCodes();
    const bool fromKeypad = qtModifiers.testFlag(Qt::KeypadModifier);
    OverlayKeyEvent key;
    key.modifiers = keyModifiers(qtModifiers);
    key.isRepeat = autoRepeat;
    if (qtKey == Qt::Key_Backtab) {
        // Qt reports Shift+Tab as a key of its own; on the Mac it is Tab with Shift held.
        key.modifiers |= KeyModifier::shift;
    }
    if (const auto found = fromKeypad ? codes.keypad.constFind(qtKey) : codes.keypad.constEnd();
        found != codes.keypad.constEnd()) {
        key.keyCode = *found;
    } else if (const auto main = codes.main.constFind(qtKey); main != codes.main.constEnd()) {
        key.keyCode = *main;
    }
    if (typesCharacter(qtKey)) {
        const char32_t character = char32_t(qtKey);
        key.keyText = QString::fromUcs4(&character, 1).toLower();
    } else if (qtKey == Qt::Key_unknown) {
        // A key Qt has no name for (some layouts' letters) is known only by what it types.
        key.keyText = printableLowered(text);
    }
    if (key.keyCode < 0 && key.keyText.isEmpty()) {
        return std::nullopt;
    }
    return key;
}

} // namespace vorla

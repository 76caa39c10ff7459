/*
 * Translates Qt keys into Mac key codes, and those codes into X11 key symbols and shortcut labels.
 * keyRows lists the keys, keyTable indexes them once on first use, and the keyCodes functions look
 * up in that shared, constant result, so a key is added or changed in the rows alone.
 * KeyPress::fromQt joins the code found there with remapped modifiers and lower-cased key text. It
 * gives nothing when a key has neither a code nor a text.
 */
#include "Foundation/KeyCodes.h"

#include <QHash>

namespace vorla {
namespace {

// Where Qt reports a key: the main keys, or the numeric keypad, which Qt tells apart by its keypad flag.
enum class Block { main, keypad };

// One key of the Mac's US keyboard. Its other Qt key is the symbol it types shifted (Qt names "!" apart
// from "1"), Backtab for Tab, and Insert for the Help key, which sits where a PC keyboard has Insert.
struct KeyRow {
    int code;
    Qt::Key qtKey;
    // Set to noQtKey when the key has no second Qt name.
    Qt::Key otherQtKey;
    // Decides which of the two code tables the row goes into.
    Block block;
    quint32 x11Symbol;
    // Empty for a key without a designed name; such a key gets no entry in the label table.
    QString label;
};

// keyTable never inserts this marker, so Qt::Key_unknown itself has no code and fromQt has to rely
// on the typed text.
constexpr Qt::Key noQtKey = Qt::Key_unknown;

// Key symbols of the keys that type no character, as X11 numbers them.
namespace keySymbol {
constexpr quint32 backspace = 0xff08;
constexpr quint32 tab = 0xff09;
constexpr quint32 returnKey = 0xff0d;
constexpr quint32 escape = 0xff1b;
constexpr quint32 home = 0xff50;
constexpr quint32 left = 0xff51;
constexpr quint32 up = 0xff52;
constexpr quint32 right = 0xff53;
constexpr quint32 down = 0xff54;
constexpr quint32 pageUp = 0xff55;
constexpr quint32 pageDown = 0xff56;
constexpr quint32 end = 0xff57;
constexpr quint32 insert = 0xff63;
constexpr quint32 keypadEnter = 0xff8d;
constexpr quint32 keypadMultiply = 0xffaa;
constexpr quint32 keypadAdd = 0xffab;
constexpr quint32 keypadSubtract = 0xffad;
constexpr quint32 keypadDecimal = 0xffae;
constexpr quint32 keypadDivide = 0xffaf;
// Start of a run of ten: the digit is added to it, so 9 is 0xffb9.
constexpr quint32 keypadZero = 0xffb0;
constexpr quint32 keypadEqual = 0xffbd;
// Start of the function keys' run: F20 is 19 further on, 0xffd1.
constexpr quint32 functionOne = 0xffbe;
constexpr quint32 forwardDelete = 0xffff;
} // namespace keySymbol

// Qt numbers letters by their capitals, while X11 numbers Latin characters by their own code. So
// 'a' (97) becomes Qt::Key_A (65) but keeps 97 as its symbol. Letters need no shifted key, because
// Qt reports the same key with or without Shift.
KeyRow typingKey(int code, char typed, Qt::Key shifted = noQtKey) {
    const auto qtKey = Qt::Key(typed >= 'a' && typed <= 'z' ? typed - 'a' + 'A' : typed);
    return {code, qtKey, shifted, Block::main, quint32(typed), QString()};
}

KeyRow namedKey(int code, Qt::Key qtKey, quint32 x11Symbol, const QString& label, Qt::Key other = noQtKey) {
    return {code, qtKey, other, Block::main, x11Symbol, label};
}

// Keypad keys share Qt keys with the main block, so they need their own: Qt::Key_Asterisk is code
// 67 here but code 28, the shifted 8, among the main keys.
KeyRow keypadKey(int code, Qt::Key qtKey, quint32 x11Symbol) {
    return {code, qtKey, noQtKey, Block::keypad, x11Symbol, QString()};
}

// The codes of F1…F20 and of the keypad's 0…9, in that order.
constexpr int functionKeyCodes[] = {122, 120, 99,  118, 96,  97,  98, 100, 101, 109,
                                    103, 111, 105, 107, 113, 106, 64, 79,  80,  90};
// The codes are not consecutive: 7 is 89 and 8 is 91, because 90 belongs to F20. A list is
// therefore needed instead of an offset.
constexpr int keypadDigitCodes[] = {82, 83, 84, 85, 86, 87, 88, 89, 91, 92};

// Each code must appear once, and each Qt key once per block, since a later row would silently
// replace an earlier one in the tables.
QList<KeyRow> keyRows() {
    QList<KeyRow> rows{
        typingKey(0, 'a'),
        typingKey(1, 's'),
        typingKey(2, 'd'),
        typingKey(3, 'f'),
        typingKey(4, 'h'),
        typingKey(5, 'g'),
        typingKey(6, 'z'),
        typingKey(7, 'x'),
        typingKey(8, 'c'),
        typingKey(9, 'v'),
        typingKey(11, 'b'),
        typingKey(keyCode::q, 'q'),
        typingKey(keyCode::w, 'w'),
        typingKey(14, 'e'),
        typingKey(15, 'r'),
        typingKey(16, 'y'),
        typingKey(17, 't'),
        typingKey(18, '1', Qt::Key_Exclam),
        typingKey(19, '2', Qt::Key_At),
        typingKey(20, '3', Qt::Key_NumberSign),
        typingKey(21, '4', Qt::Key_Dollar),
        typingKey(22, '6', Qt::Key_AsciiCircum),
        typingKey(23, '5', Qt::Key_Percent),
        typingKey(24, '=', Qt::Key_Plus),
        typingKey(25, '9', Qt::Key_ParenLeft),
        typingKey(26, '7', Qt::Key_Ampersand),
        typingKey(27, '-', Qt::Key_Underscore),
        typingKey(28, '8', Qt::Key_Asterisk),
        typingKey(29, '0', Qt::Key_ParenRight),
        typingKey(30, ']', Qt::Key_BraceRight),
        typingKey(31, 'o'),
        typingKey(32, 'u'),
        typingKey(33, '[', Qt::Key_BraceLeft),
        typingKey(34, 'i'),
        typingKey(35, 'p'),
        typingKey(37, 'l'),
        typingKey(38, 'j'),
        typingKey(39, '\'', Qt::Key_QuoteDbl),
        typingKey(40, 'k'),
        typingKey(41, ';', Qt::Key_Colon),
        typingKey(42, '\\', Qt::Key_Bar),
        typingKey(keyCode::comma, ',', Qt::Key_Less),
        typingKey(44, '/', Qt::Key_Question),
        typingKey(45, 'n'),
        typingKey(46, 'm'),
        typingKey(47, '.', Qt::Key_Greater),
        typingKey(50, '`', Qt::Key_AsciiTilde),
        namedKey(keyCode::space, Qt::Key_Space, ' ', QStringLiteral("Space")),
        namedKey(keyCode::returnKey, Qt::Key_Return, keySymbol::returnKey, QStringLiteral("↩")),
        namedKey(keyCode::tab, Qt::Key_Tab, keySymbol::tab, QStringLiteral("⇥"), Qt::Key_Backtab),
        namedKey(keyCode::backspace, Qt::Key_Backspace, keySymbol::backspace, QStringLiteral("⌫")),
        namedKey(keyCode::escape, Qt::Key_Escape, keySymbol::escape, QString()),
        namedKey(keyCode::forwardDelete, Qt::Key_Delete, keySymbol::forwardDelete, QStringLiteral("⌦")),
        namedKey(114, Qt::Key_Help, keySymbol::insert, QString(), Qt::Key_Insert),
        namedKey(115, Qt::Key_Home, keySymbol::home, QStringLiteral("↖")),
        namedKey(119, Qt::Key_End, keySymbol::end, QStringLiteral("↘")),
        namedKey(116, Qt::Key_PageUp, keySymbol::pageUp, QStringLiteral("⇞")),
        namedKey(121, Qt::Key_PageDown, keySymbol::pageDown, QStringLiteral("⇟")),
        namedKey(keyCode::leftArrow, Qt::Key_Left, keySymbol::left, QStringLiteral("←")),
        namedKey(keyCode::rightArrow, Qt::Key_Right, keySymbol::right, QStringLiteral("→")),
        namedKey(keyCode::downArrow, Qt::Key_Down, keySymbol::down, QStringLiteral("↓")),
        namedKey(keyCode::upArrow, Qt::Key_Up, keySymbol::up, QStringLiteral("↑")),
        // Qt reports Enter with or without the keypad flag, so it is found among the main keys.
        namedKey(keyCode::keypadEnter, Qt::Key_Enter, keySymbol::keypadEnter, QStringLiteral("⌤")),
        keypadKey(65, Qt::Key_Period, keySymbol::keypadDecimal),
        keypadKey(67, Qt::Key_Asterisk, keySymbol::keypadMultiply),
        keypadKey(69, Qt::Key_Plus, keySymbol::keypadAdd),
        keypadKey(75, Qt::Key_Slash, keySymbol::keypadDivide),
        keypadKey(78, Qt::Key_Minus, keySymbol::keypadSubtract),
        keypadKey(81, Qt::Key_Equal, keySymbol::keypadEqual),
    };
    // The position drives everything: index 0 gives code 122, Qt::Key_F1, symbol 0xffbe and label
    // "F1".
    for (int index = 0; index < int(std::size(functionKeyCodes)); ++index) {
        rows << namedKey(functionKeyCodes[index], Qt::Key(Qt::Key_F1 + index),
                         keySymbol::functionOne + quint32(index), QStringLiteral("F%1").arg(index + 1));
    }
    // Digit 8, for example, gives code 91, Qt::Key_8 and symbol 0xffb8.
    for (int digit = 0; digit < int(std::size(keypadDigitCodes)); ++digit) {
        rows << keypadKey(keypadDigitCodes[digit], Qt::Key(Qt::Key_0 + digit),
                          keySymbol::keypadZero + quint32(digit));
    }
    return rows;
}

// The first two tables go from Qt key to code and are split by block, because one Qt key can mean
// two positions. The other two start from the code, which is unique across both blocks.
struct KeyTable {
    QHash<int, int> mainCodes;
    QHash<int, int> keypadCodes;
    QHash<int, quint32> x11Symbols;
    QHash<int, QString> labels;
};

const KeyTable& keyTable() {
    // A local static is built once, even when several threads arrive together, and lives until the
    // program ends, so the returned reference stays valid.
    static const KeyTable table = [] {
        KeyTable built;
        for (const KeyRow& row : keyRows()) {
            QHash<int, int>& codes = row.block == Block::keypad ? built.keypadCodes : built.mainCodes;
            codes.insert(row.qtKey, row.code);
            // Both names lead to one position: Qt::Key_1 and Qt::Key_Exclam each give code 18.
            if (row.otherQtKey != noQtKey) {
                codes.insert(row.otherQtKey, row.code);
            }
            built.x11Symbols.insert(row.code, row.x11Symbol);
            if (!row.label.isEmpty()) {
                built.labels.insert(row.code, row.label);
            }
        }
        return built;
    }();
    return table;
}

// A missing key must come back as none. QHash::value() would give 0 instead, which is the code of
// the A key.
template <typename Value> std::optional<Value> lookUp(const QHash<int, Value>& table, int key) {
    const auto entry = table.constFind(key);
    return entry == table.constEnd() ? std::nullopt : std::optional(*entry);
}

// Flags outside these four, such as Qt's keypad flag, are dropped, so two presses that differ only
// in those compare equal.
KeyModifiers modifiersOf(Qt::KeyboardModifiers qtModifiers) {
    KeyModifiers modifiers;
    modifiers.setFlag(KeyModifier::command, qtModifiers.testFlag(Qt::ControlModifier));
    modifiers.setFlag(KeyModifier::option, qtModifiers.testFlag(Qt::AltModifier));
    modifiers.setFlag(KeyModifier::control, qtModifiers.testFlag(Qt::MetaModifier));
    modifiers.setFlag(KeyModifier::shift, qtModifiers.testFlag(Qt::ShiftModifier));
    return modifiers;
}

// Qt names a key that types a character by that character's code point, upper-cased.
bool typesCharacter(int qtKey) {
    // Qt::Key_Escape is the lowest of Qt's keys without a character, far above the last Unicode
    // code point, so the range test leaves only code points for isPrint.
    return qtKey >= Qt::Key_Space && qtKey < Qt::Key_Escape && QChar::isPrint(char32_t(qtKey));
}

// One control character empties the whole text. Surrogates are let through because half of a pair
// never counts as printable by itself.
QString printableLowered(const QString& text) {
    for (const QChar unit : text) {
        if (!unit.isPrint() && !unit.isSurrogate()) {
            return QString();
        }
    }
    return text.toLower();
}

} // namespace

std::optional<int> keyCodes::fromQtKey(int qtKey, bool fromKeypad) {
    const KeyTable& table = keyTable();
    // A press with the keypad flag falls back to the main keys when the keypad has no such row.
    // Enter and the arrows rely on this: Qt::Key_Left with the flag still gives 123.
    if (const std::optional<int> code = fromKeypad ? lookUp(table.keypadCodes, qtKey) : std::nullopt) {
        return code;
    }
    return lookUp(table.mainCodes, qtKey);
}

std::optional<quint32> keyCodes::x11KeySymbol(int keyCode) {
    return lookUp(keyTable().x11Symbols, keyCode);
}

// None for letters, digits and Escape among others, so a caller needs another text for those.
std::optional<QString> keyCodes::label(int keyCode) {
    return lookUp(keyTable().labels, keyCode);
}

std::optional<KeyPress> KeyPress::fromQt(int qtKey, Qt::KeyboardModifiers qtModifiers, const QString& text) {
    KeyPress key;
    key.modifiers = modifiersOf(qtModifiers);
    if (qtKey == Qt::Key_Backtab) {
        // Qt reports Shift+Tab as a key of its own; on the Mac it is Tab with Shift held.
        key.modifiers |= KeyModifier::shift;
    }
    // -1 marks a key without a code, and the test at the end depends on it being negative.
    key.keyCode = keyCodes::fromQtKey(qtKey, qtModifiers.testFlag(Qt::KeypadModifier)).value_or(-1);
    if (typesCharacter(qtKey)) {
        const char32_t character = char32_t(qtKey);
        // Qt::Key_R is 'R', so the text is "r" whether or not Shift is held.
        key.keyText = QString::fromUcs4(&character, 1).toLower();
    } else if (qtKey == Qt::Key_unknown) {
        // A key Qt has no name for (some layouts' letters) is known only by what it types.
        key.keyText = printableLowered(text);
    }
    // One of the two is enough. A letter such as Ä has no row but keeps the text "ä", and an arrow
    // has a code but no text; a lone Shift has neither and is dropped.
    if (key.keyCode < 0 && key.keyText.isEmpty()) {
        return std::nullopt;
    }
    return key;
}

} // namespace vorla

/*
 * Checks that one key code stands for the same key in Qt, in X11 and in the label on screen. A Qt
 * key and its keypad flag are turned into a code, and the code is then looked up as an X11 symbol
 * and as a label. A sweep over many keys finds codes that X11 could not grab, a table pins single
 * keys, and KeyPress is checked for modifiers and text.
 */
#include "Foundation/KeyCodes.h"

#include <gtest/gtest.h>

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

// Every key Qt can report, with and without the keypad flag.
QList<std::pair<int, bool>> everyQtKey() {
    QList<std::pair<int, bool>> keys;
    // Two inclusive ranges: the printable ASCII keys, and the special keys from Escape to F35.
    // Each number is added twice, once per state of the keypad flag.
    for (const auto& [first, last] : {std::pair(int(Qt::Key_Space), int(Qt::Key_AsciiTilde)),
                                      std::pair(int(Qt::Key_Escape), int(Qt::Key_F35))}) {
        for (int key = first; key <= last; ++key) {
            keys << std::pair(key, false) << std::pair(key, true);
        }
    }
    return keys;
}

TEST(KeyCodesTest, EveryKeyQtReportsWithACodeCanBeGrabbedOnX11) {
    int translated = 0;
    for (const auto& [qtKey, fromKeypad] : everyQtKey()) {
        // Keys without a code are passed over; the rule applies to those that have one.
        if (const std::optional<int> code = keyCodes::fromQtKey(qtKey, fromKeypad)) {
            ++translated;
            EXPECT_TRUE(keyCodes::x11KeySymbol(*code)) << "Qt key " << qtKey << " gives code " << *code;
        }
    }
    // If fromQtKey found no codes, the loop would check nothing and still pass. A key that has a
    // code with and without the flag counts twice here.
    EXPECT_GT(translated, 100);
}

TEST(KeyCodesTest, AKeyIsTheSameKeyForQtForX11AndOnScreen) {
    const struct {
        const char* name;
        int qtKey;
        bool fromKeypad;
        int code;
        quint32 x11Symbol;
        std::optional<QString> label;
    } cases[] = {
        {"a letter", Qt::Key_K, false, 40, 'k', std::nullopt},
        {"a shifted symbol is its key's", Qt::Key_Exclam, false, 18, '1', std::nullopt},
        {"Space", Qt::Key_Space, false, keyCode::space, ' ', u"Space"_s},
        {"Shift+Tab is Tab", Qt::Key_Backtab, false, keyCode::tab, 0xff09, u"⇥"_s},
        {"keypad digit", Qt::Key_3, true, 85, 0xffb3, std::nullopt},
        {"keypad Enter", Qt::Key_Enter, true, keyCode::keypadEnter, 0xff8d, u"⌤"_s},
        {"Enter without the keypad flag", Qt::Key_Enter, false, keyCode::keypadEnter, 0xff8d, u"⌤"_s},
        {"keypad period", Qt::Key_Period, true, 65, 0xffae, std::nullopt},
        {"a key the keypad lacks falls back to the main keys", Qt::Key_Down, true, keyCode::downArrow, 0xff54,
         u"↓"_s},
        {"F1", Qt::Key_F1, false, 122, 0xffbe, u"F1"_s},
        {"F13", Qt::Key_F13, false, 105, 0xffca, u"F13"_s},
        {"F20", Qt::Key_F20, false, 90, 0xffd1, u"F20"_s},
        {"Insert sits where the Mac has Help", Qt::Key_Insert, false, 114, 0xff63, std::nullopt},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(keyCodes::fromQtKey(testCase.qtKey, testCase.fromKeypad), testCase.code) << testCase.name;
        EXPECT_EQ(keyCodes::x11KeySymbol(testCase.code), testCase.x11Symbol) << testCase.name;
        EXPECT_EQ(keyCodes::label(testCase.code), testCase.label) << testCase.name;
    }
    EXPECT_EQ(keyCodes::fromQtKey(Qt::Key_VolumeUp, false), std::nullopt);
    EXPECT_EQ(keyCodes::x11KeySymbol(keyCode::highest), std::nullopt);
}

TEST(KeyCodesTest, QtModifiersBecomeTheHotKeyMasks) {
    // With Ctrl held, K arrives as the control character 0x0b, yet keyText must be the plain
    // letter k. The four modifiers must give four separate bits, 0x1b00 together.
    const std::optional<KeyPress> press = KeyPress::fromQt(
        Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier, u"\x0b"_s);
    ASSERT_TRUE(press);
    EXPECT_EQ(press->modifiers.toInt(), 0x100U | 0x200U | 0x800U | 0x1000U);
    EXPECT_EQ(press->keyText, u"k"_s);
}

} // namespace
} // namespace vorla::testing

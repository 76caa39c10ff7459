/*
 * Checks the translation of Qt key presses into Mac key codes, Mac modifiers and the text of the
 * key itself. The table test sends one press per row through translate() and compares the whole
 * result, while the other tests cover presses that give no event, the repeat flag, and the helpers
 * that the finished event offers. An empty optional is how translate() reports a key without use.
 */
#include "Features/Overlay/Commands/OverlayKeyEvent.h"

#include <gtest/gtest.h>

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

const KeyModifiers noModifiers;
const KeyModifiers commandModifier = KeyModifier::command;
const KeyModifiers shiftModifier = KeyModifier::shift;
const KeyModifiers shiftCommand = KeyModifier::shift | KeyModifier::command;

// Spells out the translated event for a failure message, with the modifiers as the integer value
// of the set.
std::string describe(const OverlayKeyEvent& key) {
    return "code " + std::to_string(key.keyCode) + ", modifiers " + std::to_string(key.modifiers.toInt()) +
           ", text \"" + key.keyText.toStdString() + "\"" + (key.isRepeat ? ", repeat" : "");
}

TEST(OverlayKeyEventTest, QtKeysBecomeMacKeyCodesModifiersAndTheKeysOwnText) {
    // Each row gives the Qt key, its modifiers and text, then the expected code, modifiers, key
    // text and repeat flag. Qt's Control becomes Command, Meta becomes Control and Alt becomes
    // Option, while the keypad flag is dropped. Key text ignores Shift and control characters:
    // Ctrl+Shift+R arrives with the text 0x12 and must read "r" with code 15. Return, Tab,
    // Backspace and Escape lose their text altogether. A key with text but no known code gets -1,
    // so it can still be matched by its text.
    const struct {
        const char* name;
        int qtKey;
        Qt::KeyboardModifiers qtModifiers;
        QString text;
        OverlayKeyEvent expected;
    } cases[] = {
        {"Return", Qt::Key_Return, Qt::NoModifier, u"\r"_s, {36, noModifiers, QString(), false}},
        {"keypad Enter", Qt::Key_Enter, Qt::KeypadModifier, u"\r"_s, {76, noModifiers, QString(), false}},
        {"Ctrl+Return is Command-Return",
         Qt::Key_Return,
         Qt::ControlModifier,
         {},
         {36, commandModifier, {}, false}},
        {"Tab", Qt::Key_Tab, Qt::NoModifier, u"\t"_s, {48, noModifiers, QString(), false}},
        {"Shift+Tab arrives as Backtab",
         Qt::Key_Backtab,
         Qt::ShiftModifier,
         {},
         {48, shiftModifier, {}, false}},
        {"Backtab without the Shift flag",
         Qt::Key_Backtab,
         Qt::NoModifier,
         {},
         {48, shiftModifier, {}, false}},
        {"Backspace", Qt::Key_Backspace, Qt::NoModifier, u"\b"_s, {51, noModifiers, QString(), false}},
        {"Ctrl+Backspace", Qt::Key_Backspace, Qt::ControlModifier, {}, {51, commandModifier, {}, false}},
        {"Escape", Qt::Key_Escape, Qt::NoModifier, u"\x1b"_s, {53, noModifiers, QString(), false}},
        {"Down arrow drops the keypad flag",
         Qt::Key_Down,
         Qt::KeypadModifier,
         {},
         {125, noModifiers, {}, false}},
        {"Up arrow", Qt::Key_Up, Qt::NoModifier, {}, {126, noModifiers, {}, false}},
        {"Ctrl+Up", Qt::Key_Up, Qt::ControlModifier, {}, {126, commandModifier, {}, false}},
        {"digit 1", Qt::Key_1, Qt::NoModifier, u"1"_s, {18, noModifiers, u"1"_s, false}},
        {"digit 0", Qt::Key_0, Qt::NoModifier, u"0"_s, {29, noModifiers, u"0"_s, false}},
        {"keypad 3", Qt::Key_3, Qt::KeypadModifier, u"3"_s, {85, noModifiers, u"3"_s, false}},
        {"letter k", Qt::Key_K, Qt::NoModifier, u"k"_s, {40, noModifiers, u"k"_s, false}},
        {"Shift+R reads r", Qt::Key_R, Qt::ShiftModifier, u"R"_s, {15, shiftModifier, u"r"_s, false}},
        {"Ctrl+K types a control character but reads k",
         Qt::Key_K,
         Qt::ControlModifier,
         u"\x0b"_s,
         {40, commandModifier, u"k"_s, false}},
        {"Ctrl+Shift+R",
         Qt::Key_R,
         Qt::ControlModifier | Qt::ShiftModifier,
         u"\x12"_s,
         {15, shiftCommand, u"r"_s, false}},
        {"Alt is Option", Qt::Key_P, Qt::AltModifier, u"p"_s, {35, KeyModifier::option, u"p"_s, false}},
        {"Super is Control", Qt::Key_P, Qt::MetaModifier, {}, {35, KeyModifier::control, u"p"_s, false}},
        {"every modifier",
         Qt::Key_Z,
         Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier | Qt::MetaModifier,
         {},
         {6, KeyModifier::command | KeyModifier::shift | KeyModifier::option | KeyModifier::control, u"z"_s,
          false}},
        {"Ctrl+comma", Qt::Key_Comma, Qt::ControlModifier, {}, {43, commandModifier, u","_s, false}},
        {"a letter beyond ASCII",
         Qt::Key_Odiaeresis,
         Qt::NoModifier,
         u"ö"_s,
         {-1, noModifiers, u"ö"_s, false}},
        {"a key Qt cannot name, by its text",
         Qt::Key_unknown,
         Qt::NoModifier,
         u"Ж"_s,
         {-1, noModifiers, u"ж"_s, false}},
    };
    // A row without a translation ends the test, since the result is dereferenced next; a wrong
    // translation is reported and the loop goes on.
    for (const auto& testCase : cases) {
        const std::optional<OverlayKeyEvent> key =
            OverlayKeyEvent::translate(testCase.qtKey, testCase.qtModifiers, testCase.text, false);
        ASSERT_TRUE(key) << testCase.name;
        EXPECT_EQ(*key, testCase.expected) << testCase.name << ": " << describe(*key);
    }
}

TEST(OverlayKeyEventTest, KeysWithoutUseAreNotTranslatedAndRepeatsAreKept) {
    // Modifier keys pressed alone, Caps Lock and a media key have neither a code nor a text to
    // offer, so they give no event.
    for (const int qtKey : {int(Qt::Key_Shift), int(Qt::Key_Control), int(Qt::Key_Meta), int(Qt::Key_Alt),
                            int(Qt::Key_CapsLock), int(Qt::Key_VolumeUp)}) {
        EXPECT_FALSE(OverlayKeyEvent::translate(qtKey, Qt::NoModifier, {}, false)) << qtKey;
    }
    // An unknown key is known by its text alone. A Cyrillic letter is enough for an event in the
    // table above, but 0x01 is not printable and leaves nothing to identify the key by.
    EXPECT_FALSE(OverlayKeyEvent::translate(Qt::Key_unknown, Qt::ControlModifier, u"\x01"_s, false))
        << "a control character is no key text";

    const std::optional<OverlayKeyEvent> held =
        OverlayKeyEvent::translate(Qt::Key_Down, Qt::NoModifier, {}, true);
    ASSERT_TRUE(held);
    EXPECT_TRUE(held->isRepeat);
}

TEST(OverlayKeyEventTest, ReturnAndModifierSetsCompareExactly) {
    // Code 76 is the keypad's Enter, which has to count as Return although its code differs from
    // 36.
    const OverlayKeyEvent enter{76, noModifiers, {}, false};
    EXPECT_TRUE(enter.isReturn());
    // The extra parentheses keep the preprocessor from splitting the braced values at their commas
    // into several macro arguments.
    EXPECT_FALSE((OverlayKeyEvent{48, noModifiers, {}, false}).isReturn());

    const OverlayKeyEvent shiftCommandR{15, shiftCommand, u"r"_s, false};
    // The modifier set has to match as a whole. Shift and Command together contain Command, yet
    // asking for Command alone must fail, or one shortcut would also fire for the other.
    EXPECT_TRUE(shiftCommandR.is(u"r", shiftCommand));
    EXPECT_FALSE(shiftCommandR.is(u"r", commandModifier)) << "Shift-Command is not Command";
    EXPECT_FALSE(shiftCommandR.hasNoModifiers());
}

} // namespace
} // namespace vorla::testing

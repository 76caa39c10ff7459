/*
 * Checks with tables of inputs and results which key and modifier combinations are valid
 * shortcuts, how one is stored as JSON, how it is displayed and how a key press becomes one. The
 * key press table repeats refusals from the validity table, so both paths have to agree on them.
 * Rows carry no names; a failed one is recognised by the numbers or the text streamed after the
 * check.
 */
#include "Features/Settings/OverlayShortcut.h"

#include <gtest/gtest.h>

namespace vorla::testing {
namespace {

constexpr KeyModifiers command = KeyModifier::command;
constexpr KeyModifiers shift = KeyModifier::shift;
constexpr KeyModifiers option = KeyModifier::option;
constexpr KeyModifiers control = KeyModifier::control;
// Bits outside the four modifiers: the hot-key encoding's Caps Lock and its lowest bit.
constexpr KeyModifiers capsLock = KeyModifiers::fromInt(1024);
constexpr KeyModifiers lowestBit = KeyModifiers::fromInt(1);

TEST(OverlayShortcutTest, Validity) {
    const QString label = QStringLiteral("K");
    // Neighbouring rows mark the limits. Key code 127 passes and 128 does not; option or control
    // alone is enough, while shift alone or no modifier is not. Keys 12, 13 and 43 are refused
    // with command alone, but 12 with command and shift passes, so the whole modifier set counts.
    // A foreign bit or an empty label also refuses.
    const std::pair<OverlayShortcut, bool> cases[] = {
        {OverlayShortcut::defaultShortcut(), true},
        {{40, command | shift, label}, true},
        {{40, control, label}, true},
        {{127, option, label}, true},
        {{53, command, QStringLiteral("Esc")}, false},
        {{128, command, label}, false},
        {{40, shift, label}, false},
        {{40, {}, label}, false},
        {{40, command | lowestBit, label}, false},
        {{40, command, QString()}, false},
        {{12, command, QStringLiteral("Q")}, false},
        {{13, command, QStringLiteral("W")}, false},
        {{43, command, QStringLiteral(",")}, false},
        {{12, command | shift, QStringLiteral("Q")}, true},
    };
    for (const auto& [shortcut, valid] : cases) {
        EXPECT_EQ(shortcut.isValid(), valid) << shortcut.keyCode << "/" << shortcut.carbonModifiers.toInt();
    }
    EXPECT_EQ(OverlayShortcut::defaultShortcut(), (OverlayShortcut{49, option, QStringLiteral("Space")}));
}

TEST(OverlayShortcutTest, StoredJsonForm) {
    const OverlayShortcut shortcut{40, command | shift, QStringLiteral("K")};
    // Compared byte for byte, so the order of the keys and the lack of spaces belong to the stored
    // form. 768 is the number for command and shift together.
    EXPECT_EQ(shortcut.jsonData(), QByteArray(R"({"keyCode":40,"carbonModifiers":768,"keyLabel":"K"})"));
    EXPECT_EQ(OverlayShortcut::fromJsonData(shortcut.jsonData()), shortcut);
    // Reading is looser than writing: the keys may come in another order, and the unknown x is
    // ignored.
    EXPECT_EQ(OverlayShortcut::fromJsonData(R"({"keyLabel":"K","carbonModifiers":768,"keyCode":40,"x":1})"),
              shortcut);

    // Values of the wrong kind are refused, not converted. 4294967296 is 2^32, which would wrap to
    // 0 if cut to 32 bits, and 40.5 would become 40; both results would look like usable key
    // codes.
    const QByteArray refused[] = {
        "",
        "[]",
        "not json",
        R"({"keyCode":40,"carbonModifiers":768})",
        R"({"keyCode":-1,"carbonModifiers":768,"keyLabel":"K"})",
        R"({"keyCode":4294967296,"carbonModifiers":768,"keyLabel":"K"})",
        R"({"keyCode":40.5,"carbonModifiers":768,"keyLabel":"K"})",
        R"({"keyCode":"40","carbonModifiers":768,"keyLabel":"K"})",
        R"({"keyCode":40,"carbonModifiers":768,"keyLabel":7})",
    };
    for (const QByteArray& data : refused) {
        EXPECT_EQ(OverlayShortcut::fromJsonData(data), std::nullopt) << data.toStdString();
    }
}

TEST(OverlayShortcutTest, DisplayTextNamesModifiersInTheirFixedOrderThenTheKey) {
    // The flags combine into one number, so the order written here has no effect: the text puts
    // Control, Option, Shift and Command in that order, then the label. Validity is not asked for,
    // as the last row shows: it has no modifier and still gives K.
    const std::pair<OverlayShortcut, QString> cases[] = {
        {OverlayShortcut::defaultShortcut(), QStringLiteral("⌥Space")},
        {{126, command | shift, QStringLiteral("↑")}, QStringLiteral("⇧⌘↑")},
        {{40, command | shift | option | control, QStringLiteral("K")}, QStringLiteral("⌃⌥⇧⌘K")},
        // Bits that are no modifier show nothing.
        {{40, capsLock | option, QStringLiteral("K")}, QStringLiteral("⌥K")},
        {{40, {}, QStringLiteral("K")}, QStringLiteral("K")},
    };
    for (const auto& [shortcut, text] : cases) {
        EXPECT_EQ(shortcut.displayText(), text) << shortcut.carbonModifiers.toInt();
    }
}

TEST(OverlayShortcutTest, AKeyPressBecomesAShortcutOnlyWhenItCanBeOne) {
    struct Case {
        quint32 keyCode;
        KeyModifiers modifiers;
        QString characters;
        std::optional<OverlayShortcut> expected;
    };
    // The refusals at the end have two causes. Key 40 with no characters, or with the escape
    // character, yields no label to show. Shift alone, key 53, and key 12 with command would have
    // a label, but make a shortcut that isValid() refuses.
    const Case cases[] = {
        {49, option, QStringLiteral(" "), OverlayShortcut::defaultShortcut()},
        // Named keys take their label from the table, whatever they type.
        {126, command | shift, QString(), OverlayShortcut{126, command | shift, QStringLiteral("↑")}},
        {111, control, QString(), OverlayShortcut{111, control, QStringLiteral("F12")}},
        {36, command, QStringLiteral("\r"), OverlayShortcut{36, command, QStringLiteral("↩")}},
        // Other keys show what they type without modifiers, in upper case.
        {40, control | option, QStringLiteral("k"),
         OverlayShortcut{40, control | option, QStringLiteral("K")}},
        {41, command, QStringLiteral("ö"), OverlayShortcut{41, command, QStringLiteral("Ö")}},
        // Caps Lock's bit is dropped rather than making the shortcut invalid.
        {40, command | capsLock, QStringLiteral("k"), OverlayShortcut{40, command, QStringLiteral("K")}},
        {40, command, QString(), std::nullopt},
        {40, command, QStringLiteral("\x1b"), std::nullopt},
        {40, shift, QStringLiteral("k"), std::nullopt},
        {53, command, QStringLiteral("\x1b"), std::nullopt},
        {12, command, QStringLiteral("q"), std::nullopt},
    };
    for (const auto& c : cases) {
        // Both sides are optionals, so refusals and results go through the same comparison.
        EXPECT_EQ(OverlayShortcut::fromKeyPress(c.keyCode, c.modifiers, c.characters), c.expected)
            << c.keyCode << "/" << c.modifiers.toInt();
    }
}

} // namespace
} // namespace vorla::testing

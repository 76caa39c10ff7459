/*
 * Checks that linuxText swaps modifier glyphs for key names joined by plus signs and leaves other
 * glyphs and text alone.
 */
#include "Foundation/KeyGlyphs.h"

#include <gtest/gtest.h>

namespace vorla::testing {
namespace {

TEST(KeyGlyphsTest, ModifierGlyphsBecomeLinuxKeyNamesInQtsOrderAndOtherGlyphsStay) {
    const struct {
        const char16_t* designed;
        const char16_t* shown;
    } cases[] = {
        {u"⌘K", u"Ctrl+K"},
        {u"Deleted status. Undo with ⌘Z.", u"Deleted status. Undo with Ctrl+Z."},
        {u"⌥Space", u"Alt+Space"},
        {u"⌃⌥⇧⌘P", u"Ctrl+Alt+Shift+Super+P"},
        {u"⇧⌘↩", u"Ctrl+Shift+↩"},
        {u"⌥⌘K", u"Ctrl+Alt+K"},
        {u"⌃⇧Space", u"Shift+Super+Space"},
        {u"⇧⌘T or ⌥↑, then ⇧⌘P", u"Ctrl+Shift+T or Alt+↑, then Ctrl+Shift+P"},
        {u"↩ ⇥ ⌫ ↑ ↓ esc", u"↩ ⇥ ⌫ ↑ ↓ esc"},
        {u"", u""},
    };
    // Names come out as Ctrl, Alt, Shift, Super whatever order the glyphs had. ⌘ becomes Ctrl and
    // ⌃ becomes Super, so ⌃⇧Space gives Shift+Super+Space.
    for (const auto& [designed, shown] : cases) {
        EXPECT_EQ(keyGlyphs::linuxText(QStringView(designed)), QString::fromUtf16(shown))
            << QString::fromUtf16(designed).toStdString();
    }
}

} // namespace
} // namespace vorla::testing

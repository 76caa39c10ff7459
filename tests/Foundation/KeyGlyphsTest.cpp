#include "Foundation/KeyGlyphs.h"

#include <gtest/gtest.h>

namespace vorla::testing {
namespace {

TEST(KeyGlyphsTest, ModifierGlyphsBecomeLinuxKeyNamesAndOtherGlyphsStay) {
    const struct {
        const char16_t* designed;
        const char16_t* shown;
    } cases[] = {
        {u"⌘K", u"Ctrl+K"},
        {u"Deleted status. Undo with ⌘Z.", u"Deleted status. Undo with Ctrl+Z."},
        {u"⌥Space", u"Alt+Space"},
        {u"⌃⌥⇧⌘P", u"Super+Alt+Shift+Ctrl+P"},
        {u"⇧⌘↩", u"Shift+Ctrl+↩"},
        {u"↩ ⇥ ⌫ ↑ ↓ esc", u"↩ ⇥ ⌫ ↑ ↓ esc"},
        {u"", u""},
    };
    for (const auto& [designed, shown] : cases) {
        EXPECT_EQ(keyGlyphs::linuxText(QStringView(designed)), QString::fromUtf16(shown))
            << QString::fromUtf16(designed).toStdString();
    }
}

} // namespace
} // namespace vorla::testing

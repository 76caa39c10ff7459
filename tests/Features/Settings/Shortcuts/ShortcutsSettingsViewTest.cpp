#include "Features/Settings/Shortcuts/ShortcutsSettingsView.h"

#include "Features/Settings/AppPreferences.h"
#include "Features/Settings/InMemoryUserDefaults.h"
#include "Features/Settings/SettingsPageReader.h"

namespace vorla {
namespace {

TEST(ShortcutsSettingsViewTest, CloseWithBackspaceStartsOnAndWritesThePreference) {
    InMemoryUserDefaults defaults;
    AppPreferences preferences(&defaults);
    ShortcutsSettingsView page(preferences);
    SettingsSwitch& toggle = testing::switchNamed(page, QStringLiteral("Close with Backspace"));
    EXPECT_TRUE(toggle.isChecked());

    testing::press(toggle);
    EXPECT_FALSE(preferences.backspaceClosesOverlay());
    EXPECT_EQ(defaults.object(QStringLiteral("backspaceClosesOverlay")), UserDefaults::Value(false));

    preferences.setBackspaceClosesOverlay(true);
    EXPECT_TRUE(toggle.isChecked());
}

} // namespace
} // namespace vorla

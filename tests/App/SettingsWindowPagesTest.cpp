/*
 * Calls the page factories that settingsWindowPages returns for an isolated delegate and inspects
 * the widgets they build. One test looks up six sections and checks the widget class each yields;
 * the other walks the whole map and searches each page's visible text for Mac wording.
 */
#include "App/SettingsWindowPages.h"

#include "App/AppDelegate.h"
#include "Features/Settings/Aging/AgingSettingsView.h"
#include "Features/Settings/General/GeneralSettingsView.h"
#include "Features/Settings/Reminders/RemindersSettingsView.h"
#include "Features/Settings/SettingsPageReader.h"
#include "Features/Settings/Shortcuts/ShortcutsSettingsView.h"
#include "Features/Settings/Sounds/SoundsSettingsView.h"
#include "Features/Settings/Tags/TagsSettingsView.h"

#include <QWidget>
#include <gtest/gtest.h>

namespace vorla {
namespace {

// A section without an entry, an empty factory and a widget of another class all give false. The
// order of the conditions matters, because the iterator may be read only once it is known not to
// be the end.
template <typename Page> bool builds(const SettingsPages& pages, SettingsSection section, QWidget& parent) {
    const auto found = pages.find(section);
    return found != pages.end() && found->second && qobject_cast<Page*>(found->second(&parent)) != nullptr;
}

TEST(SettingsWindowPagesTest, EverySidebarEntryHasItsPage) {
    AppDelegate delegate(AppRuntimeEnvironment::isolated, {});
    const SettingsPages pages = settingsWindowPages(delegate, nullptr, std::nullopt);
    QWidget parent;
    EXPECT_TRUE(builds<GeneralSettingsView>(pages, SettingsSection::general, parent));
    EXPECT_TRUE(builds<AgingSettingsView>(pages, SettingsSection::aging, parent));
    EXPECT_TRUE(builds<RemindersSettingsView>(pages, SettingsSection::reminders, parent));
    EXPECT_TRUE(builds<SoundsSettingsView>(pages, SettingsSection::sounds, parent));
    EXPECT_TRUE(builds<ShortcutsSettingsView>(pages, SettingsSection::shortcuts, parent));
    EXPECT_TRUE(builds<TagsSettingsView>(pages, SettingsSection::tags, parent));
}

// The pages speak of this desktop: its tray, and keys by the names on a Linux keyboard.
TEST(SettingsWindowPagesTest, NoPageSpeaksOfTheMacsMenuBarOrItsKeys) {
    AppDelegate delegate(AppRuntimeEnvironment::isolated, {});
    const SettingsPages pages = settingsWindowPages(delegate, nullptr, std::nullopt);
    QWidget parent;
    for (const auto& [section, build] : pages) {
        // Joining with a line break keeps a phrase from matching across two texts: neighbouring
        // labels "menu" and "bar" become "menu\nbar", which does not contain "menu bar".
        const QString texts = testing::visibleTexts(*build(&parent)).join(u'\n');
        // The hyphen in "Command-" and "Option-" limits the match to key names, so the plain words
        // may still appear.
        for (const char* macWords : {"menu bar", "Command-", "Option-", "⌘", "⌥"}) {
            EXPECT_FALSE(texts.contains(QString::fromUtf8(macWords)))
                << settingsSectionTitle(section).toStdString() << ": " << macWords;
        }
    }
}

} // namespace
} // namespace vorla

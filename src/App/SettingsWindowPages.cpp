/*
 * Pairs each settings section with a function that builds its page under a given parent. No page
 * is built here; the functions carry the services their pages need. They refer to the delegate's
 * objects rather than copies, so the delegate must outlive the returned pages.
 */
#include "App/SettingsWindowPages.h"

#include "App/AppDelegate.h"
#include "Features/Settings/Aging/AgingSettingsView.h"
#include "Features/Settings/General/GeneralSettingsView.h"
#include "Features/Settings/Reminders/RemindersSettingsView.h"
#include "Features/Settings/Shortcuts/ShortcutsSettingsView.h"
#include "Features/Settings/Sounds/SoundsSettingsView.h"
#include "Features/Settings/Tags/TagsSettingsView.h"

namespace vorla {

SettingsPages settingsWindowPages(AppDelegate& delegate, NotificationSettings* notifications,
                                  const std::optional<QString>& releaseVersion) {
    AppPreferences& preferences = delegate.preferences();
    return {
        {SettingsSection::general,
         [&preferences, &delegate, releaseVersion](QWidget* parent) -> QWidget* {
             return new GeneralSettingsView(preferences, &delegate.launchAtLogin(), releaseVersion, parent);
         }},
        {SettingsSection::aging,
         [&preferences](QWidget* parent) -> QWidget* { return new AgingSettingsView(preferences, parent); }},
        {SettingsSection::reminders,
         [&preferences, notifications](QWidget* parent) -> QWidget* {
             return new RemindersSettingsView(preferences, notifications, parent);
         }},
        {SettingsSection::sounds,
         [&preferences, player = delegate.soundFeedback()](QWidget* parent) -> QWidget* {
             return new SoundsSettingsView(preferences, player, parent);
         }},
        {SettingsSection::shortcuts,
         [&preferences, &shortcuts = delegate.shortcuts()](QWidget* parent) -> QWidget* {
             return new ShortcutsSettingsView(preferences, shortcuts, parent);
         }},
        {SettingsSection::tags,
         [&store = delegate.store()](QWidget* parent) -> QWidget* {
             return new TagsSettingsView(store, parent);
         }},
    };
}

} // namespace vorla

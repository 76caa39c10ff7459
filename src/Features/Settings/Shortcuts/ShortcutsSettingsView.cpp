/*
 * Fills a settings page with two sections, the global shortcut first and then the overlay's; both
 * get the same preferences, and only the first gets the shortcut controller.
 */
#include "Features/Settings/Shortcuts/ShortcutsSettingsView.h"

#include "Features/Settings/Shortcuts/OverlaySettingsSection.h"
#include "Features/Settings/Shortcuts/ShortcutSettingsSection.h"

namespace vorla {

ShortcutsSettingsView::ShortcutsSettingsView(AppPreferences& preferences, ShortcutSettings& shortcut,
                                             QWidget* parent)
    : SettingsPage(parent) {
    addSection(new ShortcutSettingsSection(preferences, shortcut, this));
    addSection(new OverlaySettingsSection(preferences, this));
}

} // namespace vorla

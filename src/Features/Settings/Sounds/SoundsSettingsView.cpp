/*
 * Fills a settings page with the sound section alone, passing on the preferences and a player that
 * may be null.
 */
#include "Features/Settings/Sounds/SoundsSettingsView.h"

#include "Features/Settings/Sounds/SoundSettingsSection.h"

namespace vorla {

SoundsSettingsView::SoundsSettingsView(AppPreferences& preferences, SoundFeedback* player, QWidget* parent)
    : SettingsPage(parent) {
    addSection(new SoundSettingsSection(preferences, player, this));
}

} // namespace vorla

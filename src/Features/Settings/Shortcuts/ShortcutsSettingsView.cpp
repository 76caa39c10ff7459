#include "Features/Settings/Shortcuts/ShortcutsSettingsView.h"

#include "Features/Settings/Shortcuts/OverlaySettingsSection.h"

namespace vorla {

ShortcutsSettingsView::ShortcutsSettingsView(AppPreferences& preferences, QWidget* parent)
    : SettingsPage(parent) {
    addSection(new OverlaySettingsSection(preferences, this));
}

} // namespace vorla

#pragma once

#include "Features/Settings/Controls/SettingsPage.h"

namespace vorla {

class AppPreferences;
class ShortcutSettings;

// The Shortcuts page: the global shortcut that shows and hides Vorla, then the overlay's own keys.
class ShortcutsSettingsView final : public SettingsPage {
    Q_OBJECT

public:
    ShortcutsSettingsView(AppPreferences& preferences, ShortcutSettings& shortcut, QWidget* parent = nullptr);
};

} // namespace vorla

#pragma once

#include "Features/Settings/Controls/SettingsPage.h"

namespace vorla {

class AppPreferences;

// The Shortcuts page: the overlay's keys.
class ShortcutsSettingsView final : public SettingsPage {
    Q_OBJECT

public:
    explicit ShortcutsSettingsView(AppPreferences& preferences, QWidget* parent = nullptr);
};

} // namespace vorla

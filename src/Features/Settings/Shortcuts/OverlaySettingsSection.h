#pragma once

#include "Features/Settings/Controls/SettingsFormSection.h"

namespace vorla {

class AppPreferences;

// The Shortcuts page's "Overlay" section: whether Backspace can close the overlay.
class OverlaySettingsSection final : public SettingsFormSection {
    Q_OBJECT

public:
    explicit OverlaySettingsSection(AppPreferences& preferences, QWidget* parent = nullptr);
};

} // namespace vorla

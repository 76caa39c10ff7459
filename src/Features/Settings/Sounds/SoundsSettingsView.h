#pragma once

#include "Features/Settings/Controls/SettingsPage.h"

namespace vorla {

class AppPreferences;
class SoundFeedback;

// The Sounds page: whether Vorla answers saves, resolutions and undo with a short sound, and how loud.
class SoundsSettingsView final : public SettingsPage {
    Q_OBJECT

public:
    // The player is absent in isolated runs.
    SoundsSettingsView(AppPreferences& preferences, SoundFeedback* player, QWidget* parent = nullptr);
};

} // namespace vorla

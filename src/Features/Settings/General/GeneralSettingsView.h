#pragma once

#include "Features/Settings/Controls/SettingsPage.h"

#include <optional>

namespace vorla {

class AppPreferences;
class LaunchAtLoginSettings;

// The General page: launching at login, pasted tickets, and the update channel with the running version.
class GeneralSettingsView final : public SettingsPage {
    Q_OBJECT

public:
    // The version row shows only when the build has a release version. The login item may be absent
    // (isolated runs).
    GeneralSettingsView(AppPreferences& preferences, LaunchAtLoginSettings* launchAtLogin,
                        const std::optional<QString>& releaseVersion, QWidget* parent = nullptr);
};

} // namespace vorla

#pragma once

#include "Features/Settings/Root/SettingsPages.h"

#include <QString>
#include <optional>

namespace vorla {

class AppDelegate;
class NotificationSettings;

// The Settings window's six pages, each built from the services the delegate owns. The notification
// settings are absent where nothing schedules notifications; the version row shows only with a version.
SettingsPages settingsWindowPages(AppDelegate& delegate, NotificationSettings* notifications,
                                  const std::optional<QString>& releaseVersion);

} // namespace vorla

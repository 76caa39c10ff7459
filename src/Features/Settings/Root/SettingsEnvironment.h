#pragma once

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace vorla {

class AppPreferences;
class LaunchAtLoginSettings;
class NotificationSettings;

// What the Settings window's pages read and call, handed in by the app when it opens the window.
struct SettingsEnvironment {
    AppPreferences* preferences = nullptr;
    // Absent in isolated runs.
    LaunchAtLoginSettings* launchAtLogin = nullptr;
    NotificationSettings* notifications = nullptr;
    // The running release's version; none for a build without one.
    std::optional<QString> releaseVersion{};
    // Pages and sections that other parts of the app provide; a page without one shows empty.
    std::function<QWidget*(QWidget* parent)> soundsPage{};
    std::function<QWidget*(QWidget* parent)> shortcutSection{};
    std::function<QWidget*(QWidget* parent)> tagsPage{};
};

} // namespace vorla

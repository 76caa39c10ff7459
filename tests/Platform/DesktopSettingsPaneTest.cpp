#include "Platform/DesktopSettingsPane.h"

#include <gtest/gtest.h>

namespace vorla {
namespace {

using Pane = DesktopSettingsPane::Pane;

TEST(DesktopSettingsPaneTest, OnlyAKnownDesktopWithItsSettingsProgramInstalledHasAPane) {
    const QStringList installed{QStringLiteral("gnome-control-center"), QStringLiteral("systemsettings"),
                                QStringLiteral("xfce4-session-settings")};
    const auto find = [&](const QString& name) {
        return installed.contains(name) ? QStringLiteral("/usr/bin/") + name : QString();
    };
    struct Case {
        Pane pane;
        const char* desktops;
        std::optional<QStringList> expected;
    };
    const Case cases[] = {
        {Pane::notifications, "GNOME",
         QStringList{QStringLiteral("/usr/bin/gnome-control-center"), QStringLiteral("notifications")}},
        {Pane::notifications, "ubuntu:GNOME",
         QStringList{QStringLiteral("/usr/bin/gnome-control-center"), QStringLiteral("notifications")}},
        {Pane::notifications, "Unity",
         QStringList{QStringLiteral("/usr/bin/gnome-control-center"), QStringLiteral("notifications")}},
        {Pane::notifications, "openbox:KDE",
         QStringList{QStringLiteral("/usr/bin/systemsettings"), QStringLiteral("kcm_notifications")}},
        {Pane::notifications, "KDE",
         QStringList{QStringLiteral("/usr/bin/systemsettings"), QStringLiteral("kcm_notifications")}},
        {Pane::startupApplications, "KDE",
         QStringList{QStringLiteral("/usr/bin/systemsettings"), QStringLiteral("kcm_autostart")}},
        {Pane::startupApplications, "XFCE", QStringList{QStringLiteral("/usr/bin/xfce4-session-settings")}},
        // Known desktops whose program is not installed, unknown desktops and none at all have no pane.
        {Pane::startupApplications, "GNOME", std::nullopt},
        {Pane::notifications, "XFCE", std::nullopt},
        {Pane::notifications, "Openbox", std::nullopt},
        {Pane::notifications, "", std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DesktopSettingsPane::command(c.pane, QString::fromUtf8(c.desktops), find), c.expected)
            << c.desktops;
    }
}

} // namespace
} // namespace vorla

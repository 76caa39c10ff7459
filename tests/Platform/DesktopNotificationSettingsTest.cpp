/*
 * Checks how a desktop's name is turned into the command that opens its notification settings,
 * with the program lookup passed in so that the result does not depend on what the test machine
 * has installed.
 */
#include "Platform/DesktopNotificationSettings.h"

#include <gtest/gtest.h>

namespace vorla {
namespace {

using namespace Qt::StringLiterals;
using Command = DesktopNotificationSettings::Command;

TEST(DesktopNotificationSettingsTest, OpensTheSettingsProgramOfAKnownDesktopWhenItIsInstalled) {
    const QStringList installed{u"gnome-control-center"_s, u"systemsettings"_s};
    // Answers as a search of the PATH would: a full path when found, a null string when not.
    const auto findExecutable = [&](const QString& name) {
        return installed.contains(name) ? u"/usr/bin/"_s + name : QString();
    };
    // The name may be a colon-separated list: `ubuntu:GNOME` must give the same command as `GNOME`
    // alone.
    const struct {
        QString desktop;
        std::optional<Command> command;
    } cases[] = {
        {u"GNOME"_s, Command{u"/usr/bin/gnome-control-center"_s, {u"notifications"_s}}},
        {u"ubuntu:GNOME"_s, Command{u"/usr/bin/gnome-control-center"_s, {u"notifications"_s}}},
        {u"KDE"_s, Command{u"/usr/bin/systemsettings"_s, {u"kcm_notifications"_s}}},
        // Known, but its settings program is not installed.
        {u"XFCE"_s, std::nullopt},
        {u"openbox"_s, std::nullopt},
        {QString(), std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DesktopNotificationSettings::find(c.desktop, findExecutable), c.command)
            << c.desktop.toStdString();
    }
}

} // namespace
} // namespace vorla

/*
 * Covers the choice of a settings command and the start of it. The first test calls the static
 * `command` with a made-up program lookup, so it needs nothing from the machine. The second builds
 * a real pane from a changed environment and opens it to see the failure reported.
 */
#include "Platform/DesktopSettingsPane.h"

#include "support/CapturedLog.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vorla {
namespace {

using Pane = DesktopSettingsPane::Pane;

TEST(DesktopSettingsPaneTest, OnlyAKnownDesktopWithItsSettingsProgramInstalledHasAPane) {
    // The XFCE session program is here but its notification program is not, so XFCE has a startup
    // pane and no notifications pane. Having one pane says nothing about the other.
    const QStringList installed{QStringLiteral("gnome-control-center"), QStringLiteral("systemsettings"),
                                QStringLiteral("xfce4-session-settings")};
    const auto find = [&](const QString& name) {
        return installed.contains(name) ? QStringLiteral("/usr/bin/") + name : QString();
    };
    // `expected` holds the program's full path followed by its arguments; `nullopt` means the
    // desktop has no such pane.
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

TEST(DesktopSettingsPaneTest, ASettingsProgramThatCannotStartIsLogged) {
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    // Executable but no program: starting it fails the way a broken installation does.
    QFile program(bin.filePath(QStringLiteral("xfce4-notifyd-config")));
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.write("not a program\n");
    program.close();
    program.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    const QByteArray desktop = qgetenv("XDG_CURRENT_DESKTOP");
    // With the temporary folder as the whole PATH, the file written above is the only program the
    // lookup can find.
    qputenv("PATH", bin.path().toLocal8Bit());
    qputenv("XDG_CURRENT_DESKTOP", "XFCE");
    const DesktopSettingsPane pane(Pane::notifications);
    // The environment belongs to the whole process, so it is put back at once, before an assertion
    // can leave the test. This works because the pane finds its program while it is constructed.
    qputenv("PATH", path);
    // `qgetenv` gives a null array for a variable that was not set. Writing that back would leave
    // it set but empty, so it is removed instead.
    if (desktop.isNull()) {
        qunsetenv("XDG_CURRENT_DESKTOP");
    } else {
        qputenv("XDG_CURRENT_DESKTOP", desktop);
    }
    ASSERT_TRUE(pane.isAvailable());

    // Started only now, so the single warning counted must come from `open()`.
    const testing::CapturedLog log;
    EXPECT_FALSE(pane.open());
    EXPECT_EQ(log.warnings("vorla.desktop").size(), 1);
}

} // namespace
} // namespace vorla

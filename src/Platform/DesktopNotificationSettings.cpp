/*
 * Matches the session's desktop names against a small table and returns the first entry whose
 * program is installed, as a command that open() starts detached from this process. The lookup
 * takes the desktop names and the program search as parameters; the overload without parameters
 * supplies the real ones.
 */
#include "Platform/DesktopNotificationSettings.h"

#include <QProcess>
#include <QStandardPaths>

namespace vorla {

using namespace Qt::StringLiterals;

namespace {

// An empty argument means that the program is started without any.
struct KnownDesktop {
    QLatin1StringView name;
    QLatin1StringView program;
    QLatin1StringView argument;
};

// Fixed programs with fixed arguments: nothing from outside decides what runs.
constexpr KnownDesktop knownDesktops[] = {
    {"GNOME"_L1, "gnome-control-center"_L1, "notifications"_L1},
    {"Unity"_L1, "gnome-control-center"_L1, "notifications"_L1},
    {"KDE"_L1, "systemsettings"_L1, "kcm_notifications"_L1},
    {"XFCE"_L1, "xfce4-notifyd-config"_L1, {}},
};

} // namespace

std::optional<DesktopNotificationSettings::Command>
DesktopNotificationSettings::find(const QString& currentDesktop, const FindExecutable& findExecutable) {
    // The session's order decides before the table's: "ubuntu:GNOME" finds nothing for "ubuntu",
    // then matches GNOME whatever the case of the letters.
    for (const QString& desktop : currentDesktop.split(u':', Qt::SkipEmptyParts)) {
        for (const KnownDesktop& known : knownDesktops) {
            if (desktop.compare(known.name, Qt::CaseInsensitive) != 0) {
                continue;
            }
            const QString program = findExecutable(known.program);
            if (program.isEmpty()) {
                // A missing program does not end the search; a later desktop name may still match.
                continue;
            }
            return Command{program, known.argument.isEmpty() ? QStringList{} : QStringList{known.argument}};
        }
    }
    return std::nullopt;
}

std::optional<DesktopNotificationSettings::Command> DesktopNotificationSettings::find() {
    return find(qEnvironmentVariable("XDG_CURRENT_DESKTOP"),
                [](const QString& name) { return QStandardPaths::findExecutable(name); });
}

bool DesktopNotificationSettings::open(const Command& command) {
    return QProcess::startDetached(command.program, command.arguments);
}

} // namespace vorla

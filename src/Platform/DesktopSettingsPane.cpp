/*
 * Turns a pane and the session's desktop names into a command line, or none when no table row fits
 * with an installed program. The constructor does this once and keeps the result, so isAvailable()
 * and open() agree, and a program installed afterwards is noticed only by a new object. The static
 * command() takes its inputs as parameters and does not read the environment itself.
 */
#include "Platform/DesktopSettingsPane.h"

#include "Foundation/LogCategories.h"

#include <QProcess>
#include <QStandardPaths>

namespace vorla {
namespace {

// One row for each pair of desktop and pane; a null argument means that the program opens the pane
// by itself.
struct KnownPane {
    const char16_t* desktop;
    DesktopSettingsPane::Pane pane;
    const char16_t* program;
    const char16_t* argument;
};

using Pane = DesktopSettingsPane::Pane;

// The settings programs of the common desktops and the argument that opens each pane. Fixed programs with
// fixed arguments: nothing from outside decides what runs.
constexpr KnownPane knownPanes[] = {
    {u"GNOME", Pane::notifications, u"gnome-control-center", u"notifications"},
    {u"GNOME", Pane::startupApplications, u"gnome-session-properties", nullptr},
    {u"Unity", Pane::notifications, u"gnome-control-center", u"notifications"},
    {u"KDE", Pane::notifications, u"systemsettings", u"kcm_notifications"},
    {u"KDE", Pane::startupApplications, u"systemsettings", u"kcm_autostart"},
    {u"XFCE", Pane::notifications, u"xfce4-notifyd-config", nullptr},
    {u"XFCE", Pane::startupApplications, u"xfce4-session-settings", nullptr},
    {u"X-Cinnamon", Pane::notifications, u"cinnamon-settings", u"notifications"},
    {u"X-Cinnamon", Pane::startupApplications, u"cinnamon-settings", u"startup"},
    {u"MATE", Pane::notifications, u"mate-notification-properties", nullptr},
    {u"MATE", Pane::startupApplications, u"mate-session-properties", nullptr},
};

} // namespace

std::optional<QStringList> DesktopSettingsPane::command(Pane pane, const QString& currentDesktops,
                                                        const FindProgram& findProgram) {
    for (const QString& desktop : currentDesktops.split(u':', Qt::SkipEmptyParts)) {
        for (const KnownPane& known : knownPanes) {
            // Both the pane and the name must fit. Unity has no row for startup applications, so
            // "Unity" alone gives none for that pane, while "Unity:GNOME" goes on to GNOME's row.
            if (known.pane != pane ||
                desktop.compare(QString::fromUtf16(known.desktop), Qt::CaseInsensitive) != 0) {
                continue;
            }
            const QString program = findProgram(QString::fromUtf16(known.program));
            if (program.isEmpty()) {
                continue;
            }
            // The program's path comes first and its argument, if any, second; open() relies on
            // this order. KDE's startup pane gives the path of systemsettings followed by
            // "kcm_autostart".
            QStringList command{program};
            if (known.argument != nullptr) {
                command << QString::fromUtf16(known.argument);
            }
            return command;
        }
    }
    return std::nullopt;
}

DesktopSettingsPane::DesktopSettingsPane(Pane pane)
    : m_command(command(pane, qEnvironmentVariable("XDG_CURRENT_DESKTOP"),
                        [](const QString& name) { return QStandardPaths::findExecutable(name); })) {}

bool DesktopSettingsPane::open() const {
    if (!m_command) {
        return false;
    }
    // A stored command has at least the program, so front() is valid; mid(1) is empty when there
    // is no argument.
    if (!QProcess::startDetached(m_command->front(), m_command->mid(1))) {
        qCWarning(logs::desktop).noquote()
            << QStringLiteral("The desktop's settings could not be opened with %1.").arg(m_command->front());
        return false;
    }
    return true;
}

} // namespace vorla

#include "App/ApplicationIcon.h"
#include "App/VorlaApp.h"
#include "Foundation/KeyGlyphs.h"
#include "Platform/SingleInstance.h"
#include "Platform/TerminationSignals.h"
#include "Platform/X11Display.h"

#include <QApplication>
#include <QSystemTrayIcon>
#include <cstdio>

namespace {

// Vorla runs on X11 (XWayland on a Wayland desktop): its hot key and overlay placement need it. A
// platform chosen explicitly, such as offscreen for screenshots, is left alone.
bool prepareDisplay() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "xcb");
    }
    return qgetenv("QT_QPA_PLATFORM") != "xcb" || vorla::x11::canOpenDisplay();
}

void say(const QString& line) {
    std::fprintf(stderr, "%s\n", qUtf8Printable(line));
}

} // namespace

int main(int argc, char** argv) {
    const vorla::AppRuntimeEnvironment environment = vorla::currentAppRuntimeEnvironment();
    if (!prepareDisplay()) {
        say(QStringLiteral(
            "Vorla needs a graphical desktop: no X11 display could be opened (is DISPLAY set?)."));
        return 1;
    }

    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vorla"));
    QApplication::setApplicationVersion(QStringLiteral(VORLA_VERSION));
    QApplication::setDesktopFileName(QStringLiteral(VORLA_APPLICATION_ID));
    QApplication::setWindowIcon(vorla::applicationIcon());

    // Only live runs are the user's one instance; isolated runs share nothing and may run side by side.
    std::unique_ptr<vorla::SingleInstance> instance;
    if (environment == vorla::AppRuntimeEnvironment::live) {
        const auto socketPath = vorla::SingleInstance::defaultSocketPath();
        auto claim =
            socketPath ? vorla::SingleInstance::claim(*socketPath) : std::unexpected(socketPath.error());
        if (!claim) {
            if (claim.error().kind == vorla::SingleInstance::ClaimError::Kind::alreadyRunning) {
                say(QStringLiteral("Vorla is already running."));
                return 0;
            }
            say(QStringLiteral("Vorla could not make sure it runs only once: %1.")
                    .arg(claim.error().message));
            return 1;
        }
        instance = std::move(*claim);
    }

    vorla::VorlaApp app(environment, QApplication::arguments());
    // Stopped by the session or a terminal, Vorla quits as from its menu.
    vorla::TerminationSignals termination;
    QObject::connect(&termination, &vorla::TerminationSignals::terminationRequested, &application,
                     &QCoreApplication::quit);
    if (app.overlayMenu() != nullptr && !QSystemTrayIcon::isSystemTrayAvailable()) {
        // Without a tray this line is the only place to learn that the hot key does not work.
        const std::optional<QString> problem = app.hotKeyProblem();
        const QString shortcut =
            vorla::keyGlyphs::linuxText(app.delegate().preferences().shortcut().displayText());
        say(QStringLiteral("Vorla is running without a tray icon, since this desktop has no system tray. %1")
                .arg(problem ? *problem : QStringLiteral("Press %1 to open Vorla.").arg(shortcut)));
    }
    return QApplication::exec();
}

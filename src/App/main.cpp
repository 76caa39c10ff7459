#include "App/ApplicationIcon.h"
#include "App/CommandLine.h"
#include "App/VorlaApp.h"
#include "Foundation/LogCategories.h"
#include "Platform/SingleInstance.h"
#include "Platform/TerminationSignals.h"
#include "Platform/WaylandDisplay.h"
#include "Platform/X11Display.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <optional>

namespace {

// Vorla runs on X11 (XWayland on a Wayland desktop): its hot key and overlay placement need it. On a
// Wayland desktop without any X11 display it runs on Qt's Wayland platform, without a hot key of its own.
// A platform chosen explicitly, such as offscreen for screenshots, is left alone. Says why when none opens.
std::optional<QString> prepareDisplay() {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        if (qgetenv("QT_QPA_PLATFORM") != "xcb" || vorla::x11::canOpenDisplay()) {
            return std::nullopt;
        }
    } else if (vorla::x11::canOpenDisplay()) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        return std::nullopt;
    } else if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        if (vorla::wayland::hasPlatformPlugin()) {
            qputenv("QT_QPA_PLATFORM", "wayland");
            return std::nullopt;
        }
        return QStringLiteral("Vorla needs a graphical desktop: no X11 display could be opened, and Qt's "
                              "Wayland platform is not installed (package qt6-wayland).");
    }
    return QStringLiteral(
        "Vorla needs a graphical desktop: no X11 display could be opened (is DISPLAY set?).");
}

void say(const QString& line) {
    std::fprintf(stderr, "%s\n", qUtf8Printable(line));
}

QStringList processArguments(int argc, char** argv) {
    QStringList arguments;
    for (int index = 0; index < argc; ++index) {
        arguments << QString::fromLocal8Bit(argv[index]);
    }
    return arguments;
}

} // namespace

int main(int argc, char** argv) {
    QCoreApplication::setApplicationName(QStringLiteral("Vorla"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VORLA_VERSION));
    // Qt's own options are still in the list here, so only what needs no display is decided now.
    if (const vorla::CommandLine early = vorla::CommandLine::parse(processArguments(argc, argv));
        early.action == vorla::CommandLine::Action::printHelp ||
        early.action == vorla::CommandLine::Action::printVersion) {
        // --help and --version answer without a display.
        const QCoreApplication core(argc, argv);
        vorla::CommandLine::printAndExit(QCoreApplication::arguments());
    }

    const vorla::AppRuntimeEnvironment environment = vorla::currentAppRuntimeEnvironment();
    if (const std::optional<QString> problem = prepareDisplay()) {
        say(*problem);
        return 1;
    }

    QApplication application(argc, argv);
    QApplication::setDesktopFileName(QStringLiteral(VORLA_APPLICATION_ID));
    QApplication::setWindowIcon(vorla::applicationIcon());
    const vorla::CommandLine command = vorla::CommandLine::parse(QApplication::arguments());
    if (command.action == vorla::CommandLine::Action::fail) {
        say(QStringLiteral("%1\nTry “vorla --help” for the options.").arg(command.message));
        return 2;
    }

    // Only live runs are the user's one instance; isolated runs share nothing and may run side by side.
    std::unique_ptr<vorla::SingleInstance> instance;
    if (environment == vorla::AppRuntimeEnvironment::live) {
        const auto socketPath = vorla::SingleInstance::defaultSocketPath();
        auto claim =
            socketPath ? vorla::SingleInstance::claim(*socketPath) : std::unexpected(socketPath.error());
        if (!claim) {
            if (claim.error().kind == vorla::SingleInstance::ClaimError::Kind::alreadyRunning) {
                const auto sent = vorla::SingleInstance::send(
                    *socketPath, vorla::instanceRequestWord(command.requestForRunningInstance()));
                if (!sent) {
                    say(QStringLiteral("Vorla is running but could not be reached: %1.").arg(sent.error()));
                    return 1;
                }
                return 0;
            }
            say(QStringLiteral("Vorla could not make sure it runs only once: %1.")
                    .arg(claim.error().message));
            return 1;
        }
        instance = std::move(*claim);
    }

    vorla::VorlaApp app(environment, QApplication::arguments());
    if (instance) {
        QObject::connect(instance.get(), &vorla::SingleInstance::requestReceived, &app,
                         [&app](const QString& word) {
                             if (const auto request = vorla::instanceRequestFromWord(word)) {
                                 app.perform(*request);
                             } else {
                                 qCWarning(vorla::logs::singleInstance)
                                     << "A later start sent a request that is not one of ours.";
                             }
                         });
    }
    // Stopped by the session or a terminal, Vorla quits as from its menu.
    vorla::TerminationSignals termination;
    QObject::connect(&termination, &vorla::TerminationSignals::terminationRequested, &application,
                     &QCoreApplication::quit);
    for (const QString& problem : app.announceLaunchProblems()) {
        say(problem);
    }
    if (command.request) {
        // A first start asked to show the overlay shows it once the event loop runs.
        QTimer::singleShot(0, &app, [&app, request = *command.request] { app.perform(request); });
    }
    return QApplication::exec();
}

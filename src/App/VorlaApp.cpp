#include "App/VorlaApp.h"

#include <QGuiApplication>

namespace vorla {

VorlaApp::VorlaApp(AppRuntimeEnvironment environment, const QStringList& arguments, QObject* parent)
    : QObject(parent)
    , m_delegate(environment, arguments) {
    // Vorla lives in the tray: closing the Settings window, often the last one, must not end it.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    m_delegate.openSettingsWindow = [this] { openSettingsWindow(); };
    connect(qApp, &QCoreApplication::aboutToQuit, &m_delegate, &AppDelegate::applicationWillTerminate);

    if (environment == AppRuntimeEnvironment::live) {
        m_overlayMenu = std::make_unique<OverlayMenu>();
        connect(m_overlayMenu.get(), &OverlayMenu::settingsRequested, &m_delegate,
                &AppDelegate::showSettings);
        connect(m_overlayMenu.get(), &OverlayMenu::checkForUpdatesRequested, &m_delegate,
                &AppDelegate::checkForUpdates);
        connect(&m_delegate.softwareUpdates(), &SoftwareUpdateController::canCheckForUpdatesChanged,
                m_overlayMenu.get(), &OverlayMenu::setCanCheckForUpdates);
        connect(m_overlayMenu.get(), &OverlayMenu::quitRequested, qApp, &QCoreApplication::quit,
                Qt::QueuedConnection);
        m_overlayMenu->trayIcon().show();
    }
    // Launching has finished once the event loop runs.
    QMetaObject::invokeMethod(&m_delegate, &AppDelegate::applicationDidFinishLaunching, Qt::QueuedConnection);
}

VorlaApp::~VorlaApp() {
    delete m_settingsWindow;
}

void VorlaApp::openSettingsWindow() {
    // A single-window scene: while the window is open, the delegate only brings it to the front.
    if (m_settingsWindow) {
        return;
    }
    const QString version = QCoreApplication::applicationVersion();
    m_settingsWindow = new SettingsWindow({
        .preferences = &m_delegate.preferences(),
        .launchAtLogin = &m_delegate.launchAtLogin(),
        .releaseVersion = version.isEmpty() ? std::nullopt : std::optional(version),
    });
    m_settingsWindow->show();
}

} // namespace vorla

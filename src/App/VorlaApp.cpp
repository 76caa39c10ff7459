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
        connect(m_overlayMenu.get(), &OverlayMenu::quitRequested, qApp, &QCoreApplication::quit,
                Qt::QueuedConnection);
        m_overlayMenu->trayIcon().show();
    }
}

VorlaApp::~VorlaApp() {
    delete m_settingsWindow;
}

void VorlaApp::openSettingsWindow() {
    // A single-window scene: while the window is open, the delegate only brings it to the front.
    if (m_settingsWindow) {
        return;
    }
    m_settingsWindow = new SettingsWindow;
    m_settingsWindow->show();
}

} // namespace vorla

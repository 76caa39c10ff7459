/*
 * Joins the application delegate to the tray menu and the Settings window, then launches it. The
 * constructor makes its connections before applicationDidFinishLaunching() and afterwards copies
 * the current errors into the menu. Outside live runs m_overlayMenu stays null, which leaves out
 * the tray and the launch announcements, while perform() still passes requests to the delegate.
 * The Settings window is made on demand, through a callback set on the delegate.
 */
#include "App/VorlaApp.h"

#include "App/SettingsWindowPages.h"
#include "Features/Settings/Root/SettingsRootView.h"
#include "Foundation/KeyGlyphs.h"
#include "Platform/X11Display.h"

#include <QGuiApplication>
#include <QSystemTrayIcon>

namespace vorla {

VorlaApp::VorlaApp(AppRuntimeEnvironment environment, const QStringList& arguments, QObject* parent)
    : QObject(parent)
    , m_delegate(environment, arguments) {
    // Vorla lives in the tray: closing the Settings window, often the last one, must not end it.
    QGuiApplication::setQuitOnLastWindowClosed(false);
    // Set before launching, so a request for Settings made during launch already finds it.
    m_delegate.openSettingsWindow = [this] { openSettingsWindow(); };
    connect(qApp, &QCoreApplication::aboutToQuit, &m_delegate, &AppDelegate::applicationWillTerminate);

    if (environment == AppRuntimeEnvironment::live) {
        m_overlayMenu = std::make_unique<OverlayMenu>();
        connect(m_overlayMenu.get(), &OverlayMenu::settingsRequested, &m_delegate,
                &AppDelegate::showSettings);
        connect(m_overlayMenu.get(), &OverlayMenu::shortcutSettingsRequested, this,
                &VorlaApp::showShortcutSettings);
        connect(m_overlayMenu.get(), &OverlayMenu::checkForUpdatesRequested, &m_delegate,
                &AppDelegate::checkForUpdates);
        connect(&m_delegate.softwareUpdates(), &SoftwareUpdateController::canCheckForUpdatesChanged,
                m_overlayMenu.get(), &OverlayMenu::setCanCheckForUpdates);
        // Queued, so the menu's own signal handling has returned before the application begins to
        // quit.
        connect(m_overlayMenu.get(), &OverlayMenu::quitRequested, qApp, &QCoreApplication::quit,
                Qt::QueuedConnection);
        connect(m_overlayMenu.get(), &OverlayMenu::toggleOverlayRequested, &m_delegate,
                [this] { m_delegate.toggleOverlay(); });
        OverlayController& overlay = m_delegate.overlayController();
        connect(&overlay, &OverlayController::isVisibleChanged, m_overlayMenu.get(),
                [this, &overlay] { m_overlayMenu->setOverlayVisible(overlay.isVisible()); });
        connect(&m_delegate.shortcuts(), &ShortcutController::registrationErrorChanged, m_overlayMenu.get(),
                [this] { m_overlayMenu->setRegistrationError(hotKeyProblem()); });
        // The Wayland hint names the shortcut, so the text has to be built again when the shortcut
        // changes, even if the registration error stays the same.
        connect(&m_delegate.preferences(), &AppPreferences::shortcutChanged, m_overlayMenu.get(),
                [this] { m_overlayMenu->setRegistrationError(hotKeyProblem()); });
        // The store logs why it could not load; until the overlay tells it, the tray menu does.
        connect(&m_delegate.store(), &ThreadStore::loadErrorChanged, m_overlayMenu.get(),
                [this] { m_overlayMenu->setLoadError(m_delegate.store().loadError()); });
    }
    m_delegate.applicationDidFinishLaunching();
    if (m_overlayMenu) {
        // Sets the starting state, since the connections above report only changes: on Wayland
        // through X11 there is a hint to show even when no error was ever signalled.
        m_overlayMenu->setRegistrationError(hotKeyProblem());
        m_overlayMenu->setLoadError(m_delegate.store().loadError());
        m_overlayMenu->trayIcon().show();
    }
}

// The one message about the hot key for the tray menu, or nothing when there is no problem to
// tell. In a Wayland session on the xcb platform it always has a value, because the hint applies
// even when registration succeeded.
std::optional<QString> VorlaApp::hotKeyProblem() {
    const std::optional<QString>& error = m_delegate.shortcuts().registrationError();
    // Without X11 at all the error itself tells the user what to bind; only through XWayland does the key
    // reach Vorla now and then.
    if (!x11::isWaylandSession() || QGuiApplication::platformName() != u"xcb") {
        return error;
    }
    const QString wayland =
        QStringLiteral("On Wayland, %1 reaches Vorla only while an X11 window has the keyboard: bind "
                       "“vorla --toggle” to a key in your desktop's keyboard settings.")
            .arg(keyGlyphs::linuxText(m_delegate.preferences().shortcut().displayText()));
    // With an error "E." the user reads "E. On Wayland, …"; without one, the hint alone.
    return error ? *error + u' ' + wayland : wayland;
}

void VorlaApp::perform(InstanceRequest request) {
    switch (request) {
    case InstanceRequest::show:
        m_delegate.showOverlay();
        return;
    case InstanceRequest::hide:
        m_delegate.hideOverlay();
        return;
    case InstanceRequest::toggle:
        m_delegate.toggleOverlay();
        return;
    case InstanceRequest::settings:
        m_delegate.showSettings();
        return;
    }
}

// Returns the problems it announced, in the order told: the hot key or missing tray first, then
// the threads. Runs without a tray menu announce nothing and return an empty list.
QStringList VorlaApp::announceLaunchProblems() {
    if (!m_overlayMenu) {
        return {};
    }
    QStringList problems;
    if (!QSystemTrayIcon::isSystemTrayAvailable()) {
        // Without a tray this is the only place to learn whether the hot key works.
        const QString shortcut = keyGlyphs::linuxText(m_delegate.preferences().shortcut().displayText());
        // The hot key problem takes the place of the "Press …" sentence, so the user is not told
        // to press a key that may not work.
        problems << QStringLiteral("Vorla is running without a tray icon, since this desktop has no system "
                                   "tray. %1")
                        .arg(hotKeyProblem().value_or(
                            QStringLiteral("Press %1 to open Vorla.").arg(shortcut)));
    } else if (const std::optional<QString>& error = m_delegate.shortcuts().registrationError()) {
        // With a tray only a real registration error is announced; the Wayland hint is left to the
        // tray menu.
        problems << *error;
    }
    if (const std::optional<QString>& error = m_delegate.store().loadError()) {
        problems << QStringLiteral("Saved threads could not be loaded. ") + *error;
    }
    for (const QString& problem : std::as_const(problems)) {
        m_delegate.notifyProblem(problem);
    }
    return problems;
}

VorlaApp::~VorlaApp() {
    // The window's pages were built from the delegate and m_notificationSettings, so it is deleted
    // here, before the members are destroyed.
    delete m_settingsWindow;
}

void VorlaApp::showShortcutSettings() {
    // This comes first because the window may not exist until the delegate has called
    // openSettingsWindow(); the section can be selected only once it does.
    m_delegate.showSettings();
    if (m_settingsWindow) {
        m_settingsWindow->root().select(SettingsSection::shortcuts);
    }
}

void VorlaApp::openSettingsWindow() {
    // A single-window scene: while the window is open, the delegate only brings it to the front.
    if (m_settingsWindow) {
        return;
    }
    const QString version = QCoreApplication::applicationVersion();
    // An empty application version is passed as no value, so the pages can tell a missing version
    // from a real one.
    m_settingsWindow = new SettingsWindow(settingsWindowPages(
        m_delegate, &m_notificationSettings, version.isEmpty() ? std::nullopt : std::optional(version)));
    m_settingsWindow->show();
}

} // namespace vorla

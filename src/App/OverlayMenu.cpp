#include "App/OverlayMenu.h"

#include "App/ApplicationIcon.h"

namespace vorla {

OverlayMenu::OverlayMenu(QObject* parent)
    : QObject(parent)
    , m_toggleOverlay(
          m_menu.addAction(QStringLiteral("Show Vorla"), this, &OverlayMenu::toggleOverlayRequested))
    , m_errorSeparator(m_menu.addSeparator())
    , m_registrationError(m_menu.addAction(QString(), this, &OverlayMenu::shortcutSettingsRequested))
    , m_loadError(m_menu.addAction(QString())) {
    m_errorSeparator->setVisible(false);
    m_registrationError->setVisible(false);
    // Only the shortcut's problem has a remedy at hand: recording it again, or choosing another.
    m_loadError->setVisible(false);
    m_loadError->setEnabled(false);

    m_menu.addSeparator();
    // No key shortcuts are shown: a tray menu, often drawn by the panel, never hears them.
    m_menu.addAction(QStringLiteral("Settings…"), this, &OverlayMenu::settingsRequested);
    m_checkForUpdates =
        m_menu.addAction(QStringLiteral("Check for Updates…"), this, &OverlayMenu::checkForUpdatesRequested);
    m_checkForUpdates->setEnabled(false);
    m_menu.addSeparator();
    m_menu.addAction(QStringLiteral("Quit Vorla"), this, &OverlayMenu::quitRequested);

    m_trayIcon.setIcon(applicationTrayIcon());
    m_trayIcon.setToolTip(QStringLiteral("Vorla"));
    // The menu opens on a right click, drawn by Qt or by the panel; a left click toggles the overlay.
    m_trayIcon.setContextMenu(&m_menu);
    connect(&m_trayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger) {
            Q_EMIT toggleOverlayRequested();
        }
    });
}

void OverlayMenu::setOverlayVisible(bool visible) {
    m_toggleOverlay->setText(visible ? QStringLiteral("Hide Vorla") : QStringLiteral("Show Vorla"));
}

void OverlayMenu::setRegistrationError(const std::optional<QString>& error) {
    showError(m_registrationError, error);
}

void OverlayMenu::setLoadError(const std::optional<QString>& error) {
    // The reason may quote a thread's title: an "&" in it stays a character.
    showError(m_loadError, error ? std::optional(QStringLiteral("Saved threads could not be loaded. ") +
                                                 QString(*error).replace(u'&', QStringLiteral("&&")))
                                 : std::nullopt);
    // Seen on hovering the icon, before the menu is ever opened; the reason itself is in the menu.
    m_trayIcon.setToolTip(error ? QStringLiteral("Vorla\nSaved threads could not be loaded.")
                                : QStringLiteral("Vorla"));
}

void OverlayMenu::showError(QAction* action, const std::optional<QString>& error) {
    action->setText(error.value_or(QString()));
    action->setVisible(error.has_value());
    m_errorSeparator->setVisible(m_registrationError->isVisible() || m_loadError->isVisible());
}

void OverlayMenu::setCanCheckForUpdates(bool canCheck) {
    m_checkForUpdates->setEnabled(canCheck);
}

} // namespace vorla

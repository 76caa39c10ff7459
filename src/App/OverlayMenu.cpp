#include "App/OverlayMenu.h"

#include <QCursor>

namespace vorla {

OverlayMenu::OverlayMenu(QObject* parent)
    : QObject(parent)
    , m_toggleOverlay(
          m_menu.addAction(QStringLiteral("Show Vorla"), this, &OverlayMenu::toggleOverlayRequested))
    , m_errorSeparator(m_menu.addSeparator())
    , m_registrationError(m_menu.addAction(QString())) {
    m_errorSeparator->setVisible(false);
    m_registrationError->setVisible(false);
    m_registrationError->setEnabled(false);

    m_menu.addSeparator();
    m_menu.addAction(QStringLiteral("Settings…"), QKeySequence(Qt::CTRL | Qt::Key_Comma), this,
                     &OverlayMenu::settingsRequested);
    m_checkForUpdates =
        m_menu.addAction(QStringLiteral("Check for Updates…"), this, &OverlayMenu::checkForUpdatesRequested);
    m_checkForUpdates->setEnabled(false);
    m_menu.addSeparator();
    m_menu.addAction(QStringLiteral("Quit Vorla"), QKeySequence(Qt::CTRL | Qt::Key_Q), this,
                     &OverlayMenu::quitRequested);

    m_trayIcon.setIcon(QIcon(QStringLiteral(":/icons/vorla.png")));
    m_trayIcon.setToolTip(QStringLiteral("Vorla"));
    m_trayIcon.setContextMenu(&m_menu);
    // The menu opens on a plain click as well, as a pull-down menu does.
    connect(&m_trayIcon, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger) {
            m_menu.popup(QCursor::pos());
        }
    });
}

void OverlayMenu::setOverlayVisible(bool visible) {
    m_toggleOverlay->setText(visible ? QStringLiteral("Hide Vorla") : QStringLiteral("Show Vorla"));
}

void OverlayMenu::setRegistrationError(const std::optional<QString>& error) {
    m_registrationError->setText(error.value_or(QString()));
    m_registrationError->setVisible(error.has_value());
    m_errorSeparator->setVisible(error.has_value());
}

void OverlayMenu::setCanCheckForUpdates(bool canCheck) {
    m_checkForUpdates->setEnabled(canCheck);
}

} // namespace vorla

#pragma once

#include <QMenu>
#include <QObject>
#include <QSystemTrayIcon>
#include <optional>

namespace vorla {

// The tray icon and its menu: show or hide the overlay, the hot key's registration error (which leads to
// the shortcut's settings), why the threads could not be loaded, Settings, updates and quitting. A left
// click on the icon asks to toggle the overlay, a right click opens the menu. It only reports what was
// chosen; the app decides what happens.
class OverlayMenu final : public QObject {
    Q_OBJECT

public:
    explicit OverlayMenu(QObject* parent = nullptr);

    QMenu& menu() { return m_menu; }
    QSystemTrayIcon& trayIcon() { return m_trayIcon; }

    void setOverlayVisible(bool visible);
    void setRegistrationError(const std::optional<QString>& error);
    void setLoadError(const std::optional<QString>& error);
    void setCanCheckForUpdates(bool canCheck);

Q_SIGNALS:
    void toggleOverlayRequested();
    void settingsRequested();
    void shortcutSettingsRequested();
    void checkForUpdatesRequested();
    void quitRequested();

private:
    void showError(QAction* action, const std::optional<QString>& error);

    QMenu m_menu;
    QSystemTrayIcon m_trayIcon;
    QAction* m_toggleOverlay;
    QAction* m_errorSeparator;
    QAction* m_registrationError;
    QAction* m_loadError;
    QAction* m_checkForUpdates;
};

} // namespace vorla

#pragma once

#include "App/AppDelegate.h"
#include "App/OverlayMenu.h"
#include "App/ThreadNotificationSettings.h"
#include "Features/Settings/Root/SettingsWindow.h"

#include <QPointer>
#include <memory>

namespace vorla {

// The application object: installs the delegate and declares the tray menu (live runs only) and the
// single Settings window, which is opened on request and never at launch.
class VorlaApp final : public QObject {
    Q_OBJECT

public:
    VorlaApp(AppRuntimeEnvironment environment, const QStringList& arguments, QObject* parent = nullptr);
    ~VorlaApp() override;

    AppDelegate& delegate() { return m_delegate; }
    // None in isolated runs.
    OverlayMenu* overlayMenu() const { return m_overlayMenu.get(); }

    // What the tray menu and the start-up message say about the hot key: why it does not work, or none.
    std::optional<QString> hotKeyProblem();

private:
    void openSettingsWindow();
    void showShortcutSettings();

    AppDelegate m_delegate;
    std::unique_ptr<OverlayMenu> m_overlayMenu;
    ThreadNotificationSettings m_notificationSettings{m_delegate.notifications()};
    QPointer<SettingsWindow> m_settingsWindow;
};

} // namespace vorla

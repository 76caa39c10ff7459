#pragma once

#include "App/AppDelegate.h"
#include "App/CommandLine.h"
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

    // Carries out what a later start of the command asked for.
    void perform(InstanceRequest request);

    // What the user must act on once launching has finished (no tray, a hot key that did not register,
    // threads that could not be loaded), each told in a desktop notification, since the terminal that
    // sees these lines is seldom in view. Live runs only.
    QStringList announceLaunchProblems();

private:
    void openSettingsWindow();
    void showShortcutSettings();

    AppDelegate m_delegate;
    std::unique_ptr<OverlayMenu> m_overlayMenu;
    ThreadNotificationSettings m_notificationSettings{m_delegate.notifications()};
    QPointer<SettingsWindow> m_settingsWindow;
};

} // namespace vorla

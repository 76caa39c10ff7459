#pragma once

#include "App/AppRuntimeEnvironment.h"
#include "App/LaunchAtLoginController.h"
#include "App/OverlayController.h"
#include "App/ShortcutController.h"
#include "App/SoftwareUpdateController.h"
#include "App/ThreadNotificationController.h"
#include "Features/Places/PlacePageTitles.h"
#include "Features/Settings/AppPreferences.h"
#include "Features/Sounds/SoundFeedback.h"
#include "Features/Threads/ThreadStore.h"

#include <QObject>
#include <QStringList>
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>

namespace vorla {

class ClipboardPasteboard;
class DesktopMotionSetting;
class DesktopNotificationCenter;
class DesktopWindows;
class FaviconLoader;
class HotKeyGrabber;
class OverlayStateProbe;
class PageTitleFetcher;
class SystemWakeMonitor;
class ThreadNotificationLedgerStore;
class UserDefaults;

// The root owner of the app's long-lived services: builds them in a fixed order, starts them when
// launching has finished and stops them at the end.
class AppDelegate final : public QObject {
    Q_OBJECT

public:
    // `arguments` are the process arguments ("--vorla-fixtures" keeps fetched page titles in memory).
    AppDelegate(AppRuntimeEnvironment environment, const QStringList& arguments, QObject* parent = nullptr);
    ~AppDelegate() override;

    AppRuntimeEnvironment environment() const { return m_environment; }

    ThreadStore& store() { return *m_store; }
    PlacePageTitles& pageTitles() { return *m_pageTitles; }
    AppPreferences& preferences() { return *m_preferences; }
    // None in isolated runs.
    SoundFeedback* soundFeedback() { return m_soundFeedback.get(); }
    ThreadNotificationController& notifications() { return *m_notifications; }
    ShortcutController& shortcuts() { return *m_shortcuts; }
    // Created on first use; it shows nothing in isolated runs.
    OverlayController& overlayController();
    LaunchAtLoginController& launchAtLogin() { return *m_launchAtLogin; }
    SoftwareUpdateController& softwareUpdates() { return *m_softwareUpdates; }

    // The live database file: the store's default location for this application.
    static QString databaseFile();

    // The page-title cache's file beside the database, or none: isolated runs keep no file, and live runs
    // started with "--vorla-fixtures" keep fetched titles in memory only.
    static std::optional<QString> pageTitlesFile(AppRuntimeEnvironment environment,
                                                 const QStringList& arguments, const QString& databaseFile);

    // Opens the Settings window and brings it to the front, restoring it when minimised. Live runs only.
    void showSettings();

    // Starts what runs in the background once the event loop runs (the updater, notifications); in live runs
    // also registers the saved shortcut as the global hot key.
    void applicationDidFinishLaunching();

    // Shows the overlay when it is hidden and hides it when it shows, with their cues; live runs only.
    // `userTime` is the server time of the hot key press that asked for it.
    void toggleOverlay(std::optional<quint32> userTime = std::nullopt);
    // Shows the overlay with its cue unless it shows; hides it with its cue when it shows. Live runs only.
    void showOverlay();
    void hideOverlay();

    // Tells the user of a problem they must act on through a desktop notification; a click on it opens
    // the overlay. Live runs only.
    void notifyProblem(const QString& problem);

    // A check for updates that the user asked for; nothing while none can start.
    void checkForUpdates();

    // Stops what runs; every change has already been committed, so nothing is flushed.
    void applicationWillTerminate();

    // Set by VorlaApp: opens the Settings window when none is open.
    std::function<void()> openSettingsWindow;

private:
    void startOverlayLifecycle();
    // The Place icons' favicons come from the network in live runs only.
    LoadFavicon loadFavicon() const;

    const AppRuntimeEnvironment m_environment;
    // Declared in construction order; the members after them depend on them.
    std::unique_ptr<ThreadStore> m_store;
    std::unique_ptr<PageTitleFetcher> m_pageTitleFetcher;
    std::unique_ptr<PlacePageTitles> m_pageTitles;
    std::unique_ptr<FaviconLoader> m_faviconLoader;
    std::unique_ptr<UserDefaults> m_userDefaults;
    std::unique_ptr<AppPreferences> m_preferences;
    std::unique_ptr<SoftwareUpdateController> m_softwareUpdates;
    std::unique_ptr<SoundFeedback> m_soundFeedback;
    std::unique_ptr<SystemWakeMonitor> m_wakeMonitor;
    std::unique_ptr<DesktopNotificationCenter> m_notificationCenter;
    std::unique_ptr<ThreadNotificationLedgerStore> m_notificationLedger;
    std::unique_ptr<ThreadNotificationController> m_notifications;
    // The desktop layers of live runs, which outlive the controllers that use them.
    std::unique_ptr<HotKeyGrabber> m_hotKeyGrabber;
    std::unique_ptr<DesktopMotionSetting> m_motionSetting;
    std::unique_ptr<DesktopWindows> m_desktopWindows;
    // What every text field pastes, read without waiting long on a program that does not answer.
    std::unique_ptr<ClipboardPasteboard> m_pasteboard;
    std::unique_ptr<ShortcutController> m_shortcuts;
    std::unique_ptr<OverlayController> m_overlayController;
    // Launch tests only.
    std::unique_ptr<OverlayStateProbe> m_overlayStateProbe;
    std::unique_ptr<LaunchAtLoginController> m_launchAtLogin;
};

} // namespace vorla

#pragma once

#include "App/AppRuntimeEnvironment.h"
#include "App/LaunchAtLoginController.h"
#include "App/SoftwareUpdateController.h"
#include "Features/Places/PlacePageTitles.h"
#include "Features/Settings/AppPreferences.h"
#include "Features/Sounds/SoundFeedback.h"
#include "Features/Threads/ThreadStore.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace vorla {

class PageTitleFetcher;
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

    // Starts what runs once the app is up: the updater.
    void applicationDidFinishLaunching();

    // A check for updates that the user asked for; nothing while none can start.
    void checkForUpdates();

    // Stops what runs; every change has already been committed, so nothing is flushed.
    void applicationWillTerminate();

    // Set by VorlaApp: opens the Settings window when none is open.
    std::function<void()> openSettingsWindow;

private:
    const AppRuntimeEnvironment m_environment;
    // Declared in construction order; the members after them depend on them.
    std::unique_ptr<ThreadStore> m_store;
    std::unique_ptr<PageTitleFetcher> m_pageTitleFetcher;
    std::unique_ptr<PlacePageTitles> m_pageTitles;
    std::unique_ptr<UserDefaults> m_userDefaults;
    std::unique_ptr<AppPreferences> m_preferences;
    std::unique_ptr<SoftwareUpdateController> m_softwareUpdates;
    std::unique_ptr<SoundFeedback> m_soundFeedback;
    std::unique_ptr<LaunchAtLoginController> m_launchAtLogin;
};

} // namespace vorla

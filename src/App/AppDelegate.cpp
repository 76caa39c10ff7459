#include "App/AppDelegate.h"

#include "Features/Settings/JsonFileUserDefaults.h"
#include "Features/Settings/Root/SettingsWindow.h"
#include "Platform/PageTitleFetcher.h"
#include "Platform/SoundEffectOutput.h"
#include "Platform/XdgAutostartLoginItem.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace vorla {

namespace {

std::unique_ptr<ThreadStore> makeStore(AppRuntimeEnvironment environment) {
    // Isolated runs never touch the user's files: their database is empty and lives in memory.
    return std::make_unique<ThreadStore>(environment == AppRuntimeEnvironment::live
                                             ? std::optional(AppDelegate::databaseFile())
                                             : std::nullopt);
}

} // namespace

AppDelegate::AppDelegate(AppRuntimeEnvironment environment, const QStringList& arguments, QObject* parent)
    : QObject(parent)
    , m_environment(environment)
    , m_store(makeStore(environment)) {
    const bool live = environment == AppRuntimeEnvironment::live;

    FetchTitle fetchTitle;
    if (live) {
        m_pageTitleFetcher = std::make_unique<PageTitleFetcher>();
        fetchTitle = [fetcher = m_pageTitleFetcher.get()](const QUrl& url, PageTitleHandler handler) {
            return fetcher->fetchPageTitle(url, std::move(handler));
        };
    }
    m_pageTitles = std::make_unique<PlacePageTitles>(pageTitlesFile(environment, arguments, databaseFile()),
                                                     std::move(fetchTitle));

    if (live) {
        m_userDefaults = std::make_unique<JsonFileUserDefaults>(JsonFileUserDefaults::standardFilePath());
    }
    m_preferences = std::make_unique<AppPreferences>(m_userDefaults.get());
    m_softwareUpdates = std::make_unique<SoftwareUpdateController>(
        *m_preferences, SoftwareUpdateController::makeUpdater({
                            .environment = environment,
                            .applicationId = QStringLiteral(VORLA_APPLICATION_ID),
                            .feed = QUrl(QStringLiteral(VORLA_UPDATE_FEED_URL)),
                            .version = QVersionNumber::fromString(QCoreApplication::applicationVersion()),
                        }));

    if (live) {
        AppPreferences* preferences = m_preferences.get();
        m_soundFeedback = std::make_unique<SoundFeedback>(
            SoundFeedback::Preferences{
                .enabled = [preferences] { return preferences->soundFeedbackEnabled(); },
                .volume = [preferences] { return preferences->soundFeedbackVolume(); },
                .setVolume = [preferences](double volume) { preferences->setSoundFeedbackVolume(volume); },
            },
            std::make_unique<SoundEffectOutput>());
    }
    m_launchAtLogin = std::make_unique<LaunchAtLoginController>(
        live ? std::make_unique<XdgAutostartLoginItem>(XdgAutostartLoginItem::standardEntry()) : nullptr);
}

AppDelegate::~AppDelegate() = default;

QString AppDelegate::databaseFile() {
    return ThreadStore::defaultFilePath(QStringLiteral(VORLA_APPLICATION_ID));
}

std::optional<QString> AppDelegate::pageTitlesFile(AppRuntimeEnvironment environment,
                                                   const QStringList& arguments,
                                                   const QString& databaseFile) {
    if (environment == AppRuntimeEnvironment::isolated ||
        arguments.contains(QStringLiteral("--vorla-fixtures"))) {
        return std::nullopt;
    }
    return QFileInfo(databaseFile).dir().filePath(QStringLiteral("page-titles.json"));
}

void AppDelegate::showSettings() {
    if (m_environment == AppRuntimeEnvironment::isolated) {
        return;
    }
    if (openSettingsWindow) {
        openSettingsWindow();
    }
    const auto windows = QApplication::topLevelWidgets();
    const auto found = std::ranges::find(windows, SettingsWindow::identifier(), &QObject::objectName);
    if (found == windows.end()) {
        return;
    }
    QWidget* window = *found;
    if (window->isMinimized()) {
        window->showNormal();
    }
    window->raise();
    window->activateWindow();
}

void AppDelegate::applicationDidFinishLaunching() {
    m_softwareUpdates->start();
}

void AppDelegate::checkForUpdates() {
    m_softwareUpdates->checkForUpdates();
}

void AppDelegate::applicationWillTerminate() {
    if (m_soundFeedback) {
        m_soundFeedback->stop();
    }
}

} // namespace vorla

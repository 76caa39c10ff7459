#pragma once

#include "App/AppRuntimeEnvironment.h"

#include <QObject>
#include <QStringList>
#include <functional>
#include <optional>

namespace vorla {

// The root owner of the app's long-lived services: builds them in a fixed order, starts them when
// launching has finished and stops them at the end.
class AppDelegate final : public QObject {
    Q_OBJECT

public:
    explicit AppDelegate(AppRuntimeEnvironment environment, QObject* parent = nullptr);

    AppRuntimeEnvironment environment() const { return m_environment; }

    // The page-title cache's file beside the database, or none: isolated runs keep no file, and live runs
    // started with "--vorla-fixtures" keep fetched titles in memory only.
    static std::optional<QString> pageTitlesFile(AppRuntimeEnvironment environment,
                                                 const QStringList& arguments, const QString& databaseFile);

    // Opens the Settings window and brings it to the front, restoring it when minimised. Live runs only.
    void showSettings();

    // Set by VorlaApp: opens the Settings window when none is open.
    std::function<void()> openSettingsWindow;

private:
    const AppRuntimeEnvironment m_environment;
};

} // namespace vorla

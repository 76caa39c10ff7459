#pragma once

#include "App/AppRuntimeEnvironment.h"
#include "Platform/SoftwareUpdater.h"

#include <QObject>
#include <QUrl>
#include <QVersionNumber>
#include <memory>

namespace vorla {

class AppPreferences;

// Wraps the updater of the published build and publishes whether an update check can start now. Any other
// build (isolated runs, another application identifier, no releases feed) has no updater and never checks.
class SoftwareUpdateController final : public QObject {
    Q_OBJECT

public:
    // The identifier of the build that the releases feed is published for.
    static QString publishedApplicationId() { return QStringLiteral("app.vorla.Vorla"); }

    struct Build {
        AppRuntimeEnvironment environment;
        QString applicationId;
        // Fixed when the app is built; empty for builds without one.
        QUrl feed;
        QVersionNumber version;
    };

    // The updater of the published build in a live run; none for any other.
    static std::unique_ptr<SoftwareUpdater> makeUpdater(const Build& build);

    // The outcome of a check is shown as a dialog unless a presenter is given.
    SoftwareUpdateController(AppPreferences& preferences, std::unique_ptr<SoftwareUpdater> updater,
                             QObject* parent = nullptr);
    ~SoftwareUpdateController() override;

    SoftwareUpdater* updater() const { return m_updater.get(); }

    // False until the updater's state has reached the main loop, and always without an updater.
    bool canCheckForUpdates() const { return m_canCheckForUpdates; }

    // The channels besides the stable one that may be offered, read at each check: "beta" while beta
    // updates are included.
    QStringList allowedChannels() const;

    // Lets the updater check; called once launching has finished.
    void start();
    // A check that the user asked for; nothing while none can start.
    void checkForUpdates();

Q_SIGNALS:
    void canCheckForUpdatesChanged(bool canCheck);

private:
    void setCanCheckForUpdates(bool canCheck);

    AppPreferences& m_preferences;
    const std::unique_ptr<SoftwareUpdater> m_updater;
    bool m_canCheckForUpdates = false;
};

} // namespace vorla

/*
 * Gives an updater only to builds that may update, and passes on whether a check can start.
 * Readiness goes from the updater through queued calls to setCanCheckForUpdates(), which stores it
 * and signals it, and checkForUpdates() tests that stored value. Without an updater the value
 * stays false and both start() and checkForUpdates() do nothing.
 */
#include "App/SoftwareUpdateController.h"

#include "App/UpdateAlert.h"
#include "Features/Settings/AppPreferences.h"
#include "Platform/ReleaseFeedUpdater.h"

namespace vorla {

std::unique_ptr<SoftwareUpdater> SoftwareUpdateController::makeUpdater(const Build& build) {
    // An empty feed URL is not valid and an http one fails the scheme test, so either gives null
    // even in a live run of the published build.
    if (build.environment != AppRuntimeEnvironment::live || build.applicationId != publishedApplicationId() ||
        !build.feed.isValid() || build.feed.scheme() != u"https") {
        return nullptr;
    }
    return std::make_unique<ReleaseFeedUpdater>(build.feed, build.version);
}

SoftwareUpdateController::SoftwareUpdateController(AppPreferences& preferences,
                                                   std::unique_ptr<SoftwareUpdater> updater, QObject* parent)
    : QObject(parent)
    , m_preferences(preferences)
    , m_updater(std::move(updater)) {
    if (!m_updater) {
        return;
    }
    m_updater->allowedChannels = [this] { return allowedChannels(); };
    if (!m_updater->present) {
        m_updater->present = &UpdateAlert::show;
    }
    // The updater's state reaches the menus only through the main loop, the current value first.
    connect(m_updater.get(), &SoftwareUpdater::canCheckForUpdatesChanged, this,
            &SoftwareUpdateController::setCanCheckForUpdates, Qt::QueuedConnection);
    // Posted after the connection is made, so a change signalled later on this thread is queued
    // behind this first value and has the last word.
    QMetaObject::invokeMethod(
        this, [this, canCheck = m_updater->canCheckForUpdates()] { setCanCheckForUpdates(canCheck); },
        Qt::QueuedConnection);
}

SoftwareUpdateController::~SoftwareUpdateController() = default;

QStringList SoftwareUpdateController::allowedChannels() const {
    return m_preferences.includeBetaUpdates() ? QStringList{QStringLiteral("beta")} : QStringList();
}

void SoftwareUpdateController::start() {
    if (m_updater) {
        m_updater->start();
    }
}

void SoftwareUpdateController::checkForUpdates() {
    if (m_updater && m_canCheckForUpdates) {
        m_updater->checkForUpdates();
    }
}

void SoftwareUpdateController::setCanCheckForUpdates(bool canCheck) {
    // The value starts as false, so a first report of false emits nothing.
    if (m_canCheckForUpdates != canCheck) {
        m_canCheckForUpdates = canCheck;
        Q_EMIT canCheckForUpdatesChanged(canCheck);
    }
}

} // namespace vorla

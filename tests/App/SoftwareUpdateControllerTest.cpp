/*
 * Checks which builds get an updater at all, and how the controller stands between its callers and
 * that updater. Readiness travels from the updater through the event loop to the controller, and a
 * request to check is passed on only once it has arrived. The beta channel goes the other way: the
 * updater asks a function that the controller has installed, which reads the preference.
 */
#include "App/SoftwareUpdateController.h"

#include "Features/Settings/AppPreferences.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace vorla {
namespace {

// An updater whose readiness the test sets, remembering the checks it was asked for.
class FakeUpdater final : public SoftwareUpdater {
public:
    bool canCheckForUpdates() const override { return canCheck; }
    void start() override { ++starts; }
    void checkForUpdates() override { ++checks; }

    // The value changes before the signal goes out, so a receiver that asks canCheckForUpdates at
    // once gets the new answer.
    void report(bool value) {
        canCheck = value;
        Q_EMIT canCheckForUpdatesChanged(value);
    }

    bool canCheck = false;
    int starts = 0;
    int checks = 0;
};

TEST(SoftwareUpdateControllerTest, OnlyALiveRunOfThePublishedBuildWithAnHttpsFeedHasAnUpdater) {
    const QUrl feed(QStringLiteral("https://vorla.app/releases.json"));
    const QString published = SoftwareUpdateController::publishedApplicationId();
    struct Case {
        const char* name;
        SoftwareUpdateController::Build build;
        bool hasUpdater;
    };
    // The first row meets every condition, and each later row breaks just one of them, so a
    // missing updater can be put down to that condition.
    const Case cases[] = {
        {"published", {AppRuntimeEnvironment::live, published, feed, QVersionNumber(1)}, true},
        {"isolated", {AppRuntimeEnvironment::isolated, published, feed, QVersionNumber(1)}, false},
        {"another identifier",
         {AppRuntimeEnvironment::live, published + QStringLiteral(".dev"), feed, QVersionNumber(1)},
         false},
        {"no identifier", {AppRuntimeEnvironment::live, QString(), feed, QVersionNumber(1)}, false},
        {"no feed", {AppRuntimeEnvironment::live, published, QUrl(), QVersionNumber(1)}, false},
        {"a feed over plain http",
         {AppRuntimeEnvironment::live, published, QUrl(QStringLiteral("http://vorla.app/releases.json")),
          QVersionNumber(1)},
         false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SoftwareUpdateController::makeUpdater(c.build) != nullptr, c.hasUpdater) << c.name;
    }
}

TEST(SoftwareUpdateControllerTest, WithoutAnUpdaterNoCheckIsEverPossible) {
    AppPreferences preferences;
    SoftwareUpdateController controller(preferences, nullptr);
    controller.start();
    QCoreApplication::processEvents();
    EXPECT_FALSE(controller.canCheckForUpdates());
    // Nothing is left to compare here: the call must simply return without an updater to pass it
    // to.
    controller.checkForUpdates();
}

TEST(SoftwareUpdateControllerTest, TheUpdatersReadinessArrivesThroughTheEventLoop) {
    AppPreferences preferences;
    // The controller takes ownership, so the test keeps a reference to the fake, valid for as long
    // as the controller lives.
    auto owned = std::make_unique<FakeUpdater>();
    FakeUpdater& updater = *owned;
    updater.canCheck = true;
    SoftwareUpdateController controller(preferences, std::move(owned));
    QSignalSpy changes(&controller, &SoftwareUpdateController::canCheckForUpdatesChanged);
    // Not yet, even though the updater could check.
    EXPECT_FALSE(controller.canCheckForUpdates());
    // A check asked for too early is dropped, not queued: the count is still 1 after the next
    // request, not 2.
    controller.checkForUpdates();
    EXPECT_EQ(updater.checks, 0);

    // Waiting runs the event loop, which delivers the first readiness and counts as one change.
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller.canCheckForUpdates(); }, 1000));
    EXPECT_EQ(changes.count(), 1);
    controller.checkForUpdates();
    EXPECT_EQ(updater.checks, 1);

    // Losing readiness takes the same way through the event loop, and the controller then stops
    // passing checks on.
    updater.report(false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !controller.canCheckForUpdates(); }, 1000));
    controller.checkForUpdates();
    EXPECT_EQ(updater.checks, 1);

    // Readiness arrived before this call, so it does not depend on start; a count of 1 also shows
    // that the constructor did not start the updater.
    controller.start();
    EXPECT_EQ(updater.starts, 1);
}

TEST(SoftwareUpdateControllerTest, TheBetaChannelIsAllowedWhileBetaUpdatesAreIncluded) {
    AppPreferences preferences;
    auto owned = std::make_unique<FakeUpdater>();
    FakeUpdater& updater = *owned;
    SoftwareUpdateController controller(preferences, std::move(owned));
    // The function is installed when the controller is built. It reads the preference each time it
    // is called, so the answers change without a new controller or a signal.
    ASSERT_TRUE(updater.allowedChannels);
    EXPECT_EQ(updater.allowedChannels(), QStringList());
    preferences.setIncludeBetaUpdates(true);
    EXPECT_EQ(updater.allowedChannels(), QStringList{QStringLiteral("beta")});
    preferences.setIncludeBetaUpdates(false);
    EXPECT_EQ(updater.allowedChannels(), QStringList());
}

} // namespace
} // namespace vorla

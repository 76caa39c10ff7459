/*
 * Runs ReleaseFeedUpdater against a local HTTP server and compares the outcome it presents with
 * the feed or failure served. The helper check() sets the callback, starts a check and runs the
 * event loop until an outcome arrives, so each test is a sequence of finished checks. start() has
 * to come before the first of them, since until then the updater reports that it cannot check.
 * Failures are followed to both the message presented and the one warning logged.
 */
#include "Platform/ReleaseFeedUpdater.h"

#include "LocalHttpServer.h"
#include "support/CapturedLog.h"

#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace vorla {
namespace {

using testing::LocalHttpServer;

constexpr int waitMilliseconds = 10000;

// The version found shows which channels were in force: 1.2.0 without beta, 1.3.0 with it.
const QByteArray servedFeed = R"({"releases": [
    {"version": "1.2.0", "downloadPage": "https://vorla.app/download/1.2.0"},
    {"version": "1.3.0", "channel": "beta", "downloadPage": "https://vorla.app/download/1.3.0"}
]})";

// Runs one check and answers what it found.
std::optional<UpdateCheckOutcome> check(ReleaseFeedUpdater& updater) {
    std::optional<UpdateCheckOutcome> outcome;
    // The callback refers to the local above, so it is good only until this function returns; the
    // next check() replaces it before starting.
    updater.present = [&](const UpdateCheckOutcome& found) { outcome = found; };
    updater.checkForUpdates();
    // No event loop has run since the call, so the check is still under way here.
    EXPECT_FALSE(updater.canCheckForUpdates()) << "a second check must wait for the first";
    EXPECT_TRUE(QTest::qWaitFor([&] { return outcome.has_value(); }, waitMilliseconds));
    EXPECT_TRUE(updater.canCheckForUpdates());
    return outcome;
}

TEST(ReleaseFeedUpdaterTest, ChecksOnlyOnceStartedAndOffersTheAllowedChannels) {
    LocalHttpServer server;
    server.route("/feed", {LocalHttpServer::Route::Kind::answer, 200, {}, servedFeed});
    ReleaseFeedUpdater updater(server.url("/feed"), QVersionNumber(1, 1));
    QStringList channels;
    // Reads the local list by reference: assigning to it later changes what the next check sees
    // without touching the updater.
    updater.allowedChannels = [&] { return channels; };
    EXPECT_FALSE(updater.canCheckForUpdates());
    updater.checkForUpdates();
    EXPECT_TRUE(server.requests().isEmpty());

    // The spy is in place before start(), or the one change it counts would be missed.
    QSignalSpy changes(&updater, &SoftwareUpdater::canCheckForUpdatesChanged);
    updater.start();
    EXPECT_TRUE(updater.canCheckForUpdates());
    EXPECT_EQ(changes.count(), 1);

    const auto stable = check(updater);
    ASSERT_TRUE(stable && std::holds_alternative<UpdateAvailable>(*stable));
    EXPECT_EQ(std::get<UpdateAvailable>(*stable).release.version, QVersionNumber(1, 2, 0));

    // The channels are asked again at each check.
    channels = {QStringLiteral("beta")};
    const auto beta = check(updater);
    ASSERT_TRUE(beta && std::holds_alternative<UpdateAvailable>(*beta));
    EXPECT_EQ(std::get<UpdateAvailable>(*beta).release.version, QVersionNumber(1, 3, 0));
}

TEST(ReleaseFeedUpdaterTest, TheNewestRunningVersionIsUpToDateAndAFailedFetchIsTold) {
    LocalHttpServer server;
    server.route("/feed", {LocalHttpServer::Route::Kind::answer, 200, {}, servedFeed});
    server.route("/huge", {LocalHttpServer::Route::Kind::endless, 200, {}, "{\"releases\": ["});
    // The running version has two segments while the feed says 1.2.0. QVersionNumber by itself
    // orders 1.2 before 1.2.0, so this case holds only if a trailing zero does not count as newer.
    ReleaseFeedUpdater current(server.url("/feed"), QVersionNumber(1, 2));
    current.start();
    const auto upToDate = check(current);
    EXPECT_TRUE(upToDate && std::holds_alternative<UpToDate>(*upToDate));

    // The message is the app's own: a server's status line can say anything, links included.
    server.route("/busy", {LocalHttpServer::Route::Kind::answer,
                           503,
                           {},
                           "busy",
                           R"(<a href="file:///tmp/run.desktop">Retry</a>)"});
    QUrl closed;
    {
        // Keeping the URL beyond the server's life gives an address where nothing listens, without
        // guessing at a free port.
        LocalHttpServer gone;
        closed = gone.url("/feed");
    }
    const std::pair<QUrl, QString> failures[] = {
        {server.url("/missing"), QStringLiteral("The update server answered with status 404.")},
        {server.url("/busy"), QStringLiteral("The update server answered with status 503.")},
        {server.url("/huge"), QStringLiteral("The update information could not be read.")},
        {closed, QStringLiteral("The update server could not be reached.")},
    };
    for (const auto& [url, message] : failures) {
        // The cap of 64 * 1024 = 65536 bytes is there for /huge; the other answers stay far below
        // it.
        ReleaseFeedUpdater failing(url, QVersionNumber(1, 0), {.maximumBytes = 64 * 1024});
        failing.start();
        // A new log for each case, made after start(), so the count of one covers this check
        // alone.
        const testing::CapturedLog log;
        const auto failed = check(failing);
        ASSERT_TRUE(failed && std::holds_alternative<UpdateCheckFailed>(*failed))
            << url.toString().toStdString();
        EXPECT_EQ(std::get<UpdateCheckFailed>(*failed).message, message) << url.toString().toStdString();
        const QStringList logged = log.warnings("vorla.updates");
        ASSERT_EQ(logged.size(), 1) << url.toString().toStdString();
        EXPECT_TRUE(logged.first().contains(message));
        EXPECT_FALSE(logged.first().contains(QStringLiteral("Retry"))) << "what the server wrote stays out";
    }
}

} // namespace
} // namespace vorla

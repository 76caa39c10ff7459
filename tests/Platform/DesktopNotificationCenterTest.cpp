/*
 * Drives the notification center over a private D-Bus that has a fake notification service on it,
 * with a clock held in a plain variable. A test hands requests to a center, moves the clock and
 * then looks at both ends: what the service recorded in `shown`, and what the center still lists
 * as pending or has left in its file. Calls and clicks cross the bus asynchronously, so results
 * are awaited with a time limit before they are checked. Destroying one center and making another
 * on the same folder plays a restart.
 */
#include "Platform/DesktopNotificationCenter.h"

#include "Platform/FakeNotificationServer.h"
#include "Platform/PendingNotificationFile.h"
#include "Platform/PrivateBus.h"
#include "Platform/SystemWakeMonitor.h"
#include "support/CapturedLog.h"

#include <QDBusConnection>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace vorla {
namespace {

// A bus with a notification service on it, a folder for the pending requests and a clock the test moves.
class DesktopNotificationCenterTest : public ::testing::Test {
protected:
    // The server can only register on a bus that came up, hence the order. A fatal failure here
    // keeps the test body from running.
    void SetUp() override {
        ASSERT_TRUE(bus.isValid());
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(server.registerOn(bus.connect()));
    }

    // The clock reads `now` through `this`, so a center already made sees each later change to it.
    // Centers made in one test share the folder and so the file, which lets a second one pick up
    // what the first left.
    std::unique_ptr<DesktopNotificationCenter> makeCenter(SystemWakeMonitor* wake = nullptr) {
        return std::make_unique<DesktopNotificationCenter>(
            bus.connect(), DesktopNotificationCenter::filePath(folder.path()), wake, [this] { return now; });
    }

    // Only title and body vary. The sound flag and the `threadID` entry are fixed, so tests can
    // look for them after a trip over the bus or through the file.
    static NotificationContent content(const QString& title,
                                       const QString& body = QStringLiteral("Reminder")) {
        return {.title = title,
                .body = body,
                .playsSound = true,
                .userInfo = {
                    {QStringLiteral("threadID"), QStringLiteral("6F2C4E1A-0000-4000-8000-00000000000A")}}};
    }

    // Members are destroyed in reverse order: the server goes before the bus it is registered on.
    // Centers are locals of the test bodies and are gone before either.
    PrivateBus bus;
    QTemporaryDir folder;
    FakeNotificationServer server;
    // Stands still until a test moves it, so a delivery can be compared for equality with
    // `now.addingSeconds(60)`.
    Date now{800000000.0};
};

// Building both objects on a connection that never opened must succeed and leave one warning in
// each of the two log categories.
TEST(DesktopNotificationCenterBusTest, WithoutABusTheLostWakesAndClicksAreLogged) {
    const QString name = QStringLiteral("nowhere");
    {
        const QDBusConnection nowhere =
            QDBusConnection::connectToBus(QStringLiteral("unix:path=/nonexistent/bus"), name);
        ASSERT_FALSE(nowhere.isConnected());
        QTemporaryDir folder;
        // Has to exist before the monitor and the center: no events run between their construction
        // and the checks, so the warnings must come from the constructors.
        const testing::CapturedLog log;
        SystemWakeMonitor wake(nowhere);
        const DesktopNotificationCenter center(nowhere, DesktopNotificationCenter::filePath(folder.path()),
                                               &wake, &Date::now);
        EXPECT_EQ(log.warnings("vorla.desktop").size(), 1) << "the wake from sleep";
        EXPECT_EQ(log.warnings("vorla.notifications").size(), 1) << "the clicks";
    }
    // Comes after the inner scope because Qt keeps a named connection alive until the last
    // QDBusConnection referring to it is gone.
    QDBusConnection::disconnectFromBus(name);
}

TEST_F(DesktopNotificationCenterTest, ShowsEachRequestAtItsMomentAndNotBefore) {
    auto center = makeCenter();
    ASSERT_TRUE(center->add(QStringLiteral("later"), content(QStringLiteral("Later")), 60));
    ASSERT_TRUE(center->add(QStringLiteral("withdrawn"), content(QStringLiteral("Withdrawn")), 30));
    ASSERT_TRUE(center->add(QStringLiteral("now"), content(QStringLiteral("Now")), 0));
    // Withdrawn while its 30 seconds are still ahead. The clock later passes that moment on its
    // way to 60, so a request that was not really removed would show up as a third notification.
    center->removePendingRequests({QStringLiteral("withdrawn")});

    // The one due now arrives; the later one waits for the clock.
    ASSERT_TRUE(server.waitForShown(1));
    EXPECT_EQ(server.shown.at(0).summary, u"Now");
    // Fatal, because `at(0)` on an empty list below would abort the whole test program.
    ASSERT_EQ(center->pendingRequests().size(), 1);
    EXPECT_EQ(center->pendingRequests().at(0).identifier, u"later");
    EXPECT_EQ(center->pendingRequests().at(0).delivery, now.addingSeconds(60));

    // Re-armed at 59.5, the center has 60 - 59.5 = 0.5 seconds left to wait. The clock reaches the
    // full 60 before the event loop runs again, so the request counts as due when the center next
    // looks.
    now = now.addingSeconds(59.5);
    center->rearm();
    now = now.addingSeconds(0.5);
    // The count is a total since the server was made: "Now" is the first, "Later" the second.
    ASSERT_TRUE(server.waitForShown(2));
    EXPECT_EQ(server.shown.at(1).summary, u"Later");
    EXPECT_EQ(server.shown.size(), 2) << "a withdrawn request is never shown";
    EXPECT_TRUE(center->pendingRequests().isEmpty());
    // The file is written on a thread of its own.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return PendingNotificationFile::read(DesktopNotificationCenter::filePath(folder.path()))
                .isEmpty();
        },
        10000));
}

// What the user must know of this run is shown at once and kept nowhere: the next start does not show
// it again.
TEST_F(DesktopNotificationCenterTest, ShowsAtOnceWhatItKeepsNowhere) {
    auto center = makeCenter();
    center->showNow(QStringLiteral("problem"), content(QStringLiteral("Vorla"), QStringLiteral("No tray")));
    ASSERT_TRUE(server.waitForShown(1));
    EXPECT_EQ(server.shown.at(0).body, u"No tray");
    EXPECT_TRUE(center->pendingRequests().isEmpty());
    // Read once without polling: the file is expected to hold nothing from the start, so there is
    // no write to wait for.
    EXPECT_TRUE(PendingNotificationFile::read(DesktopNotificationCenter::filePath(folder.path())).isEmpty());
}

// One center serves both cases while the server's capabilities change in between, so the answer
// for the first notification must not be reused for the second. With `body-markup`, `&` becomes
// `&amp;` and `<b>` becomes `&lt;b&gt;`; without it the body travels unchanged.
TEST_F(DesktopNotificationCenterTest, EscapesTheBodyOnlyForAServiceThatReadsMarkup) {
    const struct {
        QStringList capabilities;
        QString body;
    } cases[] = {
        {{QStringLiteral("body"), QStringLiteral("body-markup")},
         QStringLiteral("Q&amp;A &lt;b&gt;draft&lt;/b&gt;")},
        {{QStringLiteral("body")}, QStringLiteral("Q&A <b>draft</b>")},
    };
    auto center = makeCenter();
    for (const auto& c : cases) {
        server.capabilities = c.capabilities;
        // `shown` keeps the earlier case's entry, so the wait is for one more than before: 1 in
        // the first round, 2 in the second.
        const qsizetype before = server.shown.size();
        ASSERT_TRUE(center->add(QStringLiteral("a"),
                                content(QStringLiteral("Q&A <b>"), QStringLiteral("Q&A <b>draft</b>")), 0));
        ASSERT_TRUE(server.waitForShown(before + 1));
        // A reference into the list stays valid here because no events run, and so nothing is
        // appended, until the next round.
        const FakeNotificationServer::Shown& shown = server.shown.constLast();
        EXPECT_EQ(shown.body, c.body);
        EXPECT_EQ(shown.summary, u"Q&A <b>") << "the title is plain text for every service";
        // `default` is the key a service sends back when the notification itself is clicked;
        // without it in the list such a click could not be reported.
        EXPECT_TRUE(shown.actions.contains(u"default"));
        EXPECT_EQ(shown.hints.value(QStringLiteral("sound-name")).toString(), u"message-new-instant");
    }
}

TEST_F(DesktopNotificationCenterTest, AClickOnItsOwnNotificationComesBackWithItsUserInfo) {
    auto center = makeCenter();
    // Connected before any click is sent, since a spy records only what is emitted after it was
    // made.
    QSignalSpy responses(center.get(), &NotificationCenter::responseReceived);
    ASSERT_TRUE(center->add(QStringLiteral("a"), content(QStringLiteral("Report")), 0));
    ASSERT_TRUE(server.waitForShown(1));
    // The reply that gave the center this id left the server before the clicks below do, and D-Bus
    // keeps the order of messages from one sender.
    const uint id = server.shown.at(0).id;

    // Another application's notification, clicked: nothing to do with us. Clicks arrive in order.
    server.click(id + 100);
    server.click(id, QStringLiteral("snooze"));
    server.click(id);
    // Waiting for two is enough to catch a foreign click let through: it was sent first, so it
    // would take index 0 and the `snooze` check would fail.
    ASSERT_TRUE(QTest::qWaitFor([&] { return responses.size() >= 2; }, 10000));
    EXPECT_EQ(responses.at(0).at(0).toString(), u"snooze");
    EXPECT_EQ(responses.at(1).at(0).toString(), u"default");
    EXPECT_EQ(responses.at(1).at(1).toMap().value(QStringLiteral("threadID")).toString(),
              u"6F2C4E1A-0000-4000-8000-00000000000A");
}

// The requests fall due at 30 and 3600 seconds and the second center starts at 60, so the first is
// overdue and the other still has 3540 seconds to go.
TEST_F(DesktopNotificationCenterTest, ARequestDueWhileClosedIsShownAtTheNextStart) {
    {
        auto center = makeCenter();
        ASSERT_TRUE(center->add(QStringLiteral("due"), content(QStringLiteral("Due while closed")), 30));
        ASSERT_TRUE(center->add(QStringLiteral("future"), content(QStringLiteral("Future")), 3600));
    }
    now = now.addingSeconds(60);
    auto center = makeCenter();
    ASSERT_TRUE(server.waitForShown(1));
    EXPECT_EQ(server.shown.at(0).summary, u"Due while closed");
    ASSERT_EQ(center->pendingRequests().size(), 1);
    EXPECT_EQ(center->pendingRequests().at(0).identifier, u"future");
    // Compares the whole content, so body, sound flag and user info must survive the file as well
    // as the title.
    EXPECT_EQ(center->pendingRequests().at(0).content, content(QStringLiteral("Future")));
}

// The file is written on a thread of its own: a failure is told once the write is done, and the request
// is still shown while the application runs.
TEST_F(DesktopNotificationCenterTest, ARequestThatCannotBeKeptIsReportedAndStillShownThisRun) {
    QFile blocker(folder.filePath(QStringLiteral("file")));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // The folder of the pending requests is a file: nothing can be written there.
    const testing::CapturedLog log;
    DesktopNotificationCenter center(bus.connect(), DesktopNotificationCenter::filePath(blocker.fileName()),
                                     nullptr, [this] { return now; });
    // In place before `add`, so that a failure cannot be told before someone listens.
    QSignalSpy failures(&center, &NotificationCenter::keepingFailed);
    ASSERT_TRUE(center.add(QStringLiteral("a"), content(QStringLiteral("Report")), 0));
    ASSERT_TRUE(failures.wait(10000));
    EXPECT_FALSE(failures.at(0).at(0).toString().isEmpty());
    // At least one rather than exactly one, so further failed writes, such as one after the
    // request is shown, do not matter.
    EXPECT_GE(log.warnings("vorla.notifications").size(), 1);
    ASSERT_TRUE(server.waitForShown(1));
    EXPECT_EQ(server.shown.at(0).summary, u"Report");
}

// A centre that goes, as at quit, first writes what it was given.
TEST_F(DesktopNotificationCenterTest, EveryRequestTakenIsOnDiskOnceTheCentreIsGone) {
    {
        auto center = makeCenter();
        // Added back to back, without running events, so writes may still be outstanding when the
        // center is destroyed.
        for (int request = 0; request < 20; ++request) {
            ASSERT_TRUE(center->add(QString::number(request), content(QStringLiteral("Later")), 3600));
        }
    }
    // Read without polling, as the destructor must not return before the last write is done.
    EXPECT_EQ(PendingNotificationFile::read(DesktopNotificationCenter::filePath(folder.path())).size(), 20);
}

TEST_F(DesktopNotificationCenterTest, AuthorisedExactlyWhileANotificationServiceAnswers) {
    // A working bus with no notification service on it, which is a different case from having no
    // bus at all.
    PrivateBus empty;
    ASSERT_TRUE(empty.isValid());
    for (const bool withService : {true, false}) {
        DesktopNotificationCenter center(withService ? bus.connect() : empty.connect(),
                                         DesktopNotificationCenter::filePath(folder.path()), nullptr,
                                         [this] { return now; });
        std::optional<NotificationAuthorization> status;
        std::optional<std::expected<bool, QString>> granted;
        center.authorizationStatus([&](NotificationAuthorization answer) { status = answer; });
        center.requestAuthorization([&](std::expected<bool, QString> answer) { granted = answer; });
        ASSERT_TRUE(QTest::qWaitFor([&] { return status && granted; }, 15000));
        EXPECT_EQ(*status,
                  withService ? NotificationAuthorization::authorized : NotificationAuthorization::denied);
        // A missing service is an answer, not an error: the `std::expected` must hold a value in
        // both rounds, and that value is false in the second. In `**granted` the first star opens
        // the optional, the second the expected.
        ASSERT_TRUE(granted->has_value());
        EXPECT_EQ(**granted, withService);
    }
}

// The clock jumps 7200 seconds, past the delivery at 3600, but hardly any real time passes and
// nobody calls `rearm()`. Only the wake can make the center look at the clock again.
TEST_F(DesktopNotificationCenterTest, AWakeShowsWhatFellDueWhileAsleep) {
    FakeLoginManager login;
    ASSERT_TRUE(login.registerOn(bus.connect()));
    SystemWakeMonitor wake(bus.connect());
    QSignalSpy woke(&wake, &SystemWakeMonitor::didWake);
    auto center = makeCenter(&wake);
    ASSERT_TRUE(center->add(QStringLiteral("a"), content(QStringLiteral("Report")), 3600));

    now = now.addingSeconds(7200);
    // logind sends true just before sleep and false after resuming, so this pair is one full cycle
    // and must give a single `didWake`.
    Q_EMIT login.PrepareForSleep(true);
    Q_EMIT login.PrepareForSleep(false);
    ASSERT_TRUE(server.waitForShown(1));
    EXPECT_EQ(server.shown.at(0).summary, u"Report");
    EXPECT_EQ(woke.size(), 1) << "going to sleep is no wake";
}

} // namespace
} // namespace vorla

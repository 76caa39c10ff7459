/*
 * Runs the notification controller and the desktop notification centre against a live dunst
 * process over a private session bus. The fixture starts the daemon and waits until its service
 * name is on the bus, so a centre connected afterwards finds it. The test moves a local clock by
 * hand, lets the centre act on the new time, and then watches and operates the daemon through
 * dunstctl. An invoked action comes back over the bus and ends in a callback that records the
 * thread's id.
 */
#include "App/ThreadNotificationController.h"
#include "Features/Notifications/ThreadNotificationLedgerStore.h"
#include "Features/Settings/AppPreferences.h"
#include "Features/Settings/InMemoryUserDefaults.h"
#include "Features/Threads/ThreadStore.h"
#include "Platform/DesktopNotificationCenter.h"
#include "Platform/PrivateBus.h"
#include "support/TestCalendar.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace vorla {
namespace {

using namespace Qt::StringLiterals;

// An upper bound for waits that end as soon as their condition holds, so only a failing run takes
// this long.
constexpr int timeoutMilliseconds = 15000;

// A real notification daemon (dunst) on the X display the tests run under, with a bus of the test's own.
class ThreadNotificationDunstTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("DISPLAY")) {
            GTEST_SKIP() << "dunst needs an X display: run the tests under xvfb-run";
        }
        ASSERT_FALSE(QStandardPaths::findExecutable(u"dunst"_s).isEmpty())
            << "scripts/install-deps.sh installs dunst";
        ASSERT_TRUE(bus.isValid());
        ASSERT_TRUE(home.isValid());
        // Kept as a member because dunstctl must be given the same bus address as the daemon, or
        // it would talk to another session.
        environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, bus.address());
        // The daemon's built-in settings, whatever the machine's user has configured.
        environment.insert(u"XDG_CONFIG_HOME"_s, home.path());
        dunst.setProcessEnvironment(environment);
        dunst.start(u"dunst"_s, {});
        ASSERT_TRUE(dunst.waitForStarted(timeoutMilliseconds));
        // A started process has not necessarily claimed its name on the bus yet, and the test
        // needs the service to be there when its centre connects.
        ASSERT_TRUE(bus.waitForService(u"org.freedesktop.Notifications"_s));
    }

    // GoogleTest runs this after a skipped or failed SetUp too; on a process that was never
    // started both calls return at once.
    void TearDown() override {
        dunst.terminate();
        dunst.waitForFinished(timeoutMilliseconds);
    }

    // Output is trimmed so that it compares equal to a bare value such as "1". A command that
    // fails to start gives an empty string, which the polling callers read as "not yet".
    QString dunstctl(const QStringList& arguments) {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(u"dunstctl"_s, arguments);
        process.waitForFinished(timeoutMilliseconds);
        return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
    }

    // Members are destroyed in reverse order, so the process object goes before the folder and the
    // bus it uses.
    PrivateBus bus;
    QTemporaryDir home;
    QProcessEnvironment environment;
    QProcess dunst;
};

TEST_F(ThreadNotificationDunstTest, AReminderDueAMinuteAfterStartIsShownAndItsDefaultActionOpensItsThread) {
    Date now = testing::berlin(2025, 4, 9, 12, 0);
    WorkThread thread;
    thread.id = QUuid::fromString(u"00000000-0000-4000-8000-000000000001"_s);
    // The ampersand and angle brackets matter: the history check at the end expects them back
    // unchanged, neither escaped nor dropped.
    thread.title = u"Quarterly report & <budget>"_s;
    thread.reminder = ThreadReminder::time(now.addingSeconds(60));
    thread.timeline = {ThreadEvent{
        ThreadEvent::Update{QUuid::fromString(u"00000000-0000-4000-8000-000000000101"_s),
                            now.addingSeconds(-86400), u"Started"_s, ThreadTurn::mine, std::nullopt}}};
    ThreadStore store(std::nullopt, ThreadList{thread}, {}, testing::berlinCalendar());
    InMemoryUserDefaults defaults;
    AppPreferences preferences(&defaults);
    preferences.setReminderNotifications(true);
    // The clock captures the local variable by reference, as the controller's does below, so one
    // assignment moves time for both.
    DesktopNotificationCenter center(bus.connect(), DesktopNotificationCenter::filePath(home.path()), nullptr,
                                     [&] { return now; });
    QList<std::optional<QUuid>> opened;
    ThreadNotificationLedgerStore ledger(std::nullopt);
    ThreadNotificationController controller(store, preferences, &center, &ledger, nullptr,
                                            [&](const std::optional<QUuid>& id) { opened << id; },
                                            {.now = [&] { return now; },
                                             .calendar = &testing::berlinCalendar,
                                             .interval = std::chrono::hours(1)});
    controller.start();
    // The request has to be pending before time moves; otherwise the reminder would be handled as
    // one already due instead of one that was scheduled.
    ASSERT_TRUE(QTest::qWaitFor([&] { return center.pendingRequests().size() == 1; }, timeoutMilliseconds));

    // A minute later, as far as the clock can tell.
    now = now.addingSeconds(60);
    // Assigning to the variable wakes no timer, so the centre is told to look at its clock again.
    // It now reads 12:01, exactly the reminder's time.
    center.rearm();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return dunstctl({u"count"_s, u"displayed"_s}) == u"1";
        },
        timeoutMilliseconds));
    // Position 0 is the only notification on display, and this invokes its default action.
    dunstctl({u"action"_s, u"0"_s});
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opened.isEmpty(); }, timeoutMilliseconds));
    EXPECT_EQ(opened, (QList<std::optional<QUuid>>{thread.id}));

    // The daemon's history holds notifications that are no longer displayed, so this one is closed
    // before its title is looked up there.
    dunstctl({u"close"_s});
    QString history;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            history = dunstctl({u"history"_s});
            return history.contains(u"Quarterly report & <budget>"_s);
        },
        timeoutMilliseconds))
        << history.toStdString();
    EXPECT_FALSE(controller.denied());
}

} // namespace
} // namespace vorla

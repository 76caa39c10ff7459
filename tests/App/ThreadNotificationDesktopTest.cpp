#include "App/ThreadNotificationController.h"
#include "Features/Notifications/ThreadNotificationLedger.h"
#include "Features/Notifications/ThreadNotificationLedgerStore.h"
#include "Features/Settings/AppPreferences.h"
#include "Features/Settings/InMemoryUserDefaults.h"
#include "Features/Threads/ThreadStore.h"
#include "Foundation/Uuid.h"
#include "Platform/DesktopNotificationCenter.h"
#include "Platform/FakeNotificationServer.h"
#include "Platform/PendingNotificationFile.h"
#include "Platform/PrivateBus.h"
#include "support/TestCalendar.h"

#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace vorla {
namespace {

using namespace Qt::StringLiterals;
using testing::berlin;
using testing::berlinCalendar;

const QUuid reportID = QUuid::fromString(u"00000000-0000-4000-8000-000000000001"_s);

WorkThread report(Date reminder) {
    WorkThread thread;
    thread.id = reportID;
    thread.title = u"Quarterly report"_s;
    thread.reminder = ThreadReminder::time(reminder);
    thread.timeline = {ThreadEvent{
        ThreadEvent::Update{QUuid::fromString(u"00000000-0000-4000-8000-000000000101"_s),
                            reminder.addingSeconds(-86400), u"Started"_s, ThreadTurn::mine, std::nullopt}}};
    return thread;
}

// The controller against the desktop's notification centre and a stand-in notification service on a bus of
// the test's own. The preferences and the folder of the pending requests and the ledger outlive each run,
// so a test can quit and start again.
class ThreadNotificationDesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(bus.isValid());
        ASSERT_TRUE(folder.isValid());
        ASSERT_TRUE(server.registerOn(bus.connect()));
        preferences.setReminderNotifications(true);
    }

    void launch(PrivateBus& on) {
        controller.reset();
        ledger = std::make_unique<ThreadNotificationLedgerStore>(ledgerPath());
        center = std::make_unique<DesktopNotificationCenter>(
            on.connect(), DesktopNotificationCenter::filePath(folder.path()), nullptr,
            [this] { return now; });
        controller = std::make_unique<ThreadNotificationController>(
            store, preferences, center.get(), ledger.get(), nullptr,
            [this](const std::optional<QUuid>& id) { opened << id; },
            ThreadNotificationClock{.now = [this] { return now; },
                                    .calendar = &berlinCalendar,
                                    .interval = std::chrono::hours(1)});
        controller->start();
    }
    void launch() { launch(bus); }

    void quit() {
        controller->stop();
        controller.reset();
        center.reset();
        ledger.reset();
    }

    QString ledgerPath() const { return ThreadNotificationLedgerStore::filePath(folder.path()); }

    // What a start would read, once the saves made so far are written.
    ThreadNotificationLedger storedLedger() const {
        if (ledger) {
            EXPECT_TRUE(ledger->waitForSaves());
        }
        return ThreadNotificationLedgerStore(ledgerPath()).loaded();
    }

    bool waitForPending(qsizetype count) {
        return QTest::qWaitFor([&] { return center->pendingRequests().size() == count; }, 10000);
    }

    bool waitUntilTold() {
        return QTest::qWaitFor([&] { return storedLedger().consumedEventIDs.size() == 1; }, 10000);
    }

    Date now = berlin(2025, 4, 9, 12, 0);
    PrivateBus bus;
    QTemporaryDir folder;
    FakeNotificationServer server;
    InMemoryUserDefaults defaults;
    AppPreferences preferences{&defaults};
    ThreadStore store{std::nullopt, ThreadList{report(now.addingSeconds(60))}, {}, berlinCalendar()};
    std::unique_ptr<ThreadNotificationLedgerStore> ledger;
    std::unique_ptr<DesktopNotificationCenter> center;
    std::unique_ptr<ThreadNotificationController> controller;
    QList<std::optional<QUuid>> opened;
};

TEST_F(ThreadNotificationDesktopTest, AReminderIsShownAtItsTimeOpensItsThreadAndIsNeverToldAgain) {
    launch();
    ASSERT_TRUE(waitForPending(1));
    EXPECT_TRUE(server.shown.isEmpty());

    now = now.addingSeconds(60);
    center->rearm();
    ASSERT_TRUE(server.waitForShown(1));
    EXPECT_EQ(server.shown.at(0).summary, u"Quarterly report");
    EXPECT_EQ(server.shown.at(0).body, u"Reminder");
    server.click(server.shown.at(0).id);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opened.isEmpty(); }, 10000));
    EXPECT_EQ(opened, (QList<std::optional<QUuid>>{reportID}));

    // The ledger outlives the run: the next start knows the reminder was told.
    quit();
    launch();
    ASSERT_TRUE(waitUntilTold());
    EXPECT_TRUE(center->pendingRequests().isEmpty());
    EXPECT_EQ(server.shown.size(), 1);
}

TEST_F(ThreadNotificationDesktopTest, AReminderDueWhileClosedIsShownAtTheNextStart) {
    launch();
    ASSERT_TRUE(waitForPending(1));
    quit();

    now = now.addingSeconds(600);
    launch();
    ASSERT_TRUE(server.waitForShown(1));
    EXPECT_EQ(server.shown.at(0).summary, u"Quarterly report");
    ASSERT_TRUE(waitUntilTold());
    EXPECT_EQ(server.shown.size(), 1) << "shown once, not caught up again";
}

TEST_F(ThreadNotificationDesktopTest, AReminderTakenOffIsWithdrawn) {
    launch();
    ASSERT_TRUE(waitForPending(1));
    ASSERT_TRUE(store.setReminder(reportID, std::nullopt));
    ASSERT_TRUE(waitForPending(0));
}

// Each request of a pass is kept on disk with the ledger entry that records it, and the next waits for the
// next turn of the event loop: a quit asked for while a pass adds many requests is not held up by the rest,
// loses none that was added, and the next start adds the rest.
TEST_F(ThreadNotificationDesktopTest, AQuitDuringAPassWaitsForOneRequestOnlyAndTheNextStartAddsTheRest) {
    constexpr qsizetype limit = 48;
    for (int hour = 1; hour <= limit + 12; ++hour) {
        ASSERT_TRUE(store.create(u"Thread %1"_s.arg(hour), u"Started"_s, ThreadTurn::mine,
                                 ThreadReminder::time(now.addingSeconds(hour * 3600.0)), {}, {}, now));
    }
    launch();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !center->pendingRequests().isEmpty(); }, 10000));
    EXPECT_LT(center->pendingRequests().size(), limit) << "the event loop turned while the pass went on";
    quit();

    const auto kept = [&] {
        QStringList identifiers;
        for (const PendingNotification& request :
             PendingNotificationFile::read(DesktopNotificationCenter::filePath(folder.path()))) {
            identifiers << request.identifier;
        }
        identifiers.sort();
        return identifiers;
    };
    const auto recorded = [&] {
        QStringList identifiers = storedLedger().scheduled.keys();
        identifiers.sort();
        return identifiers;
    };
    EXPECT_FALSE(kept().isEmpty());
    EXPECT_EQ(kept(), recorded()) << "every request added is on disk and in the stored ledger";

    launch();
    ASSERT_TRUE(waitForPending(limit));
    ASSERT_TRUE(QTest::qWaitFor([&] { return recorded().size() == limit; }, 10000));
    // The centre writes its file on a thread of its own.
    EXPECT_TRUE(QTest::qWaitFor([&] { return kept() == recorded(); }, 10000));
}

TEST_F(ThreadNotificationDesktopTest, WithoutANotificationServiceTheApplicationIsDenied) {
    PrivateBus empty;
    ASSERT_TRUE(empty.isValid());
    launch(empty);
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->denied(); }, 15000));
    EXPECT_TRUE(center->pendingRequests().isEmpty());
}

} // namespace
} // namespace vorla

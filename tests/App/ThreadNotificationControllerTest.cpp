/*
 * Drives the notification controller through whole passes, using a fake centre, a real ledger file
 * and a fixed clock. A pass reads the centre's permission status, compares the plan made from
 * threads and preferences with what is pending, adds or withdraws requests and records the outcome
 * in the ledger. Passes run through the event loop, so the tests wait on the fake's counters and
 * then drain what is left before they check. The centre and the ledger belong to the fixture and
 * outlast a controller, which lets a test replace the controller as a restart would.
 */
#include "App/ThreadNotificationController.h"

#include "App/FakeNotificationCenter.h"
#include "Features/Notifications/ThreadNotificationLedger.h"
#include "Features/Notifications/ThreadNotificationLedgerStore.h"
#include "Features/Settings/AppPreferences.h"
#include "Features/Settings/InMemoryUserDefaults.h"
#include "Features/Threads/ThreadStore.h"
#include "Foundation/Sqlite/SqliteConnection.h"
#include "Foundation/Uuid.h"
#include "Platform/SystemWakeMonitor.h"
#include "support/TestCalendar.h"
#include "support/TestThreads.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>
#include <bit>
#include <gtest/gtest.h>
#include <memory>

namespace vorla {
namespace {

using namespace Qt::StringLiterals;
using testing::berlin;
using testing::berlinCalendar;
using testing::fixedID;

// Delivery times and intervals are counted from this moment, so the expected values are exact and
// do not depend on when the tests run.
const Date now = berlin(2025, 4, 9, 12, 0);

// Adding 100 keeps event identifiers apart from thread identifiers: thread 1 has fixedID(1) and
// its event fixedID(101). The event lies a day before the pinned clock.
WorkThread remindedThread(int number, Date reminder) {
    WorkThread thread;
    thread.id = fixedID(number);
    thread.title = u"Thread %1"_s.arg(number);
    thread.reminder = ThreadReminder::time(reminder);
    thread.timeline = {ThreadEvent{ThreadEvent::Update{fixedID(100 + number), berlin(2025, 4, 8, 12, 0),
                                                       u"Started"_s, ThreadTurn::mine, std::nullopt}}};
    return thread;
}

// The time enters as the bit pattern of its double, so no rounding can make two different times
// share an identifier. Moving a reminder therefore gives a new identifier, while renaming the
// thread keeps the old one.
QString requestID(int number, Date reminder) {
    return u"vorla.attention.deadline-%1-time-%2"_s.arg(uuid::upperText(fixedID(number)))
        .arg(std::bit_cast<quint64>(reminder.secondsSinceReferenceDate()));
}

// Handling one event may post another, so several turns are run. This also serves the checks that
// nothing happens, where there is no counter to wait for.
void drainEvents() {
    for (int turn = 0; turn < 5; ++turn) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// A store with three reminded threads, in-memory preferences with reminders on, a fake centre, a ledger
// store in a folder of the test's own and a pinned clock; the controller is made by each test.
class ThreadNotificationControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(store.loadError());
        preferences.setReminderNotifications(true);
    }

    // A null centre and ledger stand for an isolated run. The interval of an hour keeps the timer
    // from adding passes that a test did not ask for; only the clock test shortens it.
    std::unique_ptr<ThreadNotificationController>
    makeController(NotificationCenter* withCenter, ThreadNotificationLedgerStore* withLedger,
                   std::chrono::milliseconds interval = std::chrono::hours(1)) {
        return std::make_unique<ThreadNotificationController>(
            store, preferences, withCenter, withLedger, &wake,
            [this](const std::optional<QUuid>& id) { opened << id; },
            ThreadNotificationClock{
                .now = [] { return now; }, .calendar = &berlinCalendar, .interval = interval});
    }

    std::unique_ptr<ThreadNotificationController> makeController() {
        return makeController(&center, &ledger);
    }

    // A pass ends after its status read is answered and its requests are added, one per turn of the event
    // loop (these tests plan a few).
    bool waitForPasses(int passes) {
        if (!QTest::qWaitFor([&] { return center.passesAnswered >= passes; }, 5000)) {
            return false;
        }
        drainEvents();
        return true;
    }

    QString ledgerPath() const { return ThreadNotificationLedgerStore::filePath(folder.path()); }

    // What the next start would read, once the saves made so far are written.
    ThreadNotificationLedger storedLedger() {
        // Saves finish later than the pass that made them. Reading through a second store then
        // shows what is in the file and not what the first store remembers.
        EXPECT_TRUE(ledger.waitForSaves());
        return ThreadNotificationLedgerStore(ledgerPath()).loaded();
    }

    // The folder comes first because the ledger's path is taken from it, and so it is also removed
    // last, after the ledger store has gone.
    QTemporaryDir folder;
    ThreadNotificationLedgerStore ledger{ledgerPath()};
    InMemoryUserDefaults defaults;
    AppPreferences preferences{&defaults};
    // The reminders are due one, two and three hours after the pinned clock, and the requests are
    // expected in that order.
    ThreadStore store{std::nullopt,
                      ThreadList{remindedThread(1, now.addingSeconds(3600)),
                                 remindedThread(2, now.addingSeconds(7200)),
                                 remindedThread(3, now.addingSeconds(10800))},
                      {},
                      berlinCalendar()};
    FakeNotificationCenter center;
    // Made without a source of its own; the tests emit its signal by hand.
    SystemWakeMonitor wake{nullptr};
    QList<std::optional<QUuid>> opened;
};

TEST_F(ThreadNotificationControllerTest, PostsEachPlannedRequestOnceAndRecordsItInTheLedger) {
    auto controller = makeController();
    controller->start();
    ASSERT_TRUE(waitForPasses(1));
    ASSERT_EQ(center.added.size(), 3);
    const FakeNotificationCenter::Added& first = center.added.at(0);
    EXPECT_EQ(first.identifier, requestID(1, now.addingSeconds(3600)));
    EXPECT_EQ(first.content.title, u"Thread 1");
    EXPECT_EQ(first.content.body, u"Reminder");
    EXPECT_EQ(first.content.userInfo.value(u"threadID"_s).toString(), uuid::upperText(fixedID(1)));
    // The centre is given a delay in seconds, here the reminder time less the pinned clock, while
    // the ledger records the delivery time itself.
    EXPECT_EQ(first.interval, 3600);
    EXPECT_EQ(storedLedger().scheduled.value(first.identifier).delivery, now.addingSeconds(3600));
    EXPECT_FALSE(controller->lastError());
    EXPECT_FALSE(controller->denied());

    // A pass whose plan matches what is pending adds nothing; a renamed thread is posted again in place.
    controller->refresh();
    ASSERT_TRUE(waitForPasses(2));
    EXPECT_EQ(center.added.size(), 3);
    // The rename sets off the pass by itself, without a call to refresh.
    ASSERT_TRUE(store.rename(fixedID(2), u"Renamed"_s));
    ASSERT_TRUE(waitForPasses(3));
    ASSERT_EQ(center.added.size(), 4);
    EXPECT_EQ(center.added.at(3).identifier, requestID(2, now.addingSeconds(7200)));
    EXPECT_EQ(center.added.at(3).content.title, u"Renamed");
}

TEST_F(ThreadNotificationControllerTest, AsksMadeWhileAPassWaitsCostExactlyOneMorePass) {
    auto controller = makeController();
    // Holding the answer stops the first pass at its status read, so the three refreshes below
    // surely arrive while it is under way. They are merged into one: the reads go from 1 to 2, not
    // to 4.
    center.holdStatus = true;
    controller->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return center.statusReads == 1; }, 5000));
    controller->refresh();
    controller->refresh();
    controller->refresh();
    center.releaseStatus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return center.statusReads == 2; }, 5000));
    center.releaseStatus();
    // Gives a surplus pass the chance to show itself before the count is checked.
    drainEvents();
    EXPECT_EQ(center.statusReads, 2);

    // The loop has ended: the next ask starts a new one.
    controller->refresh();
    ASSERT_TRUE(QTest::qWaitFor([&] { return center.statusReads == 3; }, 5000));
}

TEST_F(ThreadNotificationControllerTest, ReplansOnWhatThePlanReadsAndOnWakeAndActivationUntilStopped) {
    auto controller = makeController();
    controller->start();
    ASSERT_TRUE(waitForPasses(1));

    preferences.setSoundFeedbackVolume(0.7);
    drainEvents();
    EXPECT_EQ(center.statusReads, 1) << "a preference the plan does not read re-plans nothing";

    // A failed ASSERT inside one of these functions returns only from that function, so the loop
    // goes on to its own wait.
    const std::function<void()> triggers[] = {
        [&] { ASSERT_TRUE(store.setReminder(fixedID(1), ThreadReminder::time(now.addingSeconds(60)))); },
        [&] { preferences.setAging({.staleDays = 2, .veryStaleDays = 5}); },
        [&] { preferences.setStaleNotifications(true); },
        [&] { Q_EMIT wake.didWake(); },
        [&] { Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive); },
    };
    for (const auto& trigger : triggers) {
        // Taken before the trigger, since a pass may start as soon as it fires.
        const int before = center.passesAnswered;
        trigger();
        ASSERT_TRUE(waitForPasses(before + 1));
    }

    controller->stop();
    Q_EMIT wake.didWake();
    Q_EMIT qGuiApp->applicationStateChanged(Qt::ApplicationActive);
    drainEvents();
    EXPECT_EQ(center.statusReads, center.passesAnswered);
    // One pass from start and one for each of the five triggers make 6. The waits in the loop
    // accept extra passes, so this total is what shows that no trigger cost two and that nothing
    // ran after stop.
    EXPECT_EQ(center.statusReads, 1 + int(std::size(triggers)));
}

TEST_F(ThreadNotificationControllerTest, TheClockReplansEveryInterval) {
    auto controller = makeController(&center, &ledger, std::chrono::milliseconds(10));
    controller->start();
    // One pass comes from start; the other three can come only from the timer, as nothing else
    // changes.
    EXPECT_TRUE(waitForPasses(4));
}

TEST_F(ThreadNotificationControllerTest, ARefusedRequestEndsThePassAndShowsItsDescriptionUntilAPassSucceeds) {
    // The second of three requests is refused. The first stays posted and recorded, and the third
    // is not tried in this pass.
    center.refused = {requestID(2, now.addingSeconds(7200))};
    auto controller = makeController();
    controller->start();
    ASSERT_TRUE(waitForPasses(1));
    ASSERT_EQ(center.added.size(), 1);
    EXPECT_EQ(center.added.at(0).identifier, requestID(1, now.addingSeconds(3600)));
    EXPECT_EQ(controller->lastError(), u"The request was refused."_s);
    EXPECT_TRUE(storedLedger().scheduled.contains(requestID(1, now.addingSeconds(3600))));
    EXPECT_FALSE(storedLedger().scheduled.contains(requestID(3, now.addingSeconds(10800))));

    center.refused.clear();
    controller->refresh();
    ASSERT_TRUE(waitForPasses(2));
    // The next pass adds the second and third requests; the first is still pending and is not
    // posted again, so the total is 3 and not 4.
    EXPECT_EQ(center.added.size(), 3);
    EXPECT_FALSE(controller->lastError());
}

TEST_F(ThreadNotificationControllerTest, RequestsTheCentreCouldNotKeepShowTheDescription) {
    auto controller = makeController();
    controller->start();
    ASSERT_TRUE(waitForPasses(1));
    // This failure arrives outside any pass and shows at once, without a turn of the event loop.
    Q_EMIT center.keepingFailed(u"No space left on device"_s);
    EXPECT_EQ(controller->lastError(), u"No space left on device"_s);
}

TEST_F(ThreadNotificationControllerTest, WithoutAuthorisationEveryPendingRequestOfTheApplicationIsWithdrawn) {
    const PendingNotification ours{
        requestID(1, now.addingSeconds(3600)),
        {.title = u"Thread 1"_s, .body = u"Reminder"_s, .playsSound = true, .userInfo = {}},
        {}};
    const PendingNotification foreign{
        u"someone.else"_s, {.title = u"Other"_s, .body = {}, .playsSound = true, .userInfo = {}}, {}};
    // The ledger is still empty, so the application's own request has to be known by its
    // identifier. The other one lacks that form and must stay.
    center.pending = {ours, foreign};
    center.status = NotificationAuthorization::denied;
    auto controller = makeController();
    controller->start();
    ASSERT_TRUE(waitForPasses(1));
    EXPECT_TRUE(controller->denied());
    EXPECT_TRUE(center.added.isEmpty());
    EXPECT_EQ(center.pending, QList<PendingNotification>{foreign});
}

TEST_F(ThreadNotificationControllerTest, WhileTheThreadsCouldNotLoadOnlyDeniedIsUpdated) {
    // The store is given an opening function that fails, which leaves it with a load error in
    // place of threads.
    ThreadStore broken(
        [] { return std::unexpected(SqliteError{.code = 14, .message = u"unable to open"_s}); });
    ASSERT_TRUE(broken.loadError());
    const PendingNotification ours{
        requestID(1, now.addingSeconds(3600)),
        {.title = u"Thread 1"_s, .body = u"Reminder"_s, .playsSound = true, .userInfo = {}},
        {}};
    center.pending = {ours};
    center.status = NotificationAuthorization::denied;
    ThreadNotificationController controller(
        broken, preferences, &center, &ledger, nullptr, {},
        {.now = [] { return now; }, .calendar = &berlinCalendar, .interval = std::chrono::hours(1)});
    controller.start();
    ASSERT_TRUE(waitForPasses(1));
    EXPECT_TRUE(controller.denied());
    // The same denied status withdraws requests when the threads are loaded. Here the pending
    // request and the ledger stay untouched, as a list that could not be read must not be taken
    // for an empty one.
    EXPECT_TRUE(center.removals.isEmpty());
    EXPECT_EQ(center.pending, QList<PendingNotification>{ours});
    EXPECT_EQ(storedLedger(), ThreadNotificationLedger{});
}

// Rows taken away behind the ledger store's back show what a pass writes.
TEST_F(ThreadNotificationControllerTest, APassWritesOnlyWhatItChangesInTheLedger) {
    auto controller = makeController();
    controller->start();
    ASSERT_TRUE(waitForPasses(1));
    ASSERT_EQ(storedLedger().scheduled.size(), 3);
    {
        // The block closes this second connection before the next pass can write to the same file.
        auto behindTheBack = SqliteConnection::openFile(ledgerPath());
        ASSERT_TRUE(behindTheBack && (*behindTheBack)->execute("DELETE FROM scheduledRequests"));
    }

    controller->refresh();
    ASSERT_TRUE(waitForPasses(2));
    // The controller still holds the three requests in memory, so writing the ledger out as a
    // whole would have brought the rows back.
    EXPECT_TRUE(storedLedger().scheduled.isEmpty()) << "a pass that changed nothing wrote the ledger";

    const Date moved = now.addingSeconds(1800);
    ASSERT_TRUE(store.setReminder(fixedID(1), ThreadReminder::time(moved)));
    ASSERT_TRUE(waitForPasses(3));
    // Only the moved request is written. Threads 2 and 3 did not change, so their deleted rows
    // stay missing.
    EXPECT_EQ(storedLedger().scheduled.keys(), QStringList{requestID(1, moved)});
}

TEST_F(ThreadNotificationControllerTest, StartsFromTheStoredLedger) {
    {
        // The first controller is destroyed at the end of the block, while its requests stay
        // pending in the shared centre.
        auto first = makeController();
        first->start();
        ASSERT_TRUE(waitForPasses(1));
    }
    // The saves must have reached the file before a second store reads it, or the new controller
    // would start from an older ledger.
    ASSERT_TRUE(ledger.waitForSaves());
    ThreadNotificationLedgerStore reopened(ledgerPath());
    auto controller = makeController(&center, &reopened);
    controller->start();
    // The centre's count goes on from the first controller, so the second one's first pass is
    // number 2.
    ASSERT_TRUE(waitForPasses(2));
    EXPECT_EQ(center.added.size(), 3) << "the pending requests of the stored ledger are not posted again";
}

TEST_F(ThreadNotificationControllerTest, TurningASwitchOnAsksForPermissionAndTheOutcomeShowsAfterThePass) {
    preferences.setReminderNotifications(false);
    auto controller = makeController();
    QStringList errorsSeen;
    // Each change is recorded with the value it brought, because an error that the next pass
    // clears could be gone before a test looks for it.
    QObject::connect(controller.get(), &ThreadNotificationController::lastErrorChanged, controller.get(),
                     [&] { errorsSeen << controller->lastError().value_or(u"(none)"_s); });
    controller->start();
    ASSERT_TRUE(waitForPasses(1));

    // Declined: no error, the switch stays on, and the pass finds the application denied.
    center.authorizationAnswer = false;
    center.status = NotificationAuthorization::denied;
    controller->setEnabled(true, ThreadNotificationController::Switch::reminders);
    EXPECT_TRUE(preferences.reminderNotifications());
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->denied(); }, 5000));
    EXPECT_FALSE(controller->lastError());

    // A failed request shows its description until a pass runs to its end.
    center.authorizationAnswer = std::unexpected(u"No session bus."_s);
    center.status = NotificationAuthorization::authorized;
    controller->setEnabled(true, ThreadNotificationController::Switch::staleThreads);
    EXPECT_TRUE(preferences.staleNotifications());
    // Two changes are expected: the failed request sets the error, then the pass that follows
    // clears it. Waiting for an empty lastError would not do, as it is empty before the request as
    // well.
    ASSERT_TRUE(QTest::qWaitFor([&] { return errorsSeen.size() >= 2; }, 5000));
    EXPECT_FALSE(controller->denied());
    EXPECT_EQ(errorsSeen, (QStringList{u"No session bus."_s, u"(none)"_s}));
    EXPECT_FALSE(controller->lastError());

    // Turning off asks for nothing and re-plans.
    const int asked = center.authorizationRequests;
    const int passes = center.passesAnswered;
    controller->setEnabled(false, ThreadNotificationController::Switch::reminders);
    EXPECT_FALSE(preferences.reminderNotifications());
    ASSERT_TRUE(waitForPasses(passes + 1));
    EXPECT_EQ(center.authorizationRequests, asked);
}

TEST_F(ThreadNotificationControllerTest,
       AnIsolatedRunSchedulesNothingKeepsNoLedgerAndStillChangesTheSwitches) {
    // Without a centre the switch is still saved in the preferences, though there is no one to ask
    // for permission.
    auto controller = makeController(nullptr, nullptr);
    controller->start();
    controller->refresh();
    controller->setEnabled(true, ThreadNotificationController::Switch::staleThreads);
    drainEvents();
    EXPECT_TRUE(preferences.staleNotifications());
    EXPECT_FALSE(controller->canOpenNotificationSettings());
    EXPECT_FALSE(controller->denied());
}

TEST_F(ThreadNotificationControllerTest, OpensTheDesktopsNotificationSettingsOnlyWhereThereAreAny) {
    auto controller = makeController();
    EXPECT_FALSE(controller->canOpenNotificationSettings());
    controller->openNotificationSettings();

    // Hides the fixture's list of the same name; this one counts how often the desktop's settings
    // were opened.
    int opened = 0;
    controller->openDesktopNotificationSettings = [&] { ++opened; };
    EXPECT_TRUE(controller->canOpenNotificationSettings());
    controller->openNotificationSettings();
    EXPECT_EQ(opened, 1);

    // The function alone is not enough: a controller without a centre offers no settings even when
    // one is set.
    auto isolated = makeController(nullptr, nullptr);
    isolated->openDesktopNotificationSettings = [&] { ++opened; };
    EXPECT_FALSE(isolated->canOpenNotificationSettings());
    isolated->openNotificationSettings();
    EXPECT_EQ(opened, 1) << "isolated runs open nothing";
}

TEST_F(ThreadNotificationControllerTest, AClickOnTheNotificationItselfOpensItsThread) {
    const QString id = uuid::upperText(fixedID(7));
    // An expected list holding nullopt means the application is opened without a particular
    // thread, as with a missing or unreadable identifier. An empty list means nothing is opened,
    // which is the case for another action even with a valid identifier.
    const struct {
        QString action;
        QVariantMap userInfo;
        QList<std::optional<QUuid>> opened;
    } cases[] = {
        {u"default"_s, {{u"threadID"_s, id}}, {fixedID(7)}},
        {u"default"_s, {}, {std::nullopt}},
        {u"default"_s, {{u"threadID"_s, u"not a uuid"_s}}, {std::nullopt}},
        {u"default"_s, {{u"threadID"_s, 7}}, {std::nullopt}},
        {u"snooze"_s, {{u"threadID"_s, id}}, {}},
    };
    auto controller = makeController();
    for (const auto& c : cases) {
        opened.clear();
        // The controller was never started, so clicks are handled from its construction on. The
        // result is compared at once, because the response is handled within the call.
        center.respond(c.action, c.userInfo);
        EXPECT_EQ(opened, c.opened) << c.action.toStdString() << " "
                                    << c.userInfo.value(u"threadID"_s).toString().toStdString();
    }
}

} // namespace
} // namespace vorla

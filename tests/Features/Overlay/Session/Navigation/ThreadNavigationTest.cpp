/*
 * Tests the stack of visits and the held notification on their own, with small callbacks answering
 * whether a thread exists. Visits are pushed and popped while a counter follows visitsChanged. A
 * notification is held, taken once and then gone, and noting an opening is a separate step with
 * its own revision and signal.
 */
#include "Features/Overlay/Session/Navigation/ThreadNavigation.h"

#include <gtest/gtest.h>

namespace vorla::testing {
namespace {

ThreadVisit visitOf(const QUuid& threadID) {
    ThreadVisit visit;
    visit.threadID = threadID;
    return visit;
}

// The visits and the held notification alone: what the navigation flows build on.
TEST(ThreadNavigationTest, PoppingSkipsVisitsWhoseThreadIsGoneAndTellsOfEveryChange) {
    ThreadNavigation navigation;
    int changes = 0;
    QObject::connect(&navigation, &ThreadNavigation::visitsChanged, [&changes] { ++changes; });
    const QUuid kept = QUuid::createUuid();
    const QUuid gone = QUuid::createUuid();
    navigation.pushVisit(visitOf(kept));
    navigation.pushVisit(visitOf(gone));
    EXPECT_TRUE(navigation.leftThread([&gone](const QUuid& id) { return id == gone; }));

    // The newest visit fails the callback and is thrown away on the way to the older one, so a
    // single call empties the stack.
    const std::optional<ThreadVisit> visit =
        navigation.popVisit([&kept](const QUuid& id) { return id == kept; });
    ASSERT_TRUE(visit);
    EXPECT_EQ(visit->threadID, kept);
    EXPECT_TRUE(navigation.threadVisits().isEmpty());
    // Two pushes and one pop. The pop removed two visits but is announced once.
    EXPECT_EQ(changes, 3);

    navigation.pushVisit(visitOf(gone));
    EXPECT_FALSE(navigation.popVisit([](const QUuid&) { return false; }));
    EXPECT_TRUE(navigation.threadVisits().isEmpty()) << "no visit leads anywhere";
}

TEST(ThreadNavigationTest, AHeldNotificationIsTakenOnceAndEachOpeningCounts) {
    ThreadNavigation navigation;
    const QUuid id = QUuid::createUuid();
    navigation.holdNotification(NotificationDestination{id});
    // A destination without a thread is still a held notification. The outer optional tells
    // whether one is held, the inner one whether it names a thread.
    navigation.holdNotification(NotificationDestination{std::nullopt});
    const std::optional<NotificationDestination> held = navigation.takeHeldNotification();
    ASSERT_TRUE(held);
    EXPECT_EQ(held->threadID, std::nullopt) << "the newer click replaced the older";
    EXPECT_FALSE(navigation.takeHeldNotification());

    int opened = 0;
    QObject::connect(&navigation, &ThreadNavigation::notificationOpened, [&opened] { ++opened; });
    navigation.noteNotificationOpened();
    // Holding and taking above did not count as an opening; the one noted here brings the revision
    // to 1.
    EXPECT_EQ(navigation.notificationNavigationRevision(), 1);
    EXPECT_EQ(opened, 1);
}

} // namespace
} // namespace vorla::testing

/*
 * Checks that going back finds the newest visit that still leads somewhere, with a set of ids
 * standing for the existing threads. Popping works down from the newest visit, drops those whose
 * thread the callback rejects, and returns nothing once the stack runs out. A visit without a
 * thread id means the list and needs no thread to exist.
 */
#include "Features/Overlay/Session/Navigation/ThreadVisitStack.h"

#include <QSet>
#include <gtest/gtest.h>

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

ThreadVisit visitFrom(const QUuid& threadID) {
    ThreadVisit visit;
    visit.threadID = threadID;
    return visit;
}

TEST(ThreadVisitStackTest, ReturnsToTheNewestVisitWhoseThreadStillExists) {
    const QUuid kept = QUuid::createUuid();
    const QUuid gone = QUuid::createUuid();
    const QUuid newest = QUuid::createUuid();
    const QSet<QUuid> existing{kept, newest};
    const auto exists = [&existing](const QUuid& id) { return existing.contains(id); };

    ThreadVisitStack visits;
    EXPECT_FALSE(visits.pop(exists));
    ThreadVisit fromList;
    visits.push(fromList);
    visits.push(visitFrom(kept));
    visits.push(visitFrom(gone));
    visits.push(visitFrom(newest));
    EXPECT_TRUE(visits.leftThread([&gone](const QUuid& id) { return id == gone; }));

    // From the oldest to the newest the stack holds list, kept, gone, newest. The second pop
    // therefore removes two visits and leaves the one from the list.
    EXPECT_EQ(visits.pop(exists)->threadID, newest);
    EXPECT_EQ(visits.pop(exists)->threadID, kept) << "the visit to a gone thread is skipped";
    EXPECT_EQ(visits.visits().size(), 1);
    EXPECT_EQ(visits.pop(exists)->threadID, std::nullopt) << "a visit from the list always leads back";
    EXPECT_TRUE(visits.isEmpty());

    visits.push(visitFrom(gone));
    EXPECT_FALSE(visits.pop(exists));
    EXPECT_TRUE(visits.isEmpty()) << "visits that lead nowhere are dropped";
}

} // namespace
} // namespace vorla::testing

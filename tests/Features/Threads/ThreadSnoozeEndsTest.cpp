/*
 * Checks how the next moment at which a snooze runs out is found, first on a plain list of threads
 * and then through a ThreadStore. The first test runs independent cases around one moment. The
 * second takes a single store through a chain of changes, so each expected end depends on the
 * steps before it.
 */
#include "Features/Threads/ThreadSnoozeEnds.h"

#include "Features/Threads/ThreadList.h"
#include "ThreadStoreFixture.h"

#include <functional>

namespace vorla::testing {
namespace {

// The thread gets one update and no resolution, so it counts as open. The number fixes the IDs of
// both the thread and its update, so each thread in a list needs its own.
WorkThread snoozedThread(int number, std::optional<Date> until) {
    WorkThread thread =
        workThread(fixedID(number), QStringLiteral("Thread %1").arg(number), {update(number)});
    thread.snoozedUntil = until;
    return thread;
}

TEST(ThreadSnoozeEndsTest, TheNextEndIsTheEarliestEndOfAnOpenThreadAfterTheMoment) {
    const Date now(1000);
    const struct {
        const char* name;
        QList<WorkThread> threads;
        std::optional<Date> expected;
    } cases[] = {
        {"no snoozes", {snoozedThread(1, std::nullopt), snoozedThread(2, std::nullopt)}, std::nullopt},
        {"only a resolved thread",
         {resolvedThread(snoozedThread(1, now.addingSeconds(60)), now)},
         std::nullopt},
        {"an ended snooze", {snoozedThread(1, now.addingSeconds(-60))}, std::nullopt},
        {"the end at the moment", {snoozedThread(1, now)}, std::nullopt},
        {"the earliest of two",
         {snoozedThread(1, now.addingSeconds(600)), snoozedThread(2, now.addingSeconds(60))},
         now.addingSeconds(60)},
        {"two threads ending together",
         {snoozedThread(1, now.addingSeconds(60)), snoozedThread(2, now.addingSeconds(60))},
         now.addingSeconds(60)},
    };
    // An end counts only when it lies strictly after the moment: one at `now` or 60 seconds before
    // it gives none, while ends 600 and 60 seconds ahead give the one at 60.
    for (const auto& c : cases) {
        EXPECT_EQ(ThreadSnoozeEnds(ThreadList(c.threads)).next(now), c.expected) << c.name;
    }
}

using ThreadStoreSnoozeEndsTest = ThreadStoreFixture;

// Every change of a thread's snooze or state moves the next end at once, however the change was made.
TEST_F(ThreadStoreSnoozeEndsTest, TheNextSnoozeEndFollowsEveryChange) {
    const Date soon = now.addingSeconds(60);
    const Date later = now.addingSeconds(600);
    const Date latest = now.addingSeconds(6000);
    auto store = open(ThreadList{snoozedThread(1, later), snoozedThread(2, soon), snoozedThread(3, latest),
                                 snoozedThread(4, std::nullopt)});
    ASSERT_FALSE(store->loadError());
    EXPECT_EQ(store->nextSnoozeEnd(now), soon);
    // Asked at the very moment thread 2's snooze ends, the store passes over that end and gives
    // thread 1's.
    EXPECT_EQ(store->nextSnoozeEnd(soon), later);

    const auto ok = [](const auto& result) { return result.has_value(); };
    // The order matters. Resolving thread 2 leaves thread 1's end at 600 seconds, and thread 4
    // then brings the next end to 60 and back. Undo and redo replay thread 4's last change, and
    // deleting thread 1 leaves only thread 3's end at 6000.
    const struct {
        const char* name;
        std::function<bool()> change;
        std::optional<Date> expected;
    } steps[] = {
        {"a status update leaves the snooze",
         [&] {
             return ok(store->update(fixedID(2), QStringLiteral("More"), ThreadTurn::theirs, {}, {}, now));
         },
         soon},
        {"resolving ends it for the list",
         [&] { return ok(store->resolve(fixedID(2), {}, ThreadTurn::mine, {}, {}, now)); }, later},
        {"a new snooze", [&] { return ok(store->setSnooze(fixedID(4), soon)); }, soon},
        {"a snooze taken off", [&] { return ok(store->setSnooze(fixedID(4), std::nullopt)); }, later},
        {"undone", [&] { return ok(store->undo()); }, soon},
        {"redone", [&] { return ok(store->redo()); }, later},
        {"an update reopens a resolved thread without its snooze",
         [&] { return ok(store->update(fixedID(2), QStringLiteral("Back"), ThreadTurn::mine, {}, {}, now)); },
         later},
        {"a deleted thread", [&] { return ok(store->deleteThread(fixedID(1))); }, latest},
        {"a deletion undone", [&] { return ok(store->undo()); }, later},
    };
    for (const auto& step : steps) {
        // A failed change stops the test, since later steps would start from the wrong state.
        ASSERT_TRUE(step.change()) << step.name;
        EXPECT_EQ(store->nextSnoozeEnd(now), step.expected) << step.name;
    }
}

} // namespace
} // namespace vorla::testing

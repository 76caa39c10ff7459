/*
 * Tests a list of threads that keeps its elements in shared chunks, so that copies are cheap and
 * two versions can be compared quickly. A plain QList serves as the model of correct behaviour
 * under random edits. The remaining tests look at what copies still share after a change, where a
 * walk over shared elements stops, and that equality depends on the threads and not on how the
 * chunks came about.
 */
#include "Features/Threads/ThreadList.h"

#include <gtest/gtest.h>
#include <random>

namespace vorla::testing {
namespace {

WorkThread threadNamed(const QString& title) {
    WorkThread thread;
    thread.id = QUuid::createUuid();
    thread.title = title;
    return thread;
}

// Titles are the indexes as text, so the thread first placed at 250 is titled "250"; the ids are
// random.
QList<WorkThread> threadsNamed(int count) {
    QList<WorkThread> threads;
    for (int index = 0; index < count; ++index) {
        threads.append(threadNamed(QString::number(index)));
    }
    return threads;
}

TEST(ThreadListTest, BehavesLikeAListUnderRandomEdits) {
    // The fixed seed repeats the same sequence of edits on each run, so a failing step can be
    // reproduced.
    std::mt19937 random(7);
    QList<WorkThread> expected = threadsNamed(300);
    ThreadList list(expected);
    for (int step = 0; step < 2000; ++step) {
        const int operation = static_cast<int>(random() % 3);
        // An emptied list can only be appended to; this also keeps the modulo below from dividing
        // by zero.
        if (operation == 0 || expected.isEmpty()) {
            const WorkThread thread = threadNamed(QStringLiteral("new %1").arg(step));
            expected.append(thread);
            list.append(thread);
        } else {
            const qsizetype index = static_cast<qsizetype>(random() % static_cast<unsigned>(expected.size()));
            if (operation == 1) {
                expected.removeAt(index);
                list.removeAt(index);
            } else {
                expected[index].title = QStringLiteral("edited %1").arg(step);
                list.mutableAt(index).title = expected[index].title;
            }
        }
        ASSERT_EQ(list.size(), expected.size());
    }
    EXPECT_EQ(list.toList(), expected);
    // Steps of 17 land at shifting offsets within the chunks of 64: 51 is offset 51 of the first,
    // 68 is offset 4 of the second.
    for (qsizetype index = 0; index < expected.size(); index += 17) {
        EXPECT_EQ(list.at(index), expected.at(index));
        EXPECT_EQ(list.indexOf(expected.at(index).id), index);
    }
    EXPECT_EQ(list.indexOf(QUuid::createUuid()), -1);
}

TEST(ThreadListTest, CopiesShareUntilOneThreadChanges) {
    const ThreadList original(threadsNamed(500));
    ThreadList copy = original;
    EXPECT_TRUE(copy.sharesElement(0, original, 0));
    EXPECT_EQ(copy, original);

    copy.mutableAt(250).title = QStringLiteral("changed");
    EXPECT_EQ(original.at(250).title, QStringLiteral("250"));
    EXPECT_FALSE(copy.sharesElement(250, original, 250));
    EXPECT_TRUE(copy.sharesElement(0, original, 0));
    EXPECT_TRUE(copy.sharesElement(499, original, 499));
    EXPECT_NE(copy, original);

    // Equality goes by content: writing the old title back makes the lists equal again, whether or
    // not they share that element.
    copy.mutableAt(250).title = QStringLiteral("250");
    EXPECT_EQ(copy, original);
}

// Every index the walk passes over holds the very element of the other list; the one it stops at does not.
void expectWalkStopsAt(const ThreadList& list, const ThreadList& other, qsizetype from, qsizetype expected) {
    const qsizetype found = list.nextUnshared(from, other);
    EXPECT_EQ(found, expected);
    for (qsizetype index = from; index < found; ++index) {
        ASSERT_TRUE(list.sharesElement(index, other, index)) << index;
    }
    // A walk that reaches the end of the list has no element left to test.
    if (found < list.size()) {
        EXPECT_FALSE(list.sharesElement(found, other, found));
    }
}

TEST(ThreadListTest, NextUnsharedPassesOverWhatTwoVersionsShare) {
    const ThreadList original(threadsNamed(300));
    ThreadList changed = original;
    expectWalkStopsAt(changed, original, 0, 300);
    // A change copies the chunk of 64 that holds the thread, so the walk stops at that chunk's start.
    changed.mutableAt(70).title = QStringLiteral("changed");
    changed.mutableAt(250).title = QStringLiteral("changed");
    expectWalkStopsAt(changed, original, 0, 64);
    // Index 250 lies in the chunk from 192 to 255. Starting at 128 skips the changed chunk at 64.
    expectWalkStopsAt(changed, original, 128, 192);
    expectWalkStopsAt(changed, original, 256, 300);

    // Past a removal every index holds another thread; past the other list's end nothing is shared.
    ThreadList shorter = original;
    shorter.removeAt(100);
    expectWalkStopsAt(shorter, original, 0, 64);
    expectWalkStopsAt(shorter, original, 150, 150);
    // The shorter list ends at 298, so index 299 has no counterpart to share.
    expectWalkStopsAt(original, shorter, 299, 299);
    ThreadList longer = original;
    longer.append(threadNamed(QStringLiteral("extra")));
    // With 300 threads the last chunk starts at 256 and has room left, so the append copies that
    // chunk and the walk stops there.
    expectWalkStopsAt(longer, original, 0, 256);
    expectWalkStopsAt(longer, original, 300, 300);
}

TEST(ThreadListTest, EqualityComparesThreadsWhateverTheChunks) {
    const QList<WorkThread> threads = threadsNamed(130);
    ThreadList built;
    for (const WorkThread& thread : threads) {
        built.append(thread);
    }
    // The same 130 threads by another route: one append too many, then its removal.
    ThreadList edited(threads);
    edited.append(threadNamed(QStringLiteral("extra")));
    edited.removeAt(edited.size() - 1);
    EXPECT_EQ(built, ThreadList(threads));
    EXPECT_EQ(edited, built);
    EXPECT_NE(ThreadList(threads.first(129)), built);
}

} // namespace
} // namespace vorla::testing

#include "Features/Threads/ThreadList.h"

#include <gtest/gtest.h>
#include <random>

using namespace vorla;

namespace {

WorkThread threadNamed(const QString& title) {
    WorkThread thread;
    thread.id = QUuid::createUuid();
    thread.title = title;
    return thread;
}

QList<WorkThread> threadsNamed(int count) {
    QList<WorkThread> threads;
    for (int index = 0; index < count; ++index) {
        threads.append(threadNamed(QString::number(index)));
    }
    return threads;
}

} // namespace

TEST(ThreadListTest, BehavesLikeAListUnderRandomEdits) {
    std::mt19937 random(7);
    QList<WorkThread> expected = threadsNamed(300);
    ThreadList list(expected);
    for (int step = 0; step < 2000; ++step) {
        const int operation = static_cast<int>(random() % 3);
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

    copy.mutableAt(250).title = QStringLiteral("250");
    EXPECT_EQ(copy, original);
}

TEST(ThreadListTest, EqualityComparesThreadsWhateverTheChunks) {
    const QList<WorkThread> threads = threadsNamed(130);
    ThreadList built;
    for (const WorkThread& thread : threads) {
        built.append(thread);
    }
    ThreadList edited(threads);
    edited.append(threadNamed(QStringLiteral("extra")));
    edited.removeAt(edited.size() - 1);
    EXPECT_EQ(built, ThreadList(threads));
    EXPECT_EQ(edited, built);
    EXPECT_NE(ThreadList(threads.first(129)), built);
}

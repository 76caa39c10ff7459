#include "Features/Threads/ListedThreads.h"

#include "support/TestThreads.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <numeric>
#include <random>

namespace vorla::testing {
namespace {

// A listing of `count` threads whose scores come from `scoreOf`, each with its own place in the list without
// a query, handed over in a shuffled order; and the ids in the order a full sort gives.
struct Listing {
    ListedThreads rows;
    QList<QUuid> sorted;
};

Listing listing(int count, const std::function<qint64(int)>& scoreOf, bool ranked) {
    QList<WorkThread> threads;
    for (int number = 0; number < count; ++number) {
        threads.append(workThread(fixedID(number), QStringLiteral("Thread %1").arg(number)));
    }
    auto list = std::make_shared<const ThreadList>(threads);
    std::vector<qint32> ranks(count);
    std::iota(ranks.begin(), ranks.end(), 0);
    std::mt19937 random(7);
    if (!ranked) {
        std::ranges::shuffle(ranks, random);
    }
    std::vector<ListedThreads::Candidate> candidates;
    for (int number = 0; number < count; ++number) {
        candidates.push_back(
            {ranked ? 0 : scoreOf(number), ranks[number], ThreadSection::yourTurn, &(*list)[number]});
    }
    if (!ranked) {
        std::ranges::shuffle(candidates, random);
    }
    std::vector<ListedThreads::Candidate> sorted = candidates;
    std::ranges::sort(sorted, [](const auto& first, const auto& second) {
        return first.score != second.score ? first.score > second.score : first.rank < second.rank;
    });
    QList<QUuid> ids;
    for (const ListedThreads::Candidate& candidate : sorted) {
        ids.append(candidate.thread->id);
    }
    return {ListedThreads(list, std::move(candidates), ranked), ids};
}

// However the rows are read (from the top, the last one first as End does, page by page, or only the first
// screenful), every row the user can reach is the row a full sort puts there, ties broken by the place
// without a query.
TEST(ListedThreadsTest, EveryRowReadInAnyOrderIsTheRowOfAFullSort) {
    const struct {
        const char* name;
        int count;
        std::function<qint64(int)> scoreOf;
        bool ranked = false;
    } cases[] = {
        {"nothing listed", 0, [](int) { return 0; }},
        {"one thread", 1, [](int) { return 5; }},
        {"every score tied", 150, [](int) { return 3; }},
        {"exactly the first screenful", 64, [](int number) { return number * 7 % 64; }},
        {"one past the first screenful", 65, [](int number) { return number * 7 % 65; }},
        {"ties across the first screenful's edge", 300, [](int number) { return number % 3; }},
        {"distinct scores", 500, [](int number) { return (number * 7919) % 1000; }},
        {"listed in order without a query", 200, [](int) { return 0; }, true},
    };
    const struct {
        const char* name;
        std::function<QList<QUuid>(const ListedThreads&)> read;
    } readings[] = {
        {"from the top",
         [](const ListedThreads& rows) {
             QList<QUuid> ids;
             for (const ListedThread& row : rows) {
                 ids.append(row.id());
             }
             return ids;
         }},
        {"the last row first",
         [](const ListedThreads& rows) {
             QList<QUuid> ids;
             if (!rows.isEmpty()) {
                 (void)rows.last();
             }
             for (qsizetype index = 0; index < rows.size(); ++index) {
                 ids.append(rows.at(index).id());
             }
             return ids;
         }},
        {"page by page",
         [](const ListedThreads& rows) {
             QList<QUuid> ids(rows.size());
             for (qsizetype page = 0; page < 10; ++page) {
                 for (qsizetype index = page; index < rows.size(); index += 10) {
                     ids[index] = rows.at(index).id();
                 }
             }
             return ids;
         }},
        {"the first screenful alone",
         [](const ListedThreads& rows) {
             QList<QUuid> ids;
             for (const ListedThread& row : rows.first(10)) {
                 ids.append(row.id());
             }
             return ids;
         }},
    };
    for (const auto& test : cases) {
        for (const auto& reading : readings) {
            SCOPED_TRACE(std::string(test.name) + ", read " + reading.name);
            const Listing listed = listing(test.count, test.scoreOf, test.ranked);
            ASSERT_EQ(listed.rows.size(), test.count);
            const QList<QUuid> read = reading.read(listed.rows);
            EXPECT_EQ(read, listed.sorted.first(read.size()));
            EXPECT_EQ(read.size(), reading.name == std::string_view("the first screenful alone")
                                       ? std::min(10, test.count)
                                       : test.count);
        }
    }
}

// Finding a thread's row (the selection kept, a far selection moved from) gives the row a full sort puts it
// in, whether or not the rows up to it were put in order yet.
TEST(ListedThreadsTest, AThreadIsFoundInTheRowOfAFullSort) {
    const Listing listed = listing(
        300, [](int number) { return number % 4; }, false);
    for (const qsizetype row : {qsizetype(299), qsizetype(150), qsizetype(64), qsizetype(0), qsizetype(63)}) {
        EXPECT_EQ(listed.rows.indexOf(listed.sorted.at(row)), row);
        EXPECT_EQ(listed.rows.at(row).id(), listed.sorted.at(row));
    }
    EXPECT_EQ(listed.rows.indexOf(fixedID(1000)), std::nullopt) << "a thread not listed";
    EXPECT_EQ(ListedThreads().indexOf(fixedID(1)), std::nullopt);
}

} // namespace
} // namespace vorla::testing

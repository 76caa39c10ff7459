/*
 * Runs threads through listing, matching, counting and the search for the period in which a
 * listing stays valid, all at a fixed moment in Berlin time. Small shapes are built into threads
 * whose ids carry a number, so an expected result reads as a list of numbers. Listing gives scored
 * rows, and the details of a row are worked out from it in a second step. Several tests repeat the
 * work with a search cache and require the same answer as without one, including after threads,
 * tags or the moment have changed.
 */
#include "Features/Threads/ThreadMatching.h"

#include "Features/Threads/ThreadSearchCache.h"
#include "support/TestCalendar.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace vorla::testing {
namespace {

using namespace Qt::Literals::StringLiterals;

// The number goes into the first field of the id, from which numbersOf reads it back.
QUuid numbered(int number) {
    return QUuid(uint(number), 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
}

// Noon leaves room for events both earlier and later on the same day.
const Date now = berlin(2024, 3, 10, 12);

// Designated initialisers must name the fields in this order. What a test leaves out gets a
// default that makes an open thread on my side, last touched on 1 March, with the status "status".
struct ThreadShape {
    int number = 0;
    QString title = {};
    ThreadTurn turn = ThreadTurn::mine;
    Date touched = berlin(2024, 3, 1);
    QString status = u"status"_s;
    std::optional<Date> resolvedAt = {};
    std::optional<ThreadReminder> reminder = {};
    std::optional<Date> snoozedUntil = {};
    QList<QUuid> tagIDs = {};
};

WorkThread make(const ThreadShape& shape) {
    WorkThread thread;
    thread.id = numbered(shape.number);
    thread.title = shape.title;
    thread.reminder = shape.reminder;
    thread.snoozedUntil = shape.snoozedUntil;
    thread.tagIDs = shape.tagIDs;
    // Offsets of 1000 and 2000 keep event ids apart from thread ids and from the tag ids at 900:
    // thread 5 gets events 1005 and 2005.
    thread.timeline.append(ThreadEvent{ThreadEvent::Update{numbered(shape.number + 1000), shape.touched,
                                                           shape.status, shape.turn, std::nullopt}});
    if (shape.resolvedAt) {
        thread.timeline.append(
            ThreadEvent{ThreadEvent::Resolved{numbered(shape.number + 2000), *shape.resolvedAt}});
    }
    return thread;
}

struct Options {
    QString query = {};
    QList<QUuid> tagIDs = {};
    bool resolvedOnly = false;
    bool snoozedOnly = false;
};

// Every row with its details, as a list that shows them all asks for them; each row's details agree with the
// score it was listed with.
QList<ThreadMatch> matchAll(const ThreadList& threads, const QList<WorkTag>& tags, const ThreadQuery& query,
                            ThreadSearchCache* cache = nullptr) {
    QList<ThreadMatch> matches;
    for (const ListedThread& row : listThreads(threads, tags, query, cache)) {
        matches.append(matchDetails(row, tags, query.text));
        // Listing and details compute the score separately, so they could drift apart. Every test
        // that goes through here checks that they do not.
        EXPECT_EQ(matches.last().score, row.score());
    }
    return matches;
}

QList<int> numbersOf(const QList<ThreadMatch>& matches) {
    QList<int> numbers;
    for (const ThreadMatch& match : matches) {
        numbers.append(int(match.thread.id.data1));
    }
    return numbers;
}

// Lists without a cache at the fixed moment and returns the numbers in listed order.
QList<int> listed(const QList<WorkThread>& threads, const Options& options = {},
                  const QList<WorkTag>& tags = {}) {
    return numbersOf(matchAll(ThreadList(threads), tags,
                              {.text = options.query,
                               .tagIDs = options.tagIDs,
                               .resolvedOnly = options.resolvedOnly,
                               .snoozedOnly = options.snoozedOnly,
                               .now = now,
                               .calendar = berlinCalendar()}));
}

TEST(ThreadMatchingTest, FiltersByResolutionSnoozeAndTags) {
    const QUuid red = numbered(900);
    const QUuid blue = numbered(901);
    const Date later = now.addingSeconds(3600);
    // A thread without any event has no status and no turn from an update, yet must still be
    // listed.
    WorkThread empty;
    empty.id = numbered(6);
    const QList<WorkThread> threads{
        make({.number = 1, .tagIDs = {red, blue}}),
        make({.number = 2, .tagIDs = {red}}),
        make({.number = 3, .snoozedUntil = later}),
        // A snooze that runs out now is over.
        make({.number = 4, .snoozedUntil = now}),
        make({.number = 5, .resolvedAt = berlin(2024, 3, 2), .snoozedUntil = later, .tagIDs = {red}}),
        empty,
    };
    // This test is about which threads pass the filters, so the order is taken out of the
    // comparison.
    auto sorted = [](QList<int> numbers) {
        std::ranges::sort(numbers);
        return numbers;
    };
    EXPECT_EQ(sorted(listed(threads)), (QList<int>{1, 2, 4, 6}));
    // Thread 5 has a running snooze too, but being resolved keeps it out of the snoozed list.
    EXPECT_EQ(sorted(listed(threads, {.snoozedOnly = true})), (QList<int>{3}));
    EXPECT_EQ(sorted(listed(threads, {.resolvedOnly = true})), (QList<int>{5}));
    // With both flags set, resolvedOnly wins: thread 5 is listed, although snoozedOnly alone
    // leaves it out, and the unresolved thread 3 is not.
    EXPECT_EQ(sorted(listed(threads, {.resolvedOnly = true, .snoozedOnly = true})), (QList<int>{5}));
    // A thread must carry all the tags asked for; thread 2 has just the red one.
    EXPECT_EQ(sorted(listed(threads, {.tagIDs = {red, blue}})), (QList<int>{1}));
    EXPECT_EQ(sorted(listed(threads, {.tagIDs = {red}})), (QList<int>{1, 2}));
    // The shapes share the default status, so the text matches them all. Thread 6 drops out
    // because it has no status to match, while 3 and 5 are filtered out as snoozed and resolved.
    EXPECT_EQ(sorted(listed(threads, {.query = u"status"_s})), (QList<int>{1, 2, 4}));
}

// The counts are the sizes of the three lists before text and tags narrow them, at every moment: a snooze
// that has run out counts as open, and a cache keeps no count past the moment it stood for.
TEST(ThreadMatchingTest, CountsEachListAsItListsWithoutTextOrTags) {
    const Date later = now.addingSeconds(3600);
    const ThreadList threads({
        make({.number = 1, .tagIDs = {numbered(900)}}),
        make({.number = 2, .turn = ThreadTurn::theirs}),
        make({.number = 3, .snoozedUntil = later}),
        make({.number = 4, .snoozedUntil = now}),
        make({.number = 5, .resolvedAt = berlin(2024, 3, 2), .snoozedUntil = later}),
        make({.number = 6, .resolvedAt = berlin(2024, 3, 3)}),
    });
    // At the first moment threads 1, 2 and 4 are open. An hour later the snooze of 3 has ended
    // exactly then, giving four. A minute before the first moment the snooze of 4 still runs,
    // leaving two open and two snoozed.
    const struct {
        Date moment;
        ThreadListCounts counts;
    } cases[] = {
        {now, {.open = 3, .snoozed = 1, .resolved = 2}},
        {later, {.open = 4, .snoozed = 0, .resolved = 2}},
        {now.addingSeconds(-60), {.open = 2, .snoozed = 2, .resolved = 2}},
    };
    // One cache serves all three moments, and the last lies before the others, so the cache has to
    // cope with time going backwards as well as forwards.
    ThreadSearchCache cache;
    for (const auto& test : cases) {
        SCOPED_TRACE(test.moment.secondsSince(now));
        const auto listedCount = [&](bool resolvedOnly, bool snoozedOnly) {
            return listThreads(threads, {},
                               {.resolvedOnly = resolvedOnly,
                                .snoozedOnly = snoozedOnly,
                                .now = test.moment,
                                .calendar = berlinCalendar()},
                               &cache)
                .size();
        };
        EXPECT_EQ(countThreads(threads, {}, test.moment, berlinCalendar()), test.counts);
        // Asked before the listings below, while the cache still holds what the previous moment
        // left in it.
        EXPECT_EQ(countThreads(threads, {}, test.moment, berlinCalendar(), &cache), test.counts);
        EXPECT_EQ(listedCount(false, false), test.counts.open);
        EXPECT_EQ(listedCount(false, true), test.counts.snoozed);
        EXPECT_EQ(listedCount(true, false), test.counts.resolved);
    }
}

// A query of nothing but whitespace counts as no query: nothing is scored or highlighted, and the
// line break and trailing space of the status survive.
TEST(ThreadMatchingTest, BlankQueryListsTheStatusAsStored) {
    const QString status = u"Line one\n  line two "_s;
    const QList<ThreadMatch> matches =
        matchAll(ThreadList{make({.number = 1, .title = u"Title"_s, .status = status})}, {},
                 {.text = u"  \n "_s, .now = now, .calendar = berlinCalendar()});
    ASSERT_EQ(matches.size(), 1);
    EXPECT_EQ(matches[0].subtitle, status);
    EXPECT_EQ(matches[0].score, 0);
    EXPECT_FALSE(matches[0].matchSource.has_value());
    EXPECT_FALSE(matches[0].matchedAt.has_value());
    EXPECT_TRUE(matches[0].titleHighlights.isEmpty());
    EXPECT_TRUE(matches[0].subtitleHighlights.isEmpty());
}

TEST(ThreadMatchingTest, OrdersByGroupReminderAgeTitleAndId) {
    const ThreadReminder overdueEarly = ThreadReminder::time(berlin(2024, 3, 8, 9));
    // A day reminder is overdue from the start of the next day, so it became overdue after the timed one.
    const ThreadReminder overdueDay = ThreadReminder::day(2024, 3, 9);
    // A reminder for the whole day runs out at midnight, so the one timed for 18:00 comes first.
    const ThreadReminder dueTodayTimed = ThreadReminder::time(berlin(2024, 3, 10, 18));
    const ThreadReminder dueTodayDay = ThreadReminder::day(2024, 3, 10);
    const ThreadReminder later = ThreadReminder::day(2024, 4, 1);
    const Date old = berlin(2024, 2, 1);
    const QList<WorkThread> threads{
        make({.number = 10, .title = u"Beta"_s, .turn = ThreadTurn::theirs}),
        make({.number = 11, .title = u"alpha"_s, .turn = ThreadTurn::theirs}),
        make({.number = 12, .turn = ThreadTurn::theirs, .reminder = overdueEarly}),
        make({.number = 13, .title = u"same"_s, .reminder = later}),
        make({.number = 14, .title = u"Same"_s}),
        make({.number = 15, .touched = old}),
        make({.number = 16, .reminder = dueTodayDay}),
        make({.number = 17, .reminder = dueTodayTimed}),
        make({.number = 18, .reminder = overdueDay}),
        make({.number = 19, .reminder = overdueEarly}),
        make({.number = 20, .turn = ThreadTurn::theirs, .touched = old}),
    };
    // My turn comes before theirs, so even the overdue thread 12 follows all of mine. Within a
    // side, overdue reminders lead, then those due today, then the thread untouched the longest.
    // The reminder of 13 is weeks away and does not lift it above 15. Threads 13 and 14 tie on
    // title when case is ignored, so the lower id goes first; likewise "alpha" precedes "Beta".
    const QList<int> expected{19, 18, 17, 16, 15, 13, 14, 12, 20, 11, 10};
    EXPECT_EQ(listed(threads), expected);
    // The order does not depend on the stored order.
    QList<WorkThread> reversed = threads;
    std::ranges::reverse(reversed);
    EXPECT_EQ(listed(reversed), expected);
}

// Thread 3 was touched long before the others, which must not matter here: the dates of resolution
// alone give 5, 3 and 1 March.
TEST(ThreadMatchingTest, ResolvedListShowsTheLatestResolutionFirst) {
    const QList<WorkThread> threads{
        make({.number = 1, .resolvedAt = berlin(2024, 3, 1)}),
        make({.number = 2, .resolvedAt = berlin(2024, 3, 5)}),
        make({.number = 3, .touched = berlin(2024, 1, 1), .resolvedAt = berlin(2024, 3, 3)}),
    };
    EXPECT_EQ(listed(threads, {.resolvedOnly = true}), (QList<int>{2, 3, 1}));
}

// Without a query thread 1 would lead, as it is on my side. With one, the two titles holding the
// whole word "report" go ahead of "reporting", even though they are on their side.
TEST(ThreadMatchingTest, ScoreOrdersBeforeGroupWithAQuery) {
    const QList<WorkThread> threads{
        make({.number = 1, .title = u"reporting"_s}),
        make({.number = 2, .title = u"report"_s, .turn = ThreadTurn::theirs}),
        make({.number = 3,
              .title = u"other report"_s,
              .turn = ThreadTurn::theirs,
              .touched = berlin(2024, 1, 1)}),
    };
    EXPECT_EQ(listed(threads, {.query = u"report"_s}), (QList<int>{3, 2, 1}));
}

TEST(ThreadMatchingTest, CacheGivesTheSameMatchesAndFollowsChanges) {
    const QUuid tagID = numbered(900);
    QList<WorkTag> tags{{tagID, u"backend"_s}};
    ThreadList threads{
        make({.number = 1, .title = u"Café review"_s, .status = u"Waiting for Zoë"_s, .tagIDs = {tagID}}),
        make({.number = 2, .status = u"database migration plan"_s}),
        make({.number = 3, .title = u"Data base cleanup"_s, .turn = ThreadTurn::theirs}),
    };
    ThreadSearchCache cache;
    // Lists once without and once with the shared cache, requires equal results in every detail,
    // and returns the numbers. The cache lives on between calls, so a later query meets entries
    // left by earlier ones.
    auto compare = [&](const QString& query) -> QList<int> {
        SCOPED_TRACE(query.toStdString());
        const QList<ThreadMatch> fresh =
            matchAll(threads, tags, {.text = query, .now = now, .calendar = berlinCalendar()});
        const QList<ThreadMatch> cached =
            matchAll(threads, tags, {.text = query, .now = now, .calendar = berlinCalendar()}, &cache);
        EXPECT_EQ(fresh.size(), cached.size());
        // The loop below indexes both lists together and would run past the shorter one. ASSERT
        // macros cannot be used here, since they return without a value.
        if (fresh.size() != cached.size()) {
            return {};
        }
        for (qsizetype index = 0; index < fresh.size(); ++index) {
            EXPECT_EQ(fresh[index].thread, cached[index].thread);
            EXPECT_EQ(fresh[index].subtitle, cached[index].subtitle);
            EXPECT_EQ(fresh[index].score, cached[index].score);
            EXPECT_EQ(fresh[index].matchSource, cached[index].matchSource);
            EXPECT_EQ(fresh[index].matchedAt, cached[index].matchedAt);
            EXPECT_EQ(fresh[index].titleHighlights, cached[index].titleHighlights);
            EXPECT_EQ(fresh[index].subtitleHighlights, cached[index].subtitleHighlights);
        }
        return numbersOf(cached);
    };
    // Accents, a word split in two, a tag name, a single letter and a misspelling. These calls
    // check agreement with the uncached result, not which threads are found.
    for (const QString& query : {u"database"_s, u"zoe"_s, u"backend"_s, u"a"_s, u"revew"_s}) {
        compare(query);
    }
    EXPECT_EQ(compare(u"backend"_s), (QList<int>{1}));

    // Index 1 holds thread 2. Its new title must be found, so text cached from the old version may
    // not be used.
    threads.mutableAt(1).title = u"backend work"_s;
    EXPECT_EQ(compare(u"backend"_s), (QList<int>{2, 1}));
    // Renaming a tag changes what matches without touching any thread, so unchanged threads are
    // not enough to keep a cached result.
    tags[0].name = u"frontend"_s;
    EXPECT_EQ(compare(u"backend"_s), (QList<int>{2}));
    EXPECT_EQ(compare(u"frontend"_s), (QList<int>{1}));

    // Deleted threads do not stay in the cache for good.
    ThreadList many;
    for (int number = 100; number < 300; ++number) {
        many.append(make({.number = number}));
    }
    // Fills the cache with 200 other threads. Listing the three afterwards has to push them out,
    // leaving at most three entries.
    matchAll(many, tags, {.text = u"status"_s, .now = now, .calendar = berlinCalendar()}, &cache);
    matchAll(threads, tags, {.text = u"status"_s, .now = now, .calendar = berlinCalendar()}, &cache);
    EXPECT_LE(cache.size(), threads.size());
}

// The period is the stretch around the given moment in which no thread changes its place through
// time alone. It starts at the latest such change so far and ends at the next one, and never
// reaches beyond the current day.
TEST(ThreadMatchingTest, TheListingPeriodEndsWhereASnoozeEndsAReminderFallsDueOrTheDayTurns) {
    const Date midnight = berlin(2024, 3, 10);
    const Date nextMidnight = berlin(2024, 3, 11);
    const struct {
        const char* name;
        QList<WorkThread> threads;
        Date start;
        Date end;
    } cases[] = {
        {"no thread: the day", {}, midnight, nextMidnight},
        {"a snooze ending later today",
         {make({.number = 1, .snoozedUntil = now.addingSeconds(90)})},
         midnight,
         now.addingSeconds(90)},
        {"a snooze that ended this morning",
         {make({.number = 1, .snoozedUntil = berlin(2024, 3, 10, 8)})},
         berlin(2024, 3, 10, 8),
         nextMidnight},
        {"a snooze ending at this very moment is over",
         {make({.number = 1, .snoozedUntil = now})},
         now,
         nextMidnight},
        {"a timed reminder falling due this afternoon",
         {make({.number = 1, .reminder = ThreadReminder::time(berlin(2024, 3, 10, 15))})},
         midnight,
         berlin(2024, 3, 10, 15)},
        {"a day reminder, due from the next day",
         {make({.number = 1, .reminder = ThreadReminder::day(2024, 3, 9)})},
         midnight,
         nextMidnight},
        {"a resolved thread's snooze and reminder count for nothing",
         {make({.number = 1,
                .resolvedAt = berlin(2024, 3, 2),
                .reminder = ThreadReminder::time(berlin(2024, 3, 10, 15)),
                .snoozedUntil = now.addingSeconds(90)})},
         midnight,
         nextMidnight},
    };
    for (const auto& test : cases) {
        const ListingPeriod period = listingPeriod(ThreadList(test.threads), now, berlinCalendar());
        EXPECT_EQ(period.start, test.start) << test.name;
        EXPECT_EQ(period.end, test.end) << test.name;
        // The start belongs to the period: in the row where a snooze ends at this very moment,
        // start and moment are equal.
        EXPECT_TRUE(period.contains(now)) << test.name;
    }
}

} // namespace
} // namespace vorla::testing

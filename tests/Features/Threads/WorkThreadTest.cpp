/*
 * Checks what WorkThread and ThreadMatch work out from a thread's timeline, a list of updates and
 * resolutions in order of time. Each test builds a thread through threadWith, sets further fields
 * such as the snooze or reminder directly where it needs them, and compares the derived answers
 * with fixed values. The current moment and the calendar are passed in, so results don't depend on
 * the machine's clock or time zone. Larger tests run through a table of cases, and the earlier
 * cases in a table do not affect the later ones.
 */
#include "Features/Threads/ThreadModels.h"
#include "support/TestCalendar.h"
#include "support/TestThreads.h"

#include <gtest/gtest.h>

namespace vorla::testing {
namespace {

using namespace Qt::Literals::StringLiterals;

// The thread's ID is built from 1000, apart from the small numbers the tests give to events.
// Leaving out the title gives an empty one, which is what makes displayTitle use a status instead.
WorkThread threadWith(QList<ThreadEvent> timeline, const QString& title = {}) {
    return workThread(fixedID(1000), title, std::move(timeline));
}

// Keeps the order of the updates, so a comparison checks their sequence as well as which ones are
// present.
QList<QUuid> idsOf(const QList<ThreadEvent::Update>& updates) {
    QList<QUuid> ids;
    for (const ThreadEvent::Update& update : updates) {
        ids.append(update.id);
    }
    return ids;
}

TEST(WorkThreadTest, DisplayTitleFallsBackToTheFirstStatus) {
    const QString eightyLetters = QString(80, u'x');
    // "e" with a combining accent is one character but two code units.
    QString accented;
    // 81 characters is one more than the 80 that fit, while the string holds 162 code units.
    // Counting code units would cut it far too early.
    for (int count = 0; count < 81; ++count) {
        accented += u"e\u0301"_s;
    }
    struct Case {
        QString title;
        QString firstStatus;
        QString displayTitle;
    };
    // A title of three spaces is kept as it is, because just an empty title falls back to the
    // status. In the status, runs of white space become one space and the ends are trimmed. 80
    // letters fit whole; 81 become 79 and an ellipsis, 80 characters again. The accented text
    // keeps 79 characters, which is 158 code units, so no accent is parted from its letter.
    const Case cases[] = {
        {u"   "_s, u"status"_s, u"   "_s},
        {u"Title"_s, u"status"_s, u"Title"_s},
        {{}, u"  Fix   the\nbuild "_s, u"Fix the build"_s},
        {{}, eightyLetters, eightyLetters},
        {{}, eightyLetters + u"y"_s, QString(79, u'x') + u"\u2026"_s},
        {{}, accented, accented.first(79 * 2) + u"\u2026"_s},
    };
    for (const Case& testCase : cases) {
        // A resolution comes before the first update and another update follows it, so neither the
        // first event nor the latest update would give the right text.
        const WorkThread thread =
            threadWith({resolution(1), update(2, ThreadTurn::mine, Date(2), testCase.firstStatus), update(3)},
                       testCase.title);
        EXPECT_EQ(thread.displayTitle(), testCase.displayTitle) << testCase.firstStatus.toStdString();
    }
    // With no title and no update there is nothing to show. QString compares null and empty as
    // equal, so either result passes.
    EXPECT_EQ(threadWith({}).displayTitle(), QString());
}

TEST(WorkThreadTest, StatusTurnAndTimesComeFromTheLatestUpdate) {
    // The resolution at 30 is later than the last update at 20. It sets resolvedAt but leaves
    // lastTouched at 20, and status and turn still come from update 2.
    const WorkThread resolved =
        threadWith({update(1, ThreadTurn::mine, Date(10)), update(2, ThreadTurn::theirs, Date(20)),
                    resolution(3, Date(30))});
    EXPECT_TRUE(resolved.isResolved());
    EXPECT_EQ(resolved.firstStatus(), u"status 1"_s);
    EXPECT_EQ(resolved.currentStatus(), u"status 2"_s);
    EXPECT_EQ(resolved.currentTurn(), ThreadTurn::theirs);
    EXPECT_EQ(resolved.lastTouched(), Date(20));
    EXPECT_EQ(resolved.resolvedAt(), Date(30));

    // An update after a resolution reopens the thread. resolvedAt is then empty although the
    // resolution is still in the timeline.
    const WorkThread reopened =
        threadWith({update(1), resolution(2, Date(30)), update(3, ThreadTurn::mine, Date(40))});
    EXPECT_FALSE(reopened.isResolved());
    EXPECT_EQ(reopened.resolvedAt(), std::nullopt);
    EXPECT_EQ(reopened.lastTouched(), Date(40));

    // An empty timeline is valid. The turn defaults to mine, the last touch lies in the distant
    // past, and latestUpdate gives a null pointer that callers have to check.
    const WorkThread empty = threadWith({});
    EXPECT_FALSE(empty.isResolved());
    EXPECT_EQ(empty.currentStatus(), QString());
    EXPECT_EQ(empty.currentTurn(), ThreadTurn::mine);
    EXPECT_EQ(empty.lastTouched(), Date::distantPast());
    EXPECT_EQ(empty.latestUpdate(), nullptr);
}

TEST(WorkThreadTest, AccumulatedUpdatesFollowTheStartOfTheCurrentTurn) {
    constexpr ThreadTurn mine = ThreadTurn::mine;
    constexpr ThreadTurn theirs = ThreadTurn::theirs;
    struct Case {
        const char* name;
        QList<ThreadEvent> timeline;
        QList<QUuid> accumulated;
    };
    // The current turn is the run of updates at the end of the timeline that share one turn. The
    // update that began the run is left out and the rest are accumulated: for mine, mine, theirs,
    // theirs, theirs the run is 3, 4, 5 and the answer is 4, 5. A resolution ends a run even if
    // the turn is the same on both sides, so a timeline that ends with one has nothing
    // accumulated.
    const Case cases[] = {
        {"turn changed, then two more",
         {update(1, mine), update(2, mine), update(3, theirs), update(4, theirs), update(5, theirs)},
         {fixedID(4), fixedID(5)}},
        {"whole timeline one turn", {update(1, mine), update(2, mine)}, {fixedID(2)}},
        {"ends with a resolution", {update(1, mine), update(2, mine), resolution(3)}, {}},
        {"a run of one after a resolution", {update(1, mine), resolution(2), update(3, mine)}, {}},
        {"a resolution stops the run",
         {update(1, mine), resolution(2), update(3, mine), update(4, mine)},
         {fixedID(4)}},
        {"empty", {}, {}},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(idsOf(threadWith(testCase.timeline).accumulatedUpdates()), testCase.accumulated)
            << testCase.name;
    }
}

TEST(WorkThreadTest, OnlyTheLastUpdateMayChangeOrBeDeleted) {
    // Index 2 holds update 3 and index 3 holds update 4, the last event. Update 4 can be deleted
    // because another update stands directly before it.
    const WorkThread open = threadWith({update(1), resolution(2), update(3), update(4)});
    EXPECT_FALSE(open.canChangeResponsibility(open.timeline[2]));
    EXPECT_TRUE(open.canChangeResponsibility(open.timeline[3]));
    EXPECT_TRUE(open.canDeleteStatus(open.timeline[3]));
    EXPECT_FALSE(open.canDeleteStatus(open.timeline[2]));

    // Once the thread is resolved, no event qualifies, not even update 2, which is still the
    // latest update.
    const WorkThread resolved = threadWith({update(1), update(2), resolution(3)});
    for (const ThreadEvent& event : resolved.timeline) {
        EXPECT_FALSE(resolved.canChangeResponsibility(event));
        EXPECT_FALSE(resolved.canDeleteStatus(event));
    }

    // A lone update can change hands but not be deleted, since that would leave the thread without
    // a status.
    const WorkThread single = threadWith({update(1)});
    EXPECT_TRUE(single.canChangeResponsibility(single.timeline[0]));
    EXPECT_FALSE(single.canDeleteStatus(single.timeline[0]));
    // Being last is not enough for deletion: without update 2 this timeline would end with the
    // resolution before it.
    const WorkThread afterResolution = threadWith({resolution(1), update(2)});
    EXPECT_FALSE(afterResolution.canDeleteStatus(afterResolution.timeline[1]));
}

TEST(WorkThreadTest, SnoozeLabelNamesTodayTomorrowOrTheDate) {
    const Calendar calendar = berlinCalendar();
    const Date now = berlin(2026, 5, 12, 10);
    struct Case {
        std::optional<Date> until;
        std::optional<QString> label;
    };
    // A snooze that ends exactly now has already run out, just like one that ended an hour ago.
    // The expected texts take the time from the same calendar, so they hold whichever kind of
    // space the locale puts before PM.
    const Case cases[] = {
        {berlin(2026, 5, 12, 15), u"Snoozed until "_s + calendar.shortTime(berlin(2026, 5, 12, 15))},
        {berlin(2026, 5, 13, 8), u"Snoozed until tomorrow, "_s + calendar.shortTime(berlin(2026, 5, 13, 8))},
        {berlin(2026, 5, 20, 9, 30),
         u"Snoozed until May 20, "_s + calendar.shortTime(berlin(2026, 5, 20, 9, 30))},
        {now, std::nullopt},
        {berlin(2026, 5, 12, 9), std::nullopt},
        {std::nullopt, std::nullopt},
    };
    for (const Case& testCase : cases) {
        WorkThread thread = threadWith({update(1)});
        thread.snoozedUntil = testCase.until;
        EXPECT_EQ(thread.snoozeLabel(now, calendar), testCase.label);
    }
    // The labels above are compared with shortTime's own output, so this separately pins the
    // twelve-hour form.
    EXPECT_EQ(calendar.shortTime(berlin(2026, 5, 12, 15)).right(2), u"PM"_s);

    // Five hours of the snooze are left, but a resolved thread shows no label.
    WorkThread resolved = threadWith({update(1), resolution(2)});
    resolved.snoozedUntil = berlin(2026, 5, 12, 15);
    EXPECT_EQ(resolved.snoozeLabel(now, calendar), std::nullopt);
}

TEST(WorkThreadTest, AgeCountsCalendarDaysFromTheTimeOfDay) {
    const Calendar calendar = berlinCalendar();
    struct Case {
        Date touched;
        Date now;
        double age;
        QString description;
    };
    // The age is the number of whole calendar days since the touched time of day, plus the elapsed
    // share of the next one. From 18:00 to 09:00 is 15 of 24 hours, or 0.625. The description uses
    // just the whole days, so 1 + 1439/1440 still reads as 1 day. A touch later than now counts as
    // age 0. On 29 March noon is 17 hours into a 23-hour day, and on 25 October 19 hours into a
    // 25-hour day.
    const Case cases[] = {
        {berlin(2026, 5, 1, 18), berlin(2026, 5, 2, 9), 0.625, u"Updated today"_s},
        {berlin(2026, 5, 1, 18), berlin(2026, 5, 2, 18), 1.0, u"Updated 1 day ago"_s},
        {berlin(2026, 5, 1, 18), berlin(2026, 5, 3, 17, 59), 1.0 + 1439.0 / 1440.0, u"Updated 1 day ago"_s},
        {berlin(2026, 5, 1, 18), berlin(2026, 5, 13, 18), 12.0, u"Updated 12 days ago"_s},
        {berlin(2026, 5, 1, 18), berlin(2026, 5, 1, 12), 0.0, u"Updated today"_s},
        // The days that spring forward and fall back last 23 and 25 hours.
        {berlin(2026, 3, 28, 18), berlin(2026, 3, 29, 12), 17.0 / 23.0, u"Updated today"_s},
        {berlin(2026, 3, 28, 18), berlin(2026, 3, 29, 18), 1.0, u"Updated 1 day ago"_s},
        {berlin(2026, 10, 24, 18), berlin(2026, 10, 25, 12), 19.0 / 25.0, u"Updated today"_s},
    };
    for (const Case& testCase : cases) {
        const WorkThread thread = threadWith({update(1, ThreadTurn::mine, testCase.touched)});
        EXPECT_DOUBLE_EQ(thread.calendarDayAge(testCase.now, calendar), testCase.age);
        EXPECT_EQ(thread.ageDescription(testCase.now, calendar), testCase.description);
    }
    // A thread without updates was last touched in the distant past, and its age must still be a
    // usable number.
    EXPECT_TRUE(std::isfinite(threadWith({}).calendarDayAge(berlin(2026, 5, 1), calendar)));
}

TEST(WorkThreadTest, AttentionWeighsResolutionRemindersAndAge) {
    const Calendar calendar = berlinCalendar();
    const ThreadAging aging{3, 7};
    const Date touched = berlin(2026, 6, 1, 9);
    // Days of 86400 seconds match calendar days here because Berlin has no clock change in June.
    const auto daysLater = [&](double days) { return touched.addingSeconds(days * 86400); };
    struct Case {
        const char* name;
        double age;
        std::optional<ThreadReminder> reminder;
        bool resolved;
        Staleness attention;
    };
    const Date oneDayOld = daysLater(1);
    // Both thresholds include their own value: exactly 3 days is stale and exactly 7 is very
    // stale. A reminder due today raises a one-day-old thread to stale, and an overdue one makes
    // even a thread of age 0 very stale. A later reminder does not hide the age, so 3.5 days stays
    // stale. Resolution outranks everything else, even age 8 with a passed reminder.
    const Case cases[] = {
        {"young", 2.9, std::nullopt, false, Staleness::fresh},
        {"stale threshold", 3.0, std::nullopt, false, Staleness::stale},
        {"very stale threshold", 7.0, std::nullopt, false, Staleness::veryStale},
        {"due today", 1, ThreadReminder::day(2026, 6, 2), false, Staleness::stale},
        {"due tomorrow", 1, ThreadReminder::day(2026, 6, 3), false, Staleness::fresh},
        {"old with a later reminder", 3.5, ThreadReminder::day(2026, 7, 1), false, Staleness::stale},
        {"overdue a minute ago", 0, ThreadReminder::time(touched.addingSeconds(-60)), false,
         Staleness::veryStale},
        {"resolved and overdue", 8, ThreadReminder::time(touched), true, Staleness::fresh},
    };
    // The cases due today and due tomorrow rely on age 1 falling on 2 June in Berlin, so the table
    // is pointless if this fails.
    ASSERT_EQ(calendar.fields(oneDayOld).day, 2);
    for (const Case& testCase : cases) {
        WorkThread thread = threadWith({update(1, ThreadTurn::mine, touched)});
        // Appending the event is enough to resolve the thread; there is no separate flag to set.
        if (testCase.resolved) {
            thread.timeline.append(resolution(2, touched));
        }
        thread.reminder = testCase.reminder;
        EXPECT_EQ(thread.attention(daysLater(testCase.age), calendar, aging), testCase.attention)
            << testCase.name;
    }
}

TEST(WorkThreadTest, SubtitleIsHiddenWhenItOnlyRepeatsTheFirstStatus) {
    const auto match = [](const QString& title, const QString& subtitle, std::optional<Date> matchedAt) {
        ThreadMatch built;
        built.thread =
            threadWith({update(1, ThreadTurn::mine, Date(1), u"Call the bank"_s), update(2)}, title);
        built.subtitle = subtitle;
        built.matchedAt = matchedAt;
        return built;
    };
    // The line break counts as a space, so the subtitle equals the text already shown as the
    // title.
    EXPECT_FALSE(match({}, u"Call the\nbank"_s, std::nullopt).showsSubtitle());
    // The same text is shown once the match carries a date.
    EXPECT_TRUE(match({}, u"Call the\nbank"_s, Date(1)).showsSubtitle());
    EXPECT_TRUE(match({}, u"status 2"_s, std::nullopt).showsSubtitle());
    // The thread's own title hides the first status, so here the subtitle adds something.
    EXPECT_TRUE(match(u"Bank"_s, u"Call the bank"_s, std::nullopt).showsSubtitle());
}

} // namespace
} // namespace vorla::testing

/*
 * Checks how Calendar turns moments into wall time and back in a given time zone and locale. Most
 * expected moments come from the berlin helper, and the days of the two clock changes serve as the
 * hard cases. Two policies settle a wall time that doesn't exist or occurs twice, while nextDate
 * follows a rule of its own for missing times. Functions that may find no such date return an
 * optional.
 */
#include "Foundation/Calendar.h"

#include "support/TestCalendar.h"

#include <QTimeZone>
#include <gtest/gtest.h>

namespace vorla::testing {
namespace {

// Berlin springs forward on 2026-03-29 (02:00 → 03:00) and falls back on 2026-10-25 (03:00 → 02:00).

TEST(CalendarTest, FieldsOfAMomentFollowTheTimeZone) {
    const Calendar calendar = berlinCalendar();
    // One moment is read in two zones: noon UTC is 14:00 in Berlin, two hours ahead in summer, and
    // 21:00 in Tokyo, nine hours ahead.
    const Date noonUtc(Date::fromQDateTime(QDateTime(QDate(2026, 7, 1), QTime(12, 0), QTimeZone::utc())));
    EXPECT_EQ(calendar.fields(noonUtc), (CalendarFields{2026, 7, 1, 14, 0, 0, 4}));
    const Calendar tokyo(QStringLiteral("Asia/Tokyo"), QStringLiteral("en_US"));
    EXPECT_EQ(tokyo.fields(noonUtc).hour, 21);
}

TEST(CalendarTest, SkippedWallTimeFollowsThePolicy) {
    const Calendar calendar = berlinCalendar();
    // 02:30 does not exist on this day. The default policy moves to the first moment that does,
    // 03:00, while shiftedForward keeps the half hour and gives 03:30.
    EXPECT_EQ(calendar.date(2026, 3, 29, 2, 30), berlin(2026, 3, 29, 3, 0));
    EXPECT_EQ(calendar.date(2026, 3, 29, 2, 30, 0, SkippedTimePolicy::shiftedForward),
              berlin(2026, 3, 29, 3, 30));
    EXPECT_EQ(calendar.dateBySettingTime(2, 30, 0, berlin(2026, 3, 29, 12)), berlin(2026, 3, 29, 3, 0));
}

TEST(CalendarTest, RepeatedWallTimeFollowsThePolicy) {
    const Calendar calendar = berlinCalendar();
    const Date first = *calendar.date(2026, 10, 25, 2, 30);
    // Both moments read 02:30, so their fields can't tell them apart; the last one comes 3600
    // seconds after the first.
    const Date last =
        *calendar.date(2026, 10, 25, 2, 30, 0, SkippedTimePolicy::nextExisting, RepeatedTimePolicy::last);
    EXPECT_EQ(last.secondsSince(first), 3600);
    EXPECT_EQ(calendar.fields(first).hour, 2);
    EXPECT_EQ(calendar.fields(last).hour, 2);
}

TEST(CalendarTest, DaysAcrossClockChangesKeepTheWallTime) {
    const Calendar calendar = berlinCalendar();
    const Date evening = berlin(2026, 3, 28, 18);
    // Adding a day keeps 18:00 on the clock, so just 23 hours pass. Adding 24 hours instead would
    // land on 19:00.
    EXPECT_EQ(calendar.addingDays(evening, 1), berlin(2026, 3, 29, 18));
    EXPECT_EQ(berlin(2026, 3, 29, 18).secondsSince(evening), 23 * 3600);
    EXPECT_EQ(calendar.startOfDay(berlin(2026, 10, 25, 23)), berlin(2026, 10, 25));
    EXPECT_EQ(calendar.addingDays(berlin(2026, 10, 25), 1)->secondsSince(berlin(2026, 10, 25)), 25 * 3600);
}

TEST(CalendarTest, DayDifferenceCountsFromTheTimeOfDay) {
    struct Case {
        Date from;
        Date to;
        int days;
    };
    // Counts whole days from one time of day to the same time later: 17:59 on 3 May is a minute
    // short of the second day and gives 1. The 23 hours across the March change still make a full
    // day, and an earlier target gives a negative count.
    const Case cases[] = {
        {berlin(2026, 5, 1, 18), berlin(2026, 5, 2, 9), 0},
        {berlin(2026, 5, 1, 18), berlin(2026, 5, 2, 18), 1},
        {berlin(2026, 5, 1, 18), berlin(2026, 5, 3, 17, 59), 1},
        {berlin(2026, 3, 28, 18), berlin(2026, 3, 29, 18), 1},
        {berlin(2026, 5, 3), berlin(2026, 5, 1), -2},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(berlinCalendar().dayDifference(testCase.from, testCase.to), testCase.days);
    }
}

TEST(CalendarTest, SameDayUsesTheCalendarsZone) {
    const Calendar calendar = berlinCalendar();
    EXPECT_TRUE(calendar.isDateInSameDay(berlin(2026, 5, 1, 0), berlin(2026, 5, 1, 23, 59)));
    // One minute apart, yet midnight between them already starts the next day.
    EXPECT_FALSE(calendar.isDateInSameDay(berlin(2026, 5, 1, 23, 59), berlin(2026, 5, 2, 0)));
}

TEST(CalendarTest, FormatsFollowTheLocale) {
    const Date moment = berlin(2026, 9, 14, 15, 5);
    // The pattern names the parts wanted, and the locale decides their order and punctuation, as
    // the German result below shows.
    EXPECT_EQ(berlinCalendar().format(moment, QStringLiteral("MMMd")), QStringLiteral("Sep 14"));
    // Locale data differs in whether a narrow no-break space or a plain one stands before PM, so
    // both are removed.
    EXPECT_EQ(berlinCalendar().shortTime(moment).remove(QChar(0x202F)).remove(u' '),
              QStringLiteral("3:05PM"));
    const Calendar german(QStringLiteral("Europe/Berlin"), QStringLiteral("de_DE"), 2);
    EXPECT_EQ(german.shortTime(moment), QStringLiteral("15:05"));
    EXPECT_EQ(german.format(moment, QStringLiteral("MMMd")), QStringLiteral("14. Sept."));
}

TEST(CalendarTest, NextDateSkipsMissingWallTimesAndTakesTheEarlierRepeat) {
    const Calendar calendar = berlinCalendar();
    // The second 02:30 of the October night, which can't be reached without asking for the last
    // repeat.
    const Date secondTwoThirty =
        *calendar.date(2026, 10, 25, 2, 30, 0, SkippedTimePolicy::nextExisting, RepeatedTimePolicy::last);
    struct Case {
        Date after;
        int hour;
        int minute;
        std::optional<Date> expected;
    };
    // The result is strictly later than the start, so 09:00 asked at 09:00 gives the next day. A
    // time missing on 29 March is passed over until 30 March instead of being moved. On 25
    // October, 02:45 in the first pass is followed by the second 02:30, 45 minutes later, and from
    // there the search goes on to the 26th. Hour 24 and minute 60 are out of range and give
    // nothing.
    const Case cases[] = {
        {berlin(2026, 5, 1, 8), 9, 0, berlin(2026, 5, 1, 9)},
        {berlin(2026, 5, 1, 9), 9, 0, berlin(2026, 5, 2, 9)},
        {berlin(2026, 5, 1, 8, 59, 59), 9, 0, berlin(2026, 5, 1, 9)},
        {berlin(2026, 5, 31, 23, 59), 0, 0, berlin(2026, 6, 1)},
        {berlin(2026, 3, 29, 1), 2, 30, berlin(2026, 3, 30, 2, 30)},
        {berlin(2026, 10, 25, 1), 2, 30, berlin(2026, 10, 25, 2, 30)},
        {berlin(2026, 10, 25, 2, 45), 2, 30, secondTwoThirty},
        {secondTwoThirty, 2, 30, berlin(2026, 10, 26, 2, 30)},
        {berlin(2026, 5, 1), 24, 0, std::nullopt},
        {berlin(2026, 5, 1), 9, 60, std::nullopt},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(calendar.nextDate(testCase.after, testCase.hour, testCase.minute), testCase.expected)
            << testCase.hour << ':' << testCase.minute;
    }
    // Samoa skipped 30 December 2011 entirely.
    const Calendar apia(QStringLiteral("Pacific/Apia"), QStringLiteral("en_US"));
    // The next 10:00 falls on the 31st, so the search has to get past a day with no moments at
    // all.
    const Date lateOn29th = *apia.date(2011, 12, 29, 23);
    EXPECT_EQ(apia.nextDate(lateOn29th, 10, 0), apia.date(2011, 12, 31, 10));
}

} // namespace
} // namespace vorla::testing

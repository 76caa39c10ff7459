/*
 * Checks the reminder parser against tables of typed texts, all in Berlin time, where a skipped
 * and a repeated hour test the clock handling. Most tests build an array of cases and pass it to
 * one shared loop, which parses each text at the case's own moment and compares the result with a
 * whole day, an exact moment or a refusal. The last two tests go further: one turns reminders into
 * editable text and parses that again, the other also passes the moment of the reminder being
 * edited. Fixed values for now keep the results independent of the day the tests run.
 */
#include "Features/Threads/ReminderInputParser.h"

#include "support/TestCalendar.h"

#include <gtest/gtest.h>
#include <ostream>
#include <span>

namespace vorla {

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of ThreadReminder. Moved into the testing namespace below, it would no longer be picked up, and
// failed comparisons would show a generic dump of the value instead of a readable day or time.
void PrintTo(const ThreadReminder& reminder, std::ostream* out) {
    if (const auto* day = std::get_if<ThreadReminder::Day>(&reminder.value)) {
        *out << "day " << day->year << '-' << day->month << '-' << day->day;
    } else {
        // std::get throws if the variant holds something else, so a further alternative in
        // ThreadReminder needs a branch of its own before this one. The raw seconds are printed as
        // well because the ISO text leaves out fractions of a second: two unequal moments could
        // otherwise look identical in a failure message.
        const Date date = std::get<ThreadReminder::Time>(reminder.value).date;
        *out << "time " << date.toQDateTime().toString(Qt::ISODate).toStdString() << " ("
             << date.secondsSinceReferenceDate() << ')';
    }
}

} // namespace vorla

namespace vorla::testing {
namespace {

// Berlin springs forward on Sunday 2026-03-29 (02:00 → 03:00) and falls back on Sunday 2026-10-25
// (03:00 → 02:00), so 02:30 does not exist on the first day and happens twice on the second.

// The second 02:30 of the day the clocks fall back.
Date berlinSecondPass(int year, int month, int day, int hour, int minute) {
    // Only RepeatedTimePolicy::last matters for the times used here: 02:30 on 2026-10-25 comes
    // first at 00:30 UTC and again at 01:30 UTC, and this picks the latter. If the calendar gives
    // no date, the distant past stands in for it, so the case shows up as a mismatch.
    return berlinCalendar()
        .date(year, month, day, hour, minute, 0, SkippedTimePolicy::nextExisting, RepeatedTimePolicy::last)
        .value_or(Date::distantPast());
}

// Wednesday, with seconds so that relative intervals show they keep them.
const Date wednesday = berlin(2026, 5, 13, 10, 15, 30);

ThreadReminder day(int year, int month, int dayOfMonth) {
    return ThreadReminder::day(year, month, dayOfMonth);
}

// The moment is taken as it is, seconds included, so an expected value for a relative interval
// must carry the seconds of now: 10:15:30 plus two hours is 12:15:30, not 12:15:00.
ThreadReminder at(Date date) {
    return ThreadReminder::time(date);
}

// One row of a table: a text, the moment it is typed at, and what it must give.
struct Case {
    const char* text; // UTF-8
    Date now;
    // Empty when the parser must refuse the text. A refusal is a result to check like the others,
    // not a skipped case.
    std::optional<ThreadReminder> expected;
};

// Parses without the optional fourth argument, the moment of a reminder being edited, so a time in
// the repeated hour is expected in its first pass unless now has already gone by it. Tests that
// need that argument run their own loop.
void expectParses(std::span<const Case> cases) {
    for (const Case& testCase : cases) {
        // All rows fail at the same source line, so the trace is what tells them apart. It
        // includes now because some texts, such as "tomorrow", occur several times in one table
        // with different moments.
        SCOPED_TRACE(::testing::Message() << '"' << testCase.text << "\" at "
                                          << testCase.now.toQDateTime().toString(Qt::ISODate).toStdString());
        // EXPECT rather than ASSERT lets the remaining rows run after a mismatch, so one run shows
        // every broken rule in the table.
        EXPECT_EQ(
            ReminderInputParser::parse(QString::fromUtf8(testCase.text), testCase.now, berlinCalendar()),
            testCase.expected);
    }
}

// Runs of white space, including the no-break space and line breaks, count as a single space, and
// text of nothing else is refused like empty text. Punctuation is not trimmed: "tomorrow." fails
// although "tomorrow" is read.
TEST(ReminderInputParserTest, NormalisesCaseAndWhiteSpace) {
    const Case cases[] = {
        {"", wednesday, std::nullopt},
        {"   ", wednesday, std::nullopt},
        {"\t\n\u2003", wednesday, std::nullopt},
        {"  Tomorrow   Evening ", wednesday, at(berlin(2026, 5, 14, 18))},
        {"TOMORROW", wednesday, day(2026, 5, 14)},
        {"tomorrow\u00a0at\nNoon", wednesday, at(berlin(2026, 5, 14, 12))},
        {"tomorrow.", wednesday, std::nullopt},
    };
    expectParses(cases);
}

// The leading "in" is optional but needs a space after it, and the whole text must match, so
// trailing words refuse it. Counts run from 1 to 1,000,000 for minutes; a number too long for 64
// bits must be refused, not wrapped into a small one. In the spring case, 01:30 is 00:30 UTC, two
// hours later is 02:30 UTC, and Berlin by then shows 04:30.
TEST(ReminderInputParserTest, RelativeIntervalsCountFromNowKeepingItsSeconds) {
    const Case cases[] = {
        {"in 2 hours", wednesday, at(wednesday.addingSeconds(7200))},
        {"2h", wednesday, at(wednesday.addingSeconds(7200))},
        {"in 3 hrs", wednesday, at(wednesday.addingSeconds(3 * 3600))},
        {"in 90 min", wednesday, at(wednesday.addingSeconds(5400))},
        {"5 m", wednesday, at(wednesday.addingSeconds(300))},
        {"1 minute", wednesday, at(wednesday.addingSeconds(60))},
        {"half an hour", wednesday, at(wednesday.addingSeconds(1800))},
        {"in half an hour", wednesday, at(wednesday.addingSeconds(1800))},
        {"an hour", wednesday, at(wednesday.addingSeconds(3600))},
        {"in an hour", wednesday, at(wednesday.addingSeconds(3600))},
        {"a minute", wednesday, at(wednesday.addingSeconds(60))},
        {"in a minute", wednesday, at(wednesday.addingSeconds(60))},
        {"in 1000000 minutes", wednesday, at(wednesday.addingSeconds(60'000'000))},
        // Elapsed time, not wall time: two hours across the spring gap are two real hours.
        {"in 2 hours", berlin(2026, 3, 29, 1, 30), at(berlin(2026, 3, 29, 4, 30))},
        {"in 0 hours", wednesday, std::nullopt},
        {"in 1000001 minutes", wednesday, std::nullopt},
        {"99999999999999999999 h", wednesday, std::nullopt},
        {"in2 hours", wednesday, std::nullopt},
        {"2 hours from now", wednesday, std::nullopt},
        {"in half an hour please", wednesday, std::nullopt},
    };
    expectParses(cases);
}

// Days are counted on the calendar, not as 86,400 seconds each. From 23:30 on 2026-03-28, adding
// 24 hours would land at 00:30 on the 30th, since the day between has only 23 hours; "tomorrow"
// must give the 29th. The limit of 10,000 applies to the number typed, so 10,000 weeks are
// accepted although they make 70,000 days.
TEST(ReminderInputParserTest, DayWordsAndDayCountsGiveWholeDays) {
    const Case cases[] = {
        {"today", wednesday, day(2026, 5, 13)},
        {"tomorrow", wednesday, day(2026, 5, 14)},
        {"day after tomorrow", wednesday, day(2026, 5, 15)},
        {"the day after tomorrow", wednesday, day(2026, 5, 15)},
        {"in 3 days", wednesday, day(2026, 5, 16)},
        {"3d", wednesday, day(2026, 5, 16)},
        {"2 weeks", wednesday, day(2026, 5, 27)},
        {"in 1 wk", wednesday, day(2026, 5, 20)},
        {"in 10000 days", wednesday, day(2053, 9, 28)},
        {"10000 weeks", wednesday, day(2218, 1, 7)},
        {"in 0 days", wednesday, std::nullopt},
        {"in 10001 days", wednesday, std::nullopt},
        {"99999999999999999999 days", wednesday, std::nullopt},
        // Month and year ends, leap days and both clock-change days.
        {"tomorrow", berlin(2026, 1, 31, 23, 59), day(2026, 2, 1)},
        {"tomorrow", berlin(2028, 2, 28, 12), day(2028, 2, 29)},
        {"tomorrow", berlin(2026, 2, 28, 12), day(2026, 3, 1)},
        {"tomorrow", berlin(2026, 12, 31, 0, 0), day(2027, 1, 1)},
        {"tomorrow", berlin(2026, 3, 28, 23, 30), day(2026, 3, 29)},
        {"today", berlin(2026, 3, 29, 23, 30), day(2026, 3, 29)},
        {"1 day", berlin(2026, 10, 25, 23, 30), day(2026, 10, 26)},
        {"today", berlinSecondPass(2026, 10, 25, 2, 30), day(2026, 10, 25)},
    };
    expectParses(cases);
}

// Today's own weekday means a week from now, never today: on Wednesday the 13th "wednesday" gives
// the 20th, while "tue" gives the 19th, six days on. "next" before a weekday changes nothing, so
// "friday" and "next friday" both give the 15th. "next week" stands for the coming Monday.
TEST(ReminderInputParserTest, WeekdaysNameOneToSevenDaysAhead) {
    const Date monday = berlin(2026, 5, 11, 9);
    // The shortest step for "next week": from Sunday the 10th it is the very next day, Monday the
    // 11th.
    const Date sunday = berlin(2026, 5, 10, 9);
    const Case cases[] = {
        {"friday", wednesday, day(2026, 5, 15)},
        {"fri", wednesday, day(2026, 5, 15)},
        {"next friday", wednesday, day(2026, 5, 15)},
        {"wednesday", wednesday, day(2026, 5, 20)},
        {"tue", wednesday, day(2026, 5, 19)},
        {"tues", wednesday, day(2026, 5, 19)},
        {"thur", wednesday, day(2026, 5, 14)},
        {"thurs", wednesday, day(2026, 5, 14)},
        {"sat", wednesday, day(2026, 5, 16)},
        {"sun", wednesday, day(2026, 5, 17)},
        {"next week", wednesday, day(2026, 5, 18)},
        {"monday", monday, day(2026, 5, 18)},
        {"mon", monday, day(2026, 5, 18)},
        {"next monday", monday, day(2026, 5, 18)},
        {"next week", sunday, day(2026, 5, 11)},
        {"monday", berlin(2026, 3, 28, 23, 59), day(2026, 3, 30)},
        {"next next monday", monday, std::nullopt},
        {"this monday", monday, std::nullopt},
        {"nextmonday", monday, std::nullopt},
        {"next", monday, std::nullopt},
        {"fridays", monday, std::nullopt},
    };
    expectParses(cases);
}

// The year-first form needs two digits for month and day, while the dotted day-first form also
// takes one; both need a four-digit year. Impossible dates are refused instead of rolling over, so
// 31.4.2026 does not become 1 May. A full date may lie in the past, and years run from 1 to 9999.
TEST(ReminderInputParserTest, NumericDatesMustExistAsTyped) {
    const Case cases[] = {
        {"2026-09-14", wednesday, day(2026, 9, 14)}, {"14.9.2026", wednesday, day(2026, 9, 14)},
        {"14.09.2026", wednesday, day(2026, 9, 14)}, {"1.1.2020", wednesday, day(2020, 1, 1)},
        {"2028-02-29", wednesday, day(2028, 2, 29)}, {"29.2.2028", wednesday, day(2028, 2, 29)},
        {"2026-04-30", wednesday, day(2026, 4, 30)}, {"9999-12-31", wednesday, day(9999, 12, 31)},
        {"0001-01-01", wednesday, day(1, 1, 1)},     {"2026-03-29", wednesday, day(2026, 3, 29)},
        {"2026-02-29", wednesday, std::nullopt},     {"2025-02-29", wednesday, std::nullopt},
        {"2100-02-29", wednesday, std::nullopt},     {"31.4.2026", wednesday, std::nullopt},
        {"2026-04-31", wednesday, std::nullopt},     {"2026-13-01", wednesday, std::nullopt},
        {"2026-00-10", wednesday, std::nullopt},     {"2026-05-00", wednesday, std::nullopt},
        {"2026-05-32", wednesday, std::nullopt},     {"0000-01-01", wednesday, std::nullopt},
        {"2026-9-14", wednesday, std::nullopt},      {"14.9.26", wednesday, std::nullopt},
        {"14/9/2026", wednesday, std::nullopt},
    };
    expectParses(cases);
}

// Without a year, a day already over moves to next year, but today still counts: on 13 May "12
// may" gives 2027 and "13 may" gives 2026, even at 23:59. A typed year is kept even if it is past.
// The roll goes one year at most, so "29 feb" on 2028-03-01 is refused instead of waiting for
// 2032, and "jan 1" in mid-9999 is refused because the next year is out of range.
TEST(ReminderInputParserTest, MonthWordDatesRollPastDaysToNextYear) {
    // Before the leap day of a leap year, so "29 feb" without a year exists in the current year
    // and needs no roll.
    const Date leapJanuary = berlin(2028, 1, 10, 12);
    const Case cases[] = {
        {"14 sep", wednesday, day(2026, 9, 14)},
        {"14th september", wednesday, day(2026, 9, 14)},
        {"sep 14", wednesday, day(2026, 9, 14)},
        {"sept 14th", wednesday, day(2026, 9, 14)},
        {"September 14, 2025", wednesday, day(2025, 9, 14)},
        {"sep 14 2027", wednesday, day(2027, 9, 14)},
        {"14 sep 2025", wednesday, day(2025, 9, 14)},
        {"1st jan", wednesday, day(2027, 1, 1)},
        {"may 3", wednesday, day(2027, 5, 3)},
        {"3rd may", wednesday, day(2027, 5, 3)},
        {"12 may", wednesday, day(2027, 5, 12)},
        {"13 may", wednesday, day(2026, 5, 13)},
        {"13 may", berlin(2026, 5, 13, 23, 59), day(2026, 5, 13)},
        {"31 dec", wednesday, day(2026, 12, 31)},
        {"30 apr", wednesday, day(2027, 4, 30)},
        {"29 feb", leapJanuary, day(2028, 2, 29)},
        {"29 feb 2028", wednesday, day(2028, 2, 29)},
        {"29 feb", berlin(2028, 2, 29, 8), day(2028, 2, 29)},
        {"jan 1", berlin(9998, 6, 1), day(9999, 1, 1)},
        {"29 feb", wednesday, std::nullopt},
        {"29 feb", berlin(2028, 3, 1, 8), std::nullopt},
        {"29 feb 2026", wednesday, std::nullopt},
        {"31 apr", wednesday, std::nullopt},
        {"32 jan", wednesday, std::nullopt},
        {"0 jan", wednesday, std::nullopt},
        {"jan 1", berlin(9999, 6, 1), std::nullopt},
        {"14 sep.", wednesday, std::nullopt},
        {"14 janu", wednesday, std::nullopt},
        {"14 mon", wednesday, std::nullopt},
        {"sep 14,2025", wednesday, std::nullopt},
        {"sep 14 0000", wednesday, std::nullopt},
    };
    expectParses(cases);
}

// The result lies strictly after now: "21:00" typed at exactly 21:00 means tomorrow. A bare hour
// such as "9" is refused, as it needs minutes or am/pm. In the repeated hour both passes are
// candidates: at the first 02:40 the next 02:30 is the second one, 50 minutes later, and at the
// second 02:40 it is the following day's.
TEST(ReminderInputParserTest, ClockTimesAloneGiveTheNextSuchMoment) {
    const Date eightPm = berlin(2026, 5, 13, 20);
    const Case cases[] = {
        {"9pm", eightPm, at(berlin(2026, 5, 13, 21))},
        {"9pm", berlin(2026, 5, 13, 22), at(berlin(2026, 5, 14, 21))},
        {"9 pm", eightPm, at(berlin(2026, 5, 13, 21))},
        {"21:00", eightPm, at(berlin(2026, 5, 13, 21))},
        {"21:00", berlin(2026, 5, 13, 21), at(berlin(2026, 5, 14, 21))},
        {"9:30am", wednesday, at(berlin(2026, 5, 14, 9, 30))},
        {"9:30 AM", wednesday, at(berlin(2026, 5, 14, 9, 30))},
        {"1pm", wednesday, at(berlin(2026, 5, 13, 13))},
        {"12am", wednesday, at(berlin(2026, 5, 14, 0))},
        {"12pm", wednesday, at(berlin(2026, 5, 13, 12))},
        {"00:00", wednesday, at(berlin(2026, 5, 14, 0))},
        {"23:59", wednesday, at(berlin(2026, 5, 13, 23, 59))},
        {"noon", wednesday, at(berlin(2026, 5, 13, 12))},
        {"noon", berlin(2026, 5, 13, 12), at(berlin(2026, 5, 14, 12))},
        {"midnight", wednesday, at(berlin(2026, 5, 14, 0))},
        {"midnight", berlin(2026, 5, 13, 23, 59, 59), at(berlin(2026, 5, 14, 0))},
        {"midnight", berlin(2026, 12, 31, 23, 59), at(berlin(2027, 1, 1, 0))},
        {"9", wednesday, std::nullopt},
        {"21", wednesday, std::nullopt},
        {"13pm", wednesday, std::nullopt},
        {"0am", wednesday, std::nullopt},
        {"24:00", wednesday, std::nullopt},
        {"9:60", wednesday, std::nullopt},
        {"9:5", wednesday, std::nullopt},
        {"9:30:15", wednesday, std::nullopt},
        {"123:00", wednesday, std::nullopt},
        {"spam", wednesday, std::nullopt},
        // 02:30 does not exist on the spring-forward day, so the next one is a day later.
        {"2:30am", berlin(2026, 3, 29, 1), at(berlin(2026, 3, 30, 2, 30))},
        {"02:30", berlin(2026, 3, 28, 23), at(berlin(2026, 3, 30, 2, 30))},
        {"3:00", berlin(2026, 3, 29, 1), at(berlin(2026, 3, 29, 3))},
        // On the fall-back day the earlier 02:30 still ahead wins.
        {"2:30am", berlin(2026, 10, 25, 1), at(berlin(2026, 10, 25, 2, 30))},
        {"2:30am", berlin(2026, 10, 25, 2, 40), at(berlinSecondPass(2026, 10, 25, 2, 30))},
        {"2:30am", berlinSecondPass(2026, 10, 25, 2, 40), at(berlin(2026, 10, 26, 2, 30))},
    };
    expectParses(cases);
}

// With a day named, the clock time never moves to another day. "at" is what allows a bare hour:
// "tomorrow at 9" is read, "tomorrow 9" is not. Midnight is the start of the named day, so
// "tomorrow at midnight" on the 13th is 00:00 on the 14th, not the end of that day.
TEST(ReminderInputParserTest, DayAndClockGiveThatMomentOrNothing) {
    const Case cases[] = {
        {"tomorrow at 9", wednesday, at(berlin(2026, 5, 14, 9))},
        {"tomorrow 9am", wednesday, at(berlin(2026, 5, 14, 9))},
        {"tomorrow 9:30", wednesday, at(berlin(2026, 5, 14, 9, 30))},
        {"tomorrow at noon", wednesday, at(berlin(2026, 5, 14, 12))},
        {"tomorrow noon", wednesday, at(berlin(2026, 5, 14, 12))},
        {"tomorrow at midnight", wednesday, at(berlin(2026, 5, 14, 0))},
        {"tomorrow at 12am", wednesday, at(berlin(2026, 5, 14, 0))},
        {"friday at 5pm", wednesday, at(berlin(2026, 5, 15, 17))},
        {"next monday at 08:15", wednesday, at(berlin(2026, 5, 18, 8, 15))},
        {"in 2 days at 9am", wednesday, at(berlin(2026, 5, 15, 9))},
        {"14 sep at 9:30", wednesday, at(berlin(2026, 9, 14, 9, 30))},
        {"2026-09-14 at 09:30", wednesday, at(berlin(2026, 9, 14, 9, 30))},
        // A day with a clock stays on that day even when the moment has passed.
        {"today at 9am", wednesday, at(berlin(2026, 5, 13, 9))},
        {"1.1.2020 at 10:00", wednesday, at(berlin(2020, 1, 1, 10))},
        // A wall time the day skips is refused; on the fall-back day the first 02:30 is taken.
        {"sunday at 2:30am", berlin(2026, 3, 28, 12), std::nullopt},
        {"tomorrow at 3:00", berlin(2026, 3, 28, 12), at(berlin(2026, 3, 29, 3))},
        {"2026-10-25 at 2:30", wednesday, at(berlin(2026, 10, 25, 2, 30))},
        {"tomorrow 9", wednesday, std::nullopt},
        {"tomorrow at banana", wednesday, std::nullopt},
        {"tomorrow at 25:00", wednesday, std::nullopt},
        {"tomorrow at 9 at 10", wednesday, std::nullopt},
        {"banana at 9", wednesday, std::nullopt},
        {"at 5pm", wednesday, std::nullopt},
        {"2026-02-30 at 9am", wednesday, std::nullopt},
    };
    expectParses(cases);
}

// Parts of the day stand for fixed hours: morning 9, afternoon 15, evening 18, night 20. They need
// a day or "this" in front, and "this" goes with a part of the day but not with a weekday.
// "tonight" already carries its time, so adding a clock is refused.
TEST(ReminderInputParserTest, TonightAndPartsOfTheDay) {
    // Past 20:00, to show that "tonight" stays on the current date: the result is three hours
    // before now, not the next evening.
    const Date lateEvening = berlin(2026, 5, 13, 23);
    const Case cases[] = {
        {"tonight", wednesday, at(berlin(2026, 5, 13, 20))},
        {"tonight", lateEvening, at(berlin(2026, 5, 13, 20))},
        {"this morning", wednesday, at(berlin(2026, 5, 13, 9))},
        {"this evening", wednesday, at(berlin(2026, 5, 13, 18))},
        {"today night", wednesday, at(berlin(2026, 5, 13, 20))},
        {"tomorrow afternoon", wednesday, at(berlin(2026, 5, 14, 15))},
        {"tomorrow morning", wednesday, at(berlin(2026, 5, 14, 9))},
        {"friday night", wednesday, at(berlin(2026, 5, 15, 20))},
        {"sep 14 morning", wednesday, at(berlin(2026, 9, 14, 9))},
        {"tonight at 9pm", wednesday, std::nullopt},
        {"tonight 9pm", wednesday, std::nullopt},
        {"morning", wednesday, std::nullopt},
        {"this", wednesday, std::nullopt},
        {"this friday night", wednesday, std::nullopt},
        {"banana morning", wednesday, std::nullopt},
    };
    expectParses(cases);
}

// The text holds a full date and, for a moment, hours and minutes but no seconds. A reminder at
// 09:05:42 is therefore written as 09:05 and comes back as 09:05:00.
TEST(ReminderInputParserTest, EditableTextIsReadBackToTheSameDayOrMinute) {
    const Calendar calendar = berlinCalendar();
    struct RoundTrip {
        ThreadReminder reminder;
        const char* text;
        // Kept apart from the reminder because the two differ when the reminder has seconds.
        ThreadReminder readBack;
    };
    const RoundTrip cases[] = {
        {day(2026, 3, 5), "2026-03-05", day(2026, 3, 5)},
        {day(2028, 2, 29), "2028-02-29", day(2028, 2, 29)},
        {day(2026, 3, 29), "2026-03-29", day(2026, 3, 29)},
        {day(9999, 12, 31), "9999-12-31", day(9999, 12, 31)},
        {at(berlin(2026, 9, 14, 9, 5)), "2026-09-14 at 09:05", at(berlin(2026, 9, 14, 9, 5))},
        {at(berlin(2026, 9, 14, 9, 5, 42)), "2026-09-14 at 09:05", at(berlin(2026, 9, 14, 9, 5))},
        {at(berlin(2026, 5, 14, 0, 0)), "2026-05-14 at 00:00", at(berlin(2026, 5, 14, 0, 0))},
        {at(berlin(2026, 3, 29, 3, 0)), "2026-03-29 at 03:00", at(berlin(2026, 3, 29, 3, 0))},
        {at(berlin(2026, 10, 25, 2, 30)), "2026-10-25 at 02:30", at(berlin(2026, 10, 25, 2, 30))},
    };
    for (const RoundTrip& testCase : cases) {
        const QString text = ReminderInputParser::editableText(testCase.reminder, calendar);
        EXPECT_EQ(text, QString::fromUtf8(testCase.text));
        // The text is read the same way whenever the editor opens.
        for (const Date now : {wednesday, berlin(2031, 1, 1)}) {
            // The second now, in 2031, lies after most of these reminders. The full year in the
            // text keeps them where they were, whereas a date without a year would roll forward.
            EXPECT_EQ(ReminderInputParser::parse(text, now, calendar), testCase.readBack) << testCase.text;
        }
    }
}

// When a wall time occurs twice, the pass with the smaller distance to the edited reminder wins.
// For 02:50 and a reminder at the second 02:10, the first pass is 20 minutes before and the second
// 40 minutes after, so the first is taken. With the reminder at the second 02:40 the distances are
// 50 and 10 minutes, and the second is taken.
TEST(ReminderInputParserTest, ReEditingPicksTheOccurrenceOfARepeatedHourNearestTheReminder) {
    const Calendar calendar = berlinCalendar();
    // Hides the file's shared Case inside this test, since these rows vary the edited moment
    // instead of now. They cannot go through expectParses.
    struct Case {
        const char* text;
        // The moment of the reminder whose text is being edited; empty when there is none, which
        // leaves the first pass as the choice.
        std::optional<Date> editing;
        ThreadReminder expected;
    };
    const Case cases[] = {
        // Reading a reminder's own text back leaves it where it was, in either pass of the hour.
        {"2026-10-25 at 02:30", berlinSecondPass(2026, 10, 25, 2, 30),
         at(berlinSecondPass(2026, 10, 25, 2, 30))},
        {"2026-10-25 at 02:30", berlin(2026, 10, 25, 2, 30), at(berlin(2026, 10, 25, 2, 30))},
        {"25 oct at 2:30am", berlinSecondPass(2026, 10, 25, 2, 31),
         at(berlinSecondPass(2026, 10, 25, 2, 30))},
        // A new time in the repeated hour goes to the pass nearer the reminder it replaces.
        {"2026-10-25 at 02:50", berlinSecondPass(2026, 10, 25, 2, 10), at(berlin(2026, 10, 25, 2, 50))},
        {"2026-10-25 at 02:50", berlinSecondPass(2026, 10, 25, 2, 40),
         at(berlinSecondPass(2026, 10, 25, 2, 50))},
        {"2026-10-25 at 02:30", berlin(2026, 11, 1, 9), at(berlinSecondPass(2026, 10, 25, 2, 30))},
        // Without a reminder to keep close to, the first pass; times that happen once are never moved.
        {"2026-10-25 at 02:30", std::nullopt, at(berlin(2026, 10, 25, 2, 30))},
        {"2026-10-25 at 03:30", berlin(2026, 10, 25, 2, 30), at(berlin(2026, 10, 25, 3, 30))},
        {"2026-10-25 at 01:30", berlinSecondPass(2026, 10, 25, 2, 30), at(berlin(2026, 10, 25, 1, 30))},
    };
    for (const Case& testCase : cases) {
        // Now is the same May day for all rows, so "25 oct" without a year falls in 2026, the year
        // the other rows spell out.
        EXPECT_EQ(ReminderInputParser::parse(QString::fromUtf8(testCase.text), wednesday, calendar,
                                             testCase.editing),
                  testCase.expected)
            << testCase.text;
    }
}

} // namespace
} // namespace vorla::testing

/*
 * Pins down when a reminder starts, when it becomes overdue and how it is worded, for reminders on
 * a whole day and at an exact moment. Both kinds answer through the same calls, which take a
 * calendar because a day becomes a moment only in some time zone. The overdue moment is the
 * centre: a day's is the midnight that ends it, a time's is the time itself, and labels of past
 * reminders count from it. Current time is passed in, so each case fixes its own.
 */
#include "Features/Threads/ThreadReminder.h"

#include "support/TestCalendar.h"

#include <gtest/gtest.h>
#include <limits>

namespace vorla::testing {
namespace {

using namespace Qt::Literals::StringLiterals;

TEST(ThreadReminderTest, DayRemindersStartAtMidnightOfTheCalendarsZone) {
    const Calendar berlinDays = berlinCalendar();
    const Calendar tokyoDays(u"Asia/Tokyo"_s, u"en_US"_s);
    const ThreadReminder day = ThreadReminder::day(2026, 5, 14);
    EXPECT_EQ(day.date(berlinDays), berlin(2026, 5, 14));
    // Berlin is at UTC+2 in May and Tokyo at UTC+9, so the same day starts 7 hours earlier in
    // Tokyo.
    EXPECT_EQ(day.date(berlinDays).secondsSince(day.date(tokyoDays)), 7 * 3600);
    EXPECT_EQ(day.overdueDate(berlinDays), berlin(2026, 5, 15));
    // The day after the clock falls back lasts 25 hours.
    EXPECT_EQ(ThreadReminder::day(2026, 10, 25).overdueDate(berlinDays).secondsSince(berlin(2026, 10, 25)),
              25 * 3600);

    const ThreadReminder time = ThreadReminder::time(berlin(2026, 5, 14, 15));
    // A moment is already absolute, so the calendar's zone must not shift it.
    EXPECT_EQ(time.date(berlinDays), time.date(tokyoDays));
    EXPECT_EQ(time.overdueDate(berlinDays), berlin(2026, 5, 14, 15));
}

TEST(ThreadReminderTest, DaysNoCalendarCanFormLieInTheFarFuture) {
    const Calendar calendar = berlinCalendar();
    // The year is the largest 64-bit integer, far beyond what a calendar can turn into a date. The
    // distant future stands in for it, which keeps the reminder from being overdue or due today.
    const ThreadReminder unformable = ThreadReminder::day(std::numeric_limits<qint64>::max(), 1, 1);
    EXPECT_EQ(unformable.date(calendar), Date::distantFuture());
    EXPECT_FALSE(unformable.isOverdue(berlin(2026, 5, 14), calendar));
    EXPECT_FALSE(unformable.isDueToday(berlin(2026, 5, 14), calendar));
}

TEST(ThreadReminderTest, OverdueAndDueTodayAtTheDayBoundaries) {
    const Calendar calendar = berlinCalendar();
    struct Case {
        const char* name;
        ThreadReminder reminder;
        Date now;
        bool overdue;
        bool dueToday;
    };
    // The overdue moment itself already counts as overdue. A time reminder can be overdue and due
    // today at once, since its day goes on after 15:00, whereas a day reminder changes from one to
    // the other at midnight.
    const Case cases[] = {
        {"day, last minute", ThreadReminder::day(2026, 5, 14), berlin(2026, 5, 14, 23, 59), false, true},
        {"day, next midnight", ThreadReminder::day(2026, 5, 14), berlin(2026, 5, 15), true, false},
        {"time, a second before", ThreadReminder::time(berlin(2026, 5, 14, 15)),
         berlin(2026, 5, 14, 14, 59, 59), false, true},
        {"time, the moment itself", ThreadReminder::time(berlin(2026, 5, 14, 15)), berlin(2026, 5, 14, 15),
         true, true},
        {"time, earlier today", ThreadReminder::time(berlin(2026, 5, 14, 8)), berlin(2026, 5, 14, 12), true,
         true},
        {"day, tomorrow", ThreadReminder::day(2026, 5, 15), berlin(2026, 5, 14, 12), false, false},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(testCase.reminder.isOverdue(testCase.now, calendar), testCase.overdue) << testCase.name;
        EXPECT_EQ(testCase.reminder.isDueToday(testCase.now, calendar), testCase.dueToday) << testCase.name;
    }
}

TEST(ThreadReminderTest, LabelsCountDaysFromTheOverdueMoment) {
    const Calendar calendar = berlinCalendar();
    const ThreadReminder today = ThreadReminder::day(2026, 5, 14);
    const Date threePM = berlin(2026, 5, 14, 15);
    const ThreadReminder atThree = ThreadReminder::time(threePM);
    // Taken from the calendar, so the expected labels follow its locale's time format.
    const QString threeOClock = calendar.shortTime(threePM);
    struct Case {
        ThreadReminder reminder;
        Date now;
        QString label;
    };
    // Past labels count full days since the overdue moment. The day reminder for May 14 is overdue
    // from May 15 at 0:00, so it reads "due" until 23:59 that day, "1 day ago" from May 16 and "3
    // days ago" at noon on May 18, after three and a half days. The 15:00 reminder changes at
    // 15:00 instead. Upcoming labels go by calendar day: 9:00 is "tomorrow" at 22:00, though only
    // 11 hours away.
    const Case cases[] = {
        {today, berlin(2026, 5, 14), u"Reminder today"_s},
        {today, berlin(2026, 5, 14, 23, 59), u"Reminder today"_s},
        {today, berlin(2026, 5, 15), u"Reminder due"_s},
        {today, berlin(2026, 5, 15, 23, 59), u"Reminder due"_s},
        {today, berlin(2026, 5, 16), u"Reminder from 1 day ago"_s},
        {today, berlin(2026, 5, 18, 12), u"Reminder from 3 days ago"_s},
        {atThree, berlin(2026, 5, 14, 14, 59, 59), u"Reminder today, "_s + threeOClock},
        {atThree, threePM, u"Reminder due"_s},
        {atThree, berlin(2026, 5, 15, 14, 59), u"Reminder due"_s},
        {atThree, berlin(2026, 5, 15, 15), u"Reminder from 1 day ago"_s},
        {ThreadReminder::day(2026, 5, 15), berlin(2026, 5, 14, 9), u"Reminder tomorrow"_s},
        {ThreadReminder::day(2026, 5, 16), berlin(2026, 5, 14, 9), u"Reminder May 16"_s},
        {ThreadReminder::time(berlin(2026, 5, 15, 9)), berlin(2026, 5, 14, 22),
         u"Reminder tomorrow, "_s + calendar.shortTime(berlin(2026, 5, 15, 9))},
        {ThreadReminder::time(berlin(2026, 9, 14, 9)), berlin(2026, 5, 14, 22),
         u"Reminder Sep 14, "_s + calendar.shortTime(berlin(2026, 9, 14, 9))},
    };
    for (const Case& testCase : cases) {
        EXPECT_EQ(testCase.reminder.label(testCase.now, calendar), testCase.label);
    }
}

TEST(ThreadReminderTest, EqualityKeepsTheCasesApart) {
    EXPECT_EQ(ThreadReminder::day(2026, 5, 14), ThreadReminder::day(2026, 5, 14));
    EXPECT_NE(ThreadReminder::day(2026, 5, 14), ThreadReminder::day(2026, 5, 15));
    // Both mean the same instant in Berlin, yet they differ, because the day would move with the
    // calendar's zone.
    EXPECT_NE(ThreadReminder::day(2026, 5, 14), ThreadReminder::time(berlin(2026, 5, 14)));
    // The next double after 1.0 is the smallest possible difference, so moments are compared
    // without tolerance.
    EXPECT_NE(ThreadReminder::time(Date(1)), ThreadReminder::time(Date(std::nextafter(1.0, 2.0))));
}

} // namespace
} // namespace vorla::testing

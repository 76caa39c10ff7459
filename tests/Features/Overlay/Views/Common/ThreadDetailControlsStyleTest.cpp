/*
 * Checks the label and colour of the reminder chip and of a thread's age at the moments where they
 * change. Both tests walk a table of clock times on a fixed Berlin calendar and compare the
 * style's colour with the one the same palette gives for an expected tint. The times sit on or
 * next to each boundary, so an off-by-one in a comparison shows up.
 */
#include "Features/Overlay/Views/Common/ThreadDetailControlsStyle.h"

#include "DesignSystem/VorlaColor.h"
#include "support/TestCalendar.h"
#include "support/TestThreads.h"

#include <gtest/gtest.h>

namespace vorla {
namespace {

using namespace Qt::Literals::StringLiterals;
using testing::berlin;
using testing::berlinCalendar;

enum class Tint { secondary, orange, red };

// Looks the expected colour up in the palette the style was given, so the tables name a role and
// hold no colour values.
QColor colorOf(Tint tint, const QPalette& palette) {
    switch (tint) {
    case Tint::secondary:
        return VorlaColor::secondaryLabel(palette);
    case Tint::orange:
        return VorlaColor::orange(palette);
    case Tint::red:
        return VorlaColor::red(palette);
    }
    // Only a value outside the enumeration gets here; the switch covers each enumerator.
    return {};
}

struct ReminderCase {
    ThreadReminder reminder;
    Date now;
    QString label;
    Tint tint;
};

TEST(ThreadDetailControlsStyleTest, ReminderChipTurnsOrangeOnItsDayAndRedWhenDue) {
    const QPalette palette;
    const ThreadReminder dayReminder = ThreadReminder::day(2026, 12, 17);
    const ThreadReminder timeReminder = ThreadReminder::time(berlin(2026, 12, 17, 15));
    // A day reminder is orange from midnight to midnight of its day and red from the next midnight
    // on. A timed one turns red at its exact minute: 14:59 is still orange, 15:00 is due.
    const QList<ReminderCase> cases{
        {dayReminder, berlin(2026, 12, 16, 23, 59), u"Reminder tomorrow"_s, Tint::secondary},
        {dayReminder, berlin(2026, 12, 17, 0, 0), u"Reminder today"_s, Tint::orange},
        {dayReminder, berlin(2026, 12, 18, 0, 0), u"Reminder due"_s, Tint::red},
        {dayReminder, berlin(2026, 12, 19, 0, 0), u"Reminder from 1 day ago"_s, Tint::red},
        {timeReminder, berlin(2026, 12, 17, 14, 59), u"Reminder today, 3:00\u202fPM"_s, Tint::orange},
        {timeReminder, berlin(2026, 12, 17, 15, 0), u"Reminder due"_s, Tint::red},
    };
    for (const ReminderCase& test : cases) {
        // Both sides get their plain spaces turned into narrow no-break ones, so the check holds
        // whichever of the two precedes "PM".
        EXPECT_EQ(test.reminder.label(test.now, berlinCalendar()).replace(u' ', u'\u202f'),
                  QString(test.label).replace(u' ', u'\u202f'));
        EXPECT_EQ(
            ThreadDetailControlsStyle::reminderColor(test.reminder, test.now, berlinCalendar(), palette),
            colorOf(test.tint, palette))
            << test.label.toStdString();
    }
}

struct AgeCase {
    Date now;
    Tint tint;
};

TEST(ThreadDetailControlsStyleTest, AgeColourFollowsTheThresholdsAndResolvedStaysSecondary) {
    const QPalette palette;
    const ThreadAging aging{.staleDays = 3, .veryStaleDays = 7};
    const WorkThread thread = testing::workThread(
        testing::fixedID(1), u"T"_s, {testing::update(testing::fixedID(2), berlin(2026, 12, 1, 12), u"A"_s)});
    // The status dates from 1 December, 12:00. Two days later is below staleDays, and three reach
    // it. On 8 December the age is still six at 11:00 and becomes seven, very stale, at 12:00.
    const QList<AgeCase> cases{
        {berlin(2026, 12, 3, 12), Tint::secondary},
        {berlin(2026, 12, 4, 12), Tint::orange},
        {berlin(2026, 12, 8, 11), Tint::orange},
        {berlin(2026, 12, 8, 12), Tint::red},
    };
    for (const AgeCase& test : cases) {
        EXPECT_EQ(ThreadDetailControlsStyle::ageColor(thread, test.now, berlinCalendar(), aging, palette),
                  colorOf(test.tint, palette))
            << thread.calendarDayAge(test.now, berlinCalendar());
    }
    // A copy that differs only by its resolution. More than 28 days on, the open thread would be
    // red, so the secondary colour can only come from being resolved.
    WorkThread resolved = thread;
    resolved.timeline.append(testing::resolution(testing::fixedID(3), berlin(2026, 12, 1, 13)));
    EXPECT_EQ(ThreadDetailControlsStyle::ageText(resolved, berlin(2026, 12, 30), berlinCalendar()),
              u"Resolved");
    EXPECT_EQ(
        ThreadDetailControlsStyle::ageColor(resolved, berlin(2026, 12, 30), berlinCalendar(), aging, palette),
        colorOf(Tint::secondary, palette));
}

} // namespace
} // namespace vorla

/*
 * Resolves a reminder, either a whole day or an exact moment, into dates, due checks and display
 * text, using the calendar and `now` the caller supplies. The date it resolves to feeds the
 * overdue threshold, which the overdue check and the label share, so both change at the same
 * instant.
 */
#include "Features/Threads/ThreadReminder.h"

#include "Foundation/Calendar.h"

#include <limits>

namespace vorla {

namespace {

// Guards the casts to int in date(): without it a month of 4294967297 would wrap to 1 and pass as
// January.
bool fitsInInt(qint64 value) {
    return value >= std::numeric_limits<int>::min() && value <= std::numeric_limits<int>::max();
}

} // namespace

Date ThreadReminder::date(const Calendar& calendar) const {
    if (const Time* time = std::get_if<Time>(&value)) {
        return time->date;
    }
    const Day& day = std::get<Day>(value);
    // The numbers are never checked; a day no calendar can hold lies beyond every real date.
    if (!fitsInInt(day.year) || !fitsInInt(day.month) || !fitsInInt(day.day)) {
        return Date::distantFuture();
    }
    return calendar.date(int(day.year), int(day.month), int(day.day)).value_or(Date::distantFuture());
}

// A day reminder turns overdue one calendar day after its date, a timed one at its very moment.
Date ThreadReminder::overdueDate(const Calendar& calendar) const {
    if (std::holds_alternative<Time>(value)) {
        return date(calendar);
    }
    return calendar.addingDays(date(calendar), 1).value_or(Date::distantFuture());
}

bool ThreadReminder::isOverdue(Date now, const Calendar& calendar) const {
    return now >= overdueDate(calendar);
}

// A timed reminder for 09:00 is still due today at 15:00, though already overdue.
bool ThreadReminder::isDueToday(Date now, const Calendar& calendar) const {
    return calendar.isDateInSameDay(date(calendar), now);
}

QString ThreadReminder::label(Date now, const Calendar& calendar) const {
    const Date overdue = overdueDate(calendar);
    if (now >= overdue) {
        // Counted from the overdue date, so a day reminder for 5 March gives 0 on 6 March and 1 on
        // 7 March.
        const int days = calendar.dayDifference(overdue, now);
        if (days < 1) {
            return QStringLiteral("Reminder due");
        }
        return QStringLiteral("Reminder from %1 %2 ago")
            .arg(QString::number(days), days == 1 ? QStringLiteral("day") : QStringLiteral("days"));
    }

    const Date remindAt = date(calendar);
    const std::optional<Date> tomorrow = calendar.addingDays(now, 1);
    QString dayWord;
    if (calendar.isDateInSameDay(remindAt, now)) {
        dayWord = QStringLiteral("today");
    } else if (tomorrow && calendar.isDateInSameDay(remindAt, *tomorrow)) {
        dayWord = QStringLiteral("tomorrow");
    } else {
        dayWord = calendar.format(remindAt, QStringLiteral("MMMd"));
    }

    if (std::holds_alternative<Day>(value)) {
        return QStringLiteral("Reminder ") + dayWord;
    }
    return QStringLiteral("Reminder %1, %2").arg(dayWord, calendar.shortTime(remindAt));
}

} // namespace vorla

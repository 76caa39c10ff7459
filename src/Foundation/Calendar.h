#pragma once

#include "Foundation/Date.h"

#include <QString>
#include <memory>
#include <optional>

namespace vorla {

// The fields of a moment as a calendar sees it. Months count from 1, weekdays from 1 (Sunday) to 7.
struct CalendarFields {
    int year = 0;
    int month = 0;
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
    int weekday = 0;

    friend bool operator==(const CalendarFields&, const CalendarFields&) = default;
};

// How a wall-clock time that a day skips (a daylight-saving gap) becomes a moment.
enum class SkippedTimePolicy {
    nextExisting,   // the first moment after the gap: 02:30 in a 02:00→03:00 gap is 03:00
    shiftedForward, // the wall time moved on by the gap's length: 02:30 becomes 03:30
};

// Which of two moments a wall-clock time that a day repeats (the hour after a clock change) becomes.
enum class RepeatedTimePolicy { first, last };

// A Gregorian calendar in one time zone and locale, passed into every clock-dependent operation
// so that logic never reads the environment. Copies share their ICU state; the application uses
// calendars on the main thread only.
class Calendar {
public:
    // firstWeekday counts from 1 (Sunday) to 7 (Saturday).
    Calendar(const QString& timeZoneId, const QString& localeName, int firstWeekday = 1);

    // The user's calendar: the system time zone and locale.
    static Calendar current();

    QString timeZoneId() const;
    QString localeName() const;
    int firstWeekday() const;

    CalendarFields fields(Date date) const;
    Date startOfDay(Date date) const;
    bool isDateInSameDay(Date first, Date second) const;

    // Whole days from `from` to `to` (negative when `to` is earlier), counted from the time of day of `from`.
    int dayDifference(Date from, Date to) const;

    // Adds calendar days keeping the wall-clock time; nothing when the result cannot be formed.
    std::optional<Date> addingDays(Date date, int days) const;

    // The moment of a wall-clock date and time; nothing when the calendar cannot form one.
    // Out-of-range fields roll over (30 February is 2 March); callers that need an exact day compare
    // fields().
    std::optional<Date> date(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                             SkippedTimePolicy skipped = SkippedTimePolicy::nextExisting,
                             RepeatedTimePolicy repeated = RepeatedTimePolicy::first) const;

    // The given time on the day of `day`: a skipped time becomes the next existing one, a repeated time its
    // first occurrence.
    std::optional<Date> dateBySettingTime(int hour, int minute, int second, Date day) const;

    // The first moment strictly after `after` whose wall-clock time is exactly hour:minute:00. Days on which
    // that time does not exist are passed over; where a day repeats it, the earlier occurrence still ahead
    // wins. Nothing when hour or minute is out of range.
    std::optional<Date> nextDate(Date after, int hour, int minute) const;

    // The locale's short time style, such as "3:00 PM" or "15:00".
    QString shortTime(Date date) const;

    // The locale's pattern for a skeleton such as "MMMd" ("Sep 14" in English, "14. Sept." in German).
    QString format(Date date, const QString& skeleton) const;

    friend bool operator==(const Calendar& first, const Calendar& second);

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace vorla

#pragma once

#include "Foundation/Date.h"

#include <QString>
#include <variant>

namespace vorla {

class Calendar;

// A thread's reminder: a whole calendar day, or an exact moment.
struct ThreadReminder {
    struct Day {
        qint64 year = 0;
        qint64 month = 0;
        qint64 day = 0;

        friend bool operator==(const Day&, const Day&) = default;
    };
    struct Time {
        Date date;

        friend bool operator==(const Time&, const Time&) = default;
    };

    // Initialised explicitly: a nested type's defaults are not yet known where the variant is declared.
    std::variant<Day, Time> value = Day{};

    static ThreadReminder day(qint64 year, qint64 month, qint64 day) { return {Day{year, month, day}}; }
    static ThreadReminder time(Date date) { return {Time{date}}; }

    Date date(const Calendar& calendar) const;
    Date overdueDate(const Calendar& calendar) const;
    bool isOverdue(Date now, const Calendar& calendar) const;
    bool isDueToday(Date now, const Calendar& calendar) const;
    QString label(Date now, const Calendar& calendar) const;

    friend bool operator==(const ThreadReminder&, const ThreadReminder&) = default;
};

} // namespace vorla

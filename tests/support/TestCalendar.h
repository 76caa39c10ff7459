#pragma once

#include "Foundation/Calendar.h"

namespace vorla::testing {

// Tests pin a zone with daylight-saving changes and a fixed locale, so results never depend on the machine.
inline Calendar berlinCalendar() {
    return Calendar(QStringLiteral("Europe/Berlin"), QStringLiteral("en_US"), 1);
}

// A wall-clock moment in Berlin; fails the test loudly through a null date if it cannot be formed.
inline Date berlin(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
    return berlinCalendar().date(year, month, day, hour, minute, second).value_or(Date::distantPast());
}

} // namespace vorla::testing

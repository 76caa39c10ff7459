/*
 * Converts between moments and wall-clock fields in one time zone, does day arithmetic and formats
 * dates, leaving zone and locale rules to ICU. The constructor sets up one Gregorian calendar as a
 * prototype, and each calculation moves its own clone of it, so no result depends on an earlier
 * call. Formatters are instead built on first use and kept in the state that copies share, which
 * const methods fill without a lock. An ICU failure never leaves as an error code: it becomes an
 * empty optional, zeroed fields, empty text or the date passed in.
 */
#include "Foundation/Calendar.h"

#include "Foundation/IcuText.h"

#include <QLocale>
#include <QTimeZone>
#include <map>
#include <unicode/datefmt.h>
#include <unicode/dtptngen.h>
#include <unicode/gregocal.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

namespace vorla {

struct Calendar::State {
    QString timeZoneId;
    QString localeName;
    int firstWeekday = 1;
    icu::Locale locale;
    // Never moved to another time itself. Clones inherit its zone, first weekday and leniency, and
    // formatters take their zone from it.
    std::unique_ptr<icu::Calendar> prototype;
    // Formatters are costly to build and the list formats many rows, so each pattern is built once.
    std::unique_ptr<icu::DateFormat> shortTimeFormat;
    std::unique_ptr<icu::DateTimePatternGenerator> patternGenerator;
    // Keyed by the requested skeleton, not the resulting pattern. An entry holds null when its
    // formatter could not be built.
    std::map<QString, std::unique_ptr<icu::SimpleDateFormat>> skeletonFormats;

    std::unique_ptr<icu::Calendar> makeCalendar() const {
        return std::unique_ptr<icu::Calendar>(prototype->clone());
    }
};

namespace {

// ICU resolves fields that were set only when the time is asked for, so values it cannot combine
// show up as a failure here and not at the set calls.
std::optional<Date> timeOf(icu::Calendar& calendar) {
    UErrorCode status = U_ZERO_ERROR;
    const UDate milliseconds = calendar.getTime(status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    return Date::fromUnixMilliseconds(milliseconds);
}

bool setTime(icu::Calendar& calendar, Date date) {
    UErrorCode status = U_ZERO_ERROR;
    calendar.setTime(date.unixMilliseconds(), status);
    return U_SUCCESS(status);
}

int field(const icu::Calendar& calendar, UCalendarDateFields name) {
    UErrorCode status = U_ZERO_ERROR;
    const int value = calendar.get(name, status);
    return U_SUCCESS(status) ? value : 0;
}

} // namespace

Calendar::Calendar(const QString& timeZoneId, const QString& localeName, int firstWeekday)
    : m_state(std::make_shared<State>()) {
    m_state->timeZoneId = timeZoneId;
    m_state->localeName = localeName;
    m_state->firstWeekday = firstWeekday;
    m_state->locale = icu::Locale(localeName.toUtf8().constData());

    UErrorCode status = U_ZERO_ERROR;
    // The calendar takes ownership of the zone. ICU answers an unknown id with a zone that behaves
    // like GMT, so such an id does not fail here, and timeZoneId() still returns the text given.
    auto calendar = std::make_unique<icu::GregorianCalendar>(
        icu::TimeZone::createTimeZone(toUnicodeString(timeZoneId)), m_state->locale, status);
    if (U_FAILURE(status)) {
        // ICU calls do nothing when handed a failed status, so it must be cleared before the
        // second attempt. GMT is cloned because ICU owns the original while the calendar deletes
        // its zone.
        status = U_ZERO_ERROR;
        calendar = std::make_unique<icu::GregorianCalendar>(icu::TimeZone::getGMT()->clone(), status);
    }
    // Replaces the first weekday the locale brought along; ICU also counts from 1 for Sunday.
    calendar->setFirstDayOfWeek(static_cast<UCalendarDaysOfWeek>(firstWeekday));
    // Leniency makes out-of-range fields roll over, which date() promises and nextDate() uses to
    // step past a month's end.
    calendar->setLenient(true);
    m_state->prototype = std::move(calendar);
}

Calendar Calendar::current() {
    const QLocale locale = QLocale::system();
    // Qt counts Monday as 1 and Sunday as 7: Sunday gives 7 % 7 + 1 = 1, Monday 2 and Saturday 7.
    const int firstWeekday = static_cast<int>(locale.firstDayOfWeek()) % 7 + 1;
    const QString timeZoneId = QString::fromUtf8(QTimeZone::systemTimeZoneId());
    // Callers ask for the user's calendar on every operation; while the zone and locale stay the same they
    // share one, and with it its built formatters.
    static std::optional<Calendar> latest;
    if (!latest || latest->timeZoneId() != timeZoneId || latest->localeName() != locale.name() ||
        latest->firstWeekday() != firstWeekday) {
        // Calendars returned earlier keep their own state, so a change of zone or locale does not
        // alter them.
        latest = Calendar(timeZoneId, locale.name(), firstWeekday);
    }
    return *latest;
}

QString Calendar::timeZoneId() const {
    return m_state->timeZoneId;
}

QString Calendar::localeName() const {
    return m_state->localeName;
}

int Calendar::firstWeekday() const {
    return m_state->firstWeekday;
}

CalendarFields Calendar::fields(Date date) const {
    auto calendar = m_state->makeCalendar();
    if (!setTime(*calendar, date)) {
        return {};
    }
    // The extended year runs on through year 0 and below without an era, matching what date()
    // sets. ICU months start at 0, hence the 1 added here and subtracted there.
    return CalendarFields{
        .year = field(*calendar, UCAL_EXTENDED_YEAR),
        .month = field(*calendar, UCAL_MONTH) + 1,
        .day = field(*calendar, UCAL_DATE),
        .hour = field(*calendar, UCAL_HOUR_OF_DAY),
        .minute = field(*calendar, UCAL_MINUTE),
        .second = field(*calendar, UCAL_SECOND),
        .weekday = field(*calendar, UCAL_DAY_OF_WEEK),
    };
}

Date Calendar::startOfDay(Date date) const {
    auto calendar = m_state->makeCalendar();
    if (!setTime(*calendar, date)) {
        return date;
    }
    // A day whose midnight is skipped starts at its first existing moment.
    calendar->setSkippedWallTimeOption(UCAL_WALLTIME_NEXT_VALID);
    calendar->set(UCAL_HOUR_OF_DAY, 0);
    calendar->set(UCAL_MINUTE, 0);
    calendar->set(UCAL_SECOND, 0);
    calendar->set(UCAL_MILLISECOND, 0);
    return timeOf(*calendar).value_or(date);
}

bool Calendar::isDateInSameDay(Date first, Date second) const {
    const CalendarFields a = fields(first);
    const CalendarFields b = fields(second);
    return a.year == b.year && a.month == b.month && a.day == b.day;
}

// ICU advances the calendar while counting. From Monday 22:00 to Wednesday 08:00 is 1, as the
// second full day would end at 22:00. A failure also gives 0.
int Calendar::dayDifference(Date from, Date to) const {
    auto calendar = m_state->makeCalendar();
    if (!setTime(*calendar, from)) {
        return 0;
    }
    UErrorCode status = U_ZERO_ERROR;
    const int days = calendar->fieldDifference(to.unixMilliseconds(), UCAL_DATE, status);
    return U_SUCCESS(status) ? days : 0;
}

std::optional<Date> Calendar::addingDays(Date date, int days) const {
    auto calendar = m_state->makeCalendar();
    if (!setTime(*calendar, date)) {
        return std::nullopt;
    }
    UErrorCode status = U_ZERO_ERROR;
    // Adding to the date field is not adding 24 hours: 09:00 plus one day across a spring change
    // is 09:00 again, 23 hours later.
    calendar->add(UCAL_DATE, days, status);
    if (U_FAILURE(status)) {
        return std::nullopt;
    }
    return timeOf(*calendar);
}

std::optional<Date> Calendar::date(int year, int month, int day, int hour, int minute, int second,
                                   SkippedTimePolicy skipped, RepeatedTimePolicy repeated) const {
    auto calendar = m_state->makeCalendar();
    // Drops the fields of the moment the prototype was built, which could otherwise mix with those
    // set below.
    calendar->clear();
    // For a skipped time, UCAL_WALLTIME_LAST applies the offset from before the gap, which moves
    // 02:30 to 03:30. For a repeated time below, it picks the later occurrence.
    calendar->setSkippedWallTimeOption(skipped == SkippedTimePolicy::nextExisting ? UCAL_WALLTIME_NEXT_VALID
                                                                                  : UCAL_WALLTIME_LAST);
    calendar->setRepeatedWallTimeOption(repeated == RepeatedTimePolicy::first ? UCAL_WALLTIME_FIRST
                                                                              : UCAL_WALLTIME_LAST);
    calendar->set(UCAL_EXTENDED_YEAR, year);
    calendar->set(UCAL_MONTH, month - 1);
    calendar->set(UCAL_DATE, day);
    calendar->set(UCAL_HOUR_OF_DAY, hour);
    calendar->set(UCAL_MINUTE, minute);
    calendar->set(UCAL_SECOND, second);
    calendar->set(UCAL_MILLISECOND, 0);
    return timeOf(*calendar);
}

std::optional<Date> Calendar::dateBySettingTime(int hour, int minute, int second, Date day) const {
    const CalendarFields fieldsOfDay = fields(day);
    return date(fieldsOfDay.year, fieldsOfDay.month, fieldsOfDay.day, hour, minute, second);
}

std::optional<Date> Calendar::nextDate(Date after, int hour, int minute) const {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59) {
        return std::nullopt;
    }
    // A wall time is missing on at most the one day a clock change skips, so a week always finds it.
    constexpr int searchedDays = 7;
    const CalendarFields today = fields(after);
    // Offset 0 is the day of `after` itself. Looking for 09:00 from Monday 15:00, Monday's
    // candidate is already past and offset 1 finds Tuesday.
    for (int offset = 0; offset <= searchedDays; ++offset) {
        std::optional<Date> earliest;
        // Both occurrences are tried because `after` may lie between them: with 01:30 repeated,
        // the first can be past while the second is still ahead. On ordinary days both give the
        // same moment.
        for (const RepeatedTimePolicy repeated : {RepeatedTimePolicy::first, RepeatedTimePolicy::last}) {
            // Day numbers past the month's end roll over into the next month.
            const std::optional<Date> candidate = date(today.year, today.month, today.day + offset, hour,
                                                       minute, 0, SkippedTimePolicy::nextExisting, repeated);
            if (!candidate || *candidate <= after) {
                continue;
            }
            // Reading the fields back exposes a skipped time: 02:30 in a gap comes back as 03:00,
            // fails the comparison and the day yields nothing.
            const CalendarFields found = fields(*candidate);
            if (found.hour == hour && found.minute == minute && found.second == 0 &&
                (!earliest || *candidate < *earliest)) {
                earliest = candidate;
            }
        }
        if (earliest) {
            return earliest;
        }
    }
    return std::nullopt;
}

QString Calendar::shortTime(Date date) const {
    if (!m_state->shortTimeFormat) {
        m_state->shortTimeFormat.reset(
            icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, m_state->locale));
        if (!m_state->shortTimeFormat) {
            return {};
        }
        // Without this the formatter would use the process's default time zone instead of this
        // calendar's.
        m_state->shortTimeFormat->setCalendar(*m_state->prototype);
    }
    icu::UnicodeString text;
    m_state->shortTimeFormat->format(date.unixMilliseconds(), text);
    return toQString(text);
}

QString Calendar::format(Date date, const QString& skeleton) const {
    // The lookup inserts a null entry for a new skeleton, and the reference lets the code below
    // fill it in place.
    auto& format = m_state->skeletonFormats[skeleton];
    if (!format) {
        UErrorCode status = U_ZERO_ERROR;
        if (!m_state->patternGenerator) {
            m_state->patternGenerator.reset(
                icu::DateTimePatternGenerator::createInstance(m_state->locale, status));
            if (U_FAILURE(status)) {
                m_state->patternGenerator.reset();
                return {};
            }
        }
        const icu::UnicodeString pattern =
            m_state->patternGenerator->getBestPattern(toUnicodeString(skeleton), status);
        // A failed status from the pattern lookup carries through this constructor, so the one
        // check below covers both steps.
        format = std::make_unique<icu::SimpleDateFormat>(pattern, m_state->locale, status);
        if (U_FAILURE(status)) {
            // Leaves the entry null, so the next call with this skeleton tries again instead of
            // using a broken formatter.
            format.reset();
            return {};
        }
        format->setCalendar(*m_state->prototype);
    }
    icu::UnicodeString text;
    format->format(date.unixMilliseconds(), text);
    return toQString(text);
}

// Separately built calendars are equal when their three constructor arguments match; which
// formatters each has built so far does not count.
bool operator==(const Calendar& first, const Calendar& second) {
    return first.m_state == second.m_state ||
           (first.timeZoneId() == second.timeZoneId() && first.localeName() == second.localeName() &&
            first.firstWeekday() == second.firstWeekday());
}

} // namespace vorla

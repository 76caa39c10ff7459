/*
 * Reads a short English phrase as a whole-day or exact-time reminder and writes a reminder back in
 * a form it can read. parse() tries readings of the whole text in a fixed order: an interval from
 * now, a day alone, a clock alone, then a day with a clock. Helpers return nothing for text they
 * do not fit, which lets the next reading have its turn. Days are resolved from the start of today
 * by the given calendar, and reminderOn() turns the day and optional clock into the result.
 * Nothing is kept between calls but the compiled expressions and word tables.
 */
#include "Features/Threads/ReminderInputParser.h"

#include "Foundation/Unicode.h"

#include <QRegularExpression>
#include <QStringList>
#include <array>
#include <cmath>
#include <utility>

namespace vorla {

namespace {

// A wall time on the 24-hour clock, without a day; it becomes a moment only once a calendar places
// it on one.
struct Clock {
    int hour = 0;
    int minute = 0;
};

// The values index the array in expression(), so both must keep the same order. The notes list the
// capture groups in the order captures() returns them.
enum class Pattern {
    hoursOrMinutes, // count, unit
    daysOrWeeks,    // count, unit
    isoDate,        // year, month, day
    dottedDate,     // day, month, year
    dayMonth,       // day, month word, optional year
    monthDay,       // month word, day, optional year
    clock,          // hour, optional minute, optional am or pm
    dayAndPart,     // day text, part of the day
    dayAndClock,    // day text, clock text
};

// The text is lower-cased before matching, so every expression is case-sensitive.
const QRegularExpression& expression(Pattern pattern) {
    // Compiled once, on the first call, and shared by every later one.
    static const std::array expressions = [] {
        const auto anchored = [](const QString& source) {
            // Anchoring makes an expression fit the whole text or nothing, so "in 2 hours please"
            // is not read as "in 2 hours".
            return QRegularExpression(QRegularExpression::anchoredPattern(source));
        };
        return std::array{
            anchored(QStringLiteral("(?:in )?([0-9]+) ?(h|hr|hrs|hour|hours|m|min|mins|minute|minutes)")),
            anchored(QStringLiteral("(?:in )?([0-9]+) ?(d|day|days|w|wk|wks|week|weeks)")),
            anchored(QStringLiteral("([0-9]{4})-([0-9]{2})-([0-9]{2})")),
            anchored(QStringLiteral(R"(([0-9]{1,2})\.([0-9]{1,2})\.([0-9]{4}))")),
            anchored(QStringLiteral("([0-9]{1,2})(?:st|nd|rd|th)? ([a-z]+)(?: ([0-9]{4}))?")),
            anchored(QStringLiteral("([a-z]+) ([0-9]{1,2})(?:st|nd|rd|th)?(?:,? ([0-9]{4}))?")),
            anchored(QStringLiteral("([0-9]{1,2})(?::([0-9]{2}))? ?(am|pm)?")),
            anchored(QStringLiteral("(.+) (morning|afternoon|evening|night)")),
            anchored(QStringLiteral(
                "(.+) ([0-9]{1,2}(?::[0-9]{2})? ?(?:am|pm)|[0-9]{1,2}:[0-9]{2}|noon|midnight)")),
        };
    }();
    return expressions.at(std::to_underlying(pattern));
}

// The capture groups of a match of the whole text; a group that took no part in the match is empty.
std::optional<QStringList> captures(Pattern pattern, const QString& text) {
    const QRegularExpression& regex = expression(pattern);
    const QRegularExpressionMatch match = regex.match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    QStringList groups;
    // Group 0 is the whole match and is left out, so the first capture group stands at index 0 of
    // the list.
    for (int group = 1; group <= regex.captureCount(); ++group) {
        groups.append(match.captured(group));
    }
    return groups;
}

// Digits too many for 64 bits fail instead of wrapping.
std::optional<qint64> integer(const QString& digits) {
    bool ok = false;
    const qint64 value = digits.toLongLong(&ok, 10);
    return ok ? std::optional(value) : std::nullopt;
}

// The seconds from now that the text names: "in 2 hours" gives 7200 and "90m" gives 5400. Days and
// weeks are left to parseDay(), because they name a whole day and not a moment.
std::optional<double> relativeInterval(const QString& text) {
    struct Phrase {
        QLatin1StringView text;
        double seconds;
    };
    static constexpr Phrase phrases[] = {
        {QLatin1StringView("in half an hour"), 1800}, {QLatin1StringView("half an hour"), 1800},
        {QLatin1StringView("in an hour"), 3600},      {QLatin1StringView("an hour"), 3600},
        {QLatin1StringView("in a minute"), 60},       {QLatin1StringView("a minute"), 60},
    };
    for (const Phrase& phrase : phrases) {
        if (text == phrase.text) {
            return phrase.seconds;
        }
    }
    const std::optional<QStringList> groups = captures(Pattern::hoursOrMinutes, text);
    if (!groups) {
        return std::nullopt;
    }
    const std::optional<qint64> count = integer(groups->at(0));
    // Zero and counts above a million are refused, as is a number that integer() could not hold.
    if (!count || *count < 1 || *count > 1'000'000) {
        return std::nullopt;
    }
    // The pattern admits only hour and minute units, so a unit that does not start with h is
    // minutes.
    return static_cast<double>(*count) * (groups->at(1).startsWith(u'h') ? 3600 : 60);
}

// Tells a text that can only mean a time from a bare number. "5" alone is too vague for parse(),
// though parseTime() accepts it once " at " has announced a clock, as in "friday at 5".
bool isExplicitClock(const QString& text) {
    return text.contains(u':') || text.endsWith(QLatin1StringView("am")) ||
           text.endsWith(QLatin1StringView("pm")) || text == QLatin1StringView("noon") ||
           text == QLatin1StringView("midnight");
}

std::optional<Clock> parseTime(const QString& text) {
    if (text == QLatin1StringView("noon")) {
        return Clock{12, 0};
    }
    if (text == QLatin1StringView("midnight")) {
        return Clock{0, 0};
    }
    const std::optional<QStringList> groups = captures(Pattern::clock, text);
    if (!groups) {
        return std::nullopt;
    }
    const std::optional<qint64> hour = integer(groups->at(0));
    // An hour without minutes means the full hour; the empty group must not reach integer(), which
    // would fail on it.
    const std::optional<qint64> minute = groups->at(1).isEmpty() ? 0 : integer(groups->at(1));
    if (!hour || !minute || *minute < 0 || *minute > 59) {
        return std::nullopt;
    }
    const QString& meridiem = groups->at(2);
    // Without am or pm the hour is read on the 24-hour clock, so "17:30" and "0:15" pass and
    // "24:00" does not.
    if (meridiem.isEmpty()) {
        if (*hour < 0 || *hour > 23) {
            return std::nullopt;
        }
        return Clock{static_cast<int>(*hour), static_cast<int>(*minute)};
    }
    // With am or pm only the hours of a 12-hour clock make sense, so "13pm" and "0am" are refused.
    if (*hour < 1 || *hour > 12) {
        return std::nullopt;
    }
    // 12am is midnight and 12pm noon, so twelve counts as zero before the half of the day is added.
    const int base = meridiem == QLatin1StringView("pm") ? 12 : 0;
    // "5pm" gives 12 + 5 = 17, "12pm" gives 12 + 0 = 12.
    return Clock{base + static_cast<int>(*hour % 12), static_cast<int>(*minute)};
}

// Counts from 1 for Sunday to 7 for Saturday. parseDay() subtracts the calendar's own weekday
// number from this one, so the order of the table matters.
std::optional<int> weekdayNumber(const QString& word) {
    static const std::array<QStringList, 7> words = {
        QStringList{QStringLiteral("sunday"), QStringLiteral("sun")},
        QStringList{QStringLiteral("monday"), QStringLiteral("mon")},
        QStringList{QStringLiteral("tuesday"), QStringLiteral("tue"), QStringLiteral("tues")},
        QStringList{QStringLiteral("wednesday"), QStringLiteral("wed")},
        QStringList{QStringLiteral("thursday"), QStringLiteral("thu"), QStringLiteral("thur"),
                    QStringLiteral("thurs")},
        QStringList{QStringLiteral("friday"), QStringLiteral("fri")},
        QStringList{QStringLiteral("saturday"), QStringLiteral("sat")},
    };
    for (std::size_t index = 0; index < words.size(); ++index) {
        if (words.at(index).contains(word)) {
            return static_cast<int>(index) + 1;
        }
    }
    return std::nullopt;
}

std::optional<int> monthNumber(const QString& word) {
    static constexpr std::array<QLatin1StringView, 12> months = {
        QLatin1StringView("january"), QLatin1StringView("february"), QLatin1StringView("march"),
        QLatin1StringView("april"),   QLatin1StringView("may"),      QLatin1StringView("june"),
        QLatin1StringView("july"),    QLatin1StringView("august"),   QLatin1StringView("september"),
        QLatin1StringView("october"), QLatin1StringView("november"), QLatin1StringView("december"),
    };
    for (std::size_t index = 0; index < months.size(); ++index) {
        // The first three letters serve as the abbreviation; every name in the table has at least
        // that many, so the cut stays in range.
        if (word == months.at(index) || word == months.at(index).first(3)) {
            return static_cast<int>(index) + 1;
        }
    }
    // The one accepted abbreviation of four letters, which the three-letter rule does not cover.
    if (word == QLatin1StringView("sept")) {
        return 9;
    }
    return std::nullopt;
}

// The start of a typed calendar date, refused unless the calendar keeps it as typed (no 30 February).
std::optional<Date> exactDay(qint64 year, qint64 month, qint64 day, const Calendar& calendar) {
    // Checked while the values are still 64 bits wide, so that the casts to int below cannot cut
    // off a huge number and turn it into a plausible date.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > 31) {
        return std::nullopt;
    }
    const std::optional<Date> date =
        calendar.date(static_cast<int>(year), static_cast<int>(month), static_cast<int>(day));
    if (!date) {
        return std::nullopt;
    }
    // Reading the fields back shows whether the calendar moved the date: 31 April formed as 1 May
    // would differ in both month and day.
    const CalendarFields formed = calendar.fields(*date);
    if (formed.year != year || formed.month != month || formed.day != day) {
        return std::nullopt;
    }
    return date;
}

std::optional<Date> typedDate(const QString& year, const QString& month, const QString& day,
                              const Calendar& calendar) {
    const std::optional<qint64> yearValue = integer(year);
    const std::optional<qint64> monthValue = integer(month);
    const std::optional<qint64> dayValue = integer(day);
    if (!yearValue || !monthValue || !dayValue) {
        return std::nullopt;
    }
    return exactDay(*yearValue, *monthValue, *dayValue, calendar);
}

// "14 sep", "sep 14th, 2025": without a year, a day already behind us this year means next year's.
std::optional<Date> dayWithMonthWord(const QString& text, Date start, const Calendar& calendar) {
    std::optional<QStringList> groups = captures(Pattern::dayMonth, text);
    if (!groups) {
        groups = captures(Pattern::monthDay, text);
        if (!groups) {
            return std::nullopt;
        }
        // The month came first in this pattern; after the swap the day is at 0 and the word at 1,
        // as in the other one, and the year stays at 2.
        groups->swapItemsAt(0, 1);
    }
    const std::optional<qint64> day = integer(groups->at(0));
    const std::optional<int> month = monthNumber(groups->at(1));
    const bool yearTyped = !groups->at(2).isEmpty();
    const std::optional<qint64> year = yearTyped ? integer(groups->at(2)) : calendar.fields(start).year;
    if (!day || !month || !year) {
        return std::nullopt;
    }
    const std::optional<Date> date = exactDay(*year, *month, *day, calendar);
    // A typed year is taken as it stands, even in the past. Without one, today still counts as
    // this year: on 20 September "20 sep" is today, while "14 sep" moves on a year.
    if (!date || yearTyped || *date >= start) {
        return date;
    }
    if (*year == 9999) {
        return std::nullopt;
    }
    // The new year is checked again: "29 feb" typed on 1 March 2024 leads to 29 February 2025,
    // which does not exist, so the result is nothing.
    return exactDay(*year + 1, *month, *day, calendar);
}

// The start of the day the text names.
std::optional<Date> parseDay(const QString& text, Date now, const Calendar& calendar) {
    // Counting from the start of the day keeps the hour of `now` out of the result and lets
    // dayWithMonthWord() compare whole days.
    const Date start = calendar.startOfDay(now);
    if (text == QLatin1StringView("today")) {
        return start;
    }
    if (text == QLatin1StringView("tomorrow")) {
        return calendar.addingDays(start, 1);
    }
    if (text == QLatin1StringView("day after tomorrow") ||
        text == QLatin1StringView("the day after tomorrow")) {
        return calendar.addingDays(start, 2);
    }

    if (const std::optional<QStringList> groups = captures(Pattern::daysOrWeeks, text)) {
        const std::optional<qint64> count = integer(groups->at(0));
        // The upper limit keeps the product small: 10'000 weeks are 70'000 days, well inside an
        // int. A count outside the limits falls through to the readings below.
        if (count && *count >= 1 && *count <= 10'000) {
            const int days = static_cast<int>(*count) * (groups->at(1).startsWith(u'w') ? 7 : 1);
            return calendar.addingDays(start, days);
        }
    }

    QString weekdayWord = text;
    // "next week" means its Monday. Before a weekday "next" changes nothing: "next friday" and
    // "friday" are the same day.
    if (text == QLatin1StringView("next week")) {
        weekdayWord = QStringLiteral("monday");
    } else if (text.startsWith(QLatin1StringView("next "))) {
        weekdayWord = text.sliced(5);
    }
    if (const std::optional<int> weekday = weekdayNumber(weekdayWord)) {
        // Never today: a weekday is always one to seven days ahead.
        const int distance = (*weekday - calendar.fields(start).weekday + 7) % 7;
        // On a Wednesday (4), "friday" (6) gives 2 days and "monday" (2) gives (2 - 4 + 7) % 7 =
        // 5; "wednesday" gives 0 and becomes 7.
        return calendar.addingDays(start, distance == 0 ? 7 : distance);
    }

    if (const std::optional<QStringList> groups = captures(Pattern::isoDate, text)) {
        return typedDate(groups->at(0), groups->at(1), groups->at(2), calendar);
    }
    // Dotted dates put the day first, so the groups are passed on in reverse: "14.9.2025" is 14
    // September.
    if (const std::optional<QStringList> groups = captures(Pattern::dottedDate, text)) {
        return typedDate(groups->at(2), groups->at(1), groups->at(0), calendar);
    }
    return dayWithMonthWord(text, start, calendar);
}

// Of the two moments of a repeated wall time, the one nearer to `editing`; the first without it.
Date nearerOccurrence(Date first, const CalendarFields& fields, const Clock& clock,
                      std::optional<Date> editing, const Calendar& calendar) {
    if (!editing) {
        return first;
    }
    const std::optional<Date> last =
        calendar.date(fields.year, fields.month, fields.day, clock.hour, clock.minute, 0,
                      SkippedTimePolicy::nextExisting, RepeatedTimePolicy::last);
    // When the clocks go back and 02:30 comes twice an hour apart, editing the second one gives
    // distances of 0 and 3600 seconds, so the second wins. A wall time that comes once has equal
    // distances and keeps `first`, as does a tie.
    if (!last || std::abs(last->secondsSince(*editing)) >= std::abs(first.secondsSince(*editing))) {
        return first;
    }
    return *last;
}

// A day reminder without a clock; with one, the moment at that wall time, refused where a clock change
// skips it.
std::optional<ThreadReminder> reminderOn(Date day, std::optional<Clock> clock, const Calendar& calendar,
                                         std::optional<Date> editing) {
    const CalendarFields fields = calendar.fields(day);
    if (fields.month == 0 || fields.day == 0) {
        return std::nullopt;
    }
    // `editing` plays no part here, since a whole day has no wall time that could repeat.
    if (!clock) {
        return ThreadReminder::day(fields.year, fields.month, fields.day);
    }
    const std::optional<Date> moment =
        calendar.date(fields.year, fields.month, fields.day, clock->hour, clock->minute);
    if (!moment) {
        return std::nullopt;
    }
    // Comparing every field catches a moment the calendar had to move: 02:30 in a skipped hour may
    // come back as 03:30, and the typed time must not change silently.
    const CalendarFields formed = calendar.fields(*moment);
    if (formed.year != fields.year || formed.month != fields.month || formed.day != fields.day ||
        formed.hour != clock->hour || formed.minute != clock->minute) {
        return std::nullopt;
    }
    return ThreadReminder::time(nearerOccurrence(*moment, fields, *clock, editing, calendar));
}

// The word comes from the last group of dayAndPart, so a part of the day added here must be added
// to that expression too.
std::optional<Clock> partOfDay(const QString& word) {
    if (word == QLatin1StringView("morning")) {
        return Clock{9, 0};
    }
    if (word == QLatin1StringView("afternoon")) {
        return Clock{15, 0};
    }
    if (word == QLatin1StringView("evening")) {
        return Clock{18, 0};
    }
    if (word == QLatin1StringView("night")) {
        return Clock{20, 0};
    }
    return std::nullopt;
}

} // namespace

std::optional<ThreadReminder> ReminderInputParser::parse(const QString& input, Date now,
                                                         const Calendar& calendar,
                                                         std::optional<Date> editing) {
    // The patterns and word tables hold only lower-case text with single spaces, so this has to
    // come before any of them is tried.
    const QString text = unicode::collapseWhiteSpace(input.toLower());
    if (text.isEmpty()) {
        return std::nullopt;
    }
    // An interval is added to `now` as elapsed seconds, so "in 2 hours" stays 7200 seconds away
    // even across a clock change.
    if (const std::optional<double> interval = relativeInterval(text)) {
        return ThreadReminder::time(now.addingSeconds(*interval));
    }
    if (const std::optional<Date> day = parseDay(text, now, calendar)) {
        return reminderOn(*day, std::nullopt, calendar, editing);
    }

    // "friday 5pm" also ends like a clock and gets in here, but parseTime() needs the whole text
    // to be one. It then fails and leaves the text to the readings below.
    if (isExplicitClock(text)) {
        if (const std::optional<Clock> clock = parseTime(text)) {
            // A time without a day takes its next occurrence from the calendar, which may fall on
            // a later day than today.
            const std::optional<Date> moment = calendar.nextDate(now, clock->hour, clock->minute);
            return moment ? std::optional(ThreadReminder::time(*moment)) : std::nullopt;
        }
    }

    // Everything below names a day and a clock; an " at " commits the text to that reading.
    QString dayText;
    std::optional<Clock> clock;
    // Tested first because dayAndClock would also match "friday at 5pm" and take "friday at" for
    // the day. The clock after " at " may be a bare hour: "sep 14 at 9" splits into "sep 14" and
    // "9".
    if (const qsizetype at = text.indexOf(QLatin1StringView(" at ")); at >= 0) {
        dayText = text.first(at);
        clock = parseTime(text.sliced(at + 4));
    } else if (text == QLatin1StringView("tonight")) {
        // The same hour that partOfDay() gives for "night", so "tonight" and "this night" agree.
        dayText = QStringLiteral("today");
        clock = Clock{20, 0};
    } else if (const std::optional<QStringList> groups = captures(Pattern::dayAndPart, text)) {
        // "this" is no day to parseDay(), so "this evening" has to be turned into today first.
        dayText = groups->at(0) == QLatin1StringView("this") ? QStringLiteral("today") : groups->at(0);
        clock = partOfDay(groups->at(1));
    } else if (const std::optional<QStringList> groups = captures(Pattern::dayAndClock, text)) {
        // Without " at " the clock needs minutes, am or pm, or a word: "friday 17:00" is read and
        // "friday 5" is not.
        dayText = groups->at(0);
        clock = parseTime(groups->at(1));
    }
    if (!clock) {
        return std::nullopt;
    }
    // The day part takes every form that parseDay() knows, so "in 2 days at 9" and "next week
    // 10:30" work as well.
    const std::optional<Date> day = parseDay(dayText, now, calendar);
    return day ? reminderOn(*day, clock, calendar, editing) : std::nullopt;
}

// Writes what parse() reads through isoDate and the " at " split. The zero padding is required,
// because isoDate accepts exactly four, two and two digits.
QString ReminderInputParser::editableText(const ThreadReminder& reminder, const Calendar& calendar) {
    const CalendarFields fields = calendar.fields(reminder.date(calendar));
    QString text = QString::asprintf("%04d-%02d-%02d", fields.year, fields.month, fields.day);
    // Only a moment gets a clock, so a whole-day reminder is still one when its text is read back.
    if (std::holds_alternative<ThreadReminder::Time>(reminder.value)) {
        text += QString::asprintf(" at %02d:%02d", fields.hour, fields.minute);
    }
    return text;
}

} // namespace vorla

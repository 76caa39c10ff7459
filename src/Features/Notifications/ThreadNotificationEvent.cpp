#include "Features/Notifications/ThreadNotificationEvent.h"

#include "Foundation/Calendar.h"
#include "Foundation/Uuid.h"

#include <algorithm>
#include <bit>
#include <limits>

namespace vorla {

namespace {

// Notifications about whole days and slow threads wait for the morning instead of arriving at midnight.
Date daytime(Date atOrAfter, const Calendar& calendar) {
    if (const auto sameDay = calendar.dateBySettingTime(9, 0, 0, atOrAfter);
        sameDay && *sameDay >= atOrAfter) {
        return *sameDay;
    }
    // Forming the next day from its fields (day + 1 rolls over) rather than adding a day keeps a wall time
    // of the given moment that the next day skips from shifting the result.
    const CalendarFields fields = calendar.fields(atOrAfter);
    return calendar.date(fields.year, fields.month, fields.day + 1, 9, 0, 0).value_or(atOrAfter);
}

constexpr QLatin1StringView reminderPrefix{"deadline-"};
constexpr QLatin1StringView stalePrefix{"stale-"};

QString reminderEventID(const WorkThread& thread, const ThreadReminder& reminder) {
    const QString prefix = reminderPrefix + uuid::upperText(thread.id) + QLatin1Char('-');
    if (const auto* day = std::get_if<ThreadReminder::Day>(&reminder.value)) {
        return prefix + QStringLiteral("day-%1-%2-%3").arg(day->year).arg(day->month).arg(day->day);
    }
    // The bits of the moment, not a rounded text of it, so that any change of the time is a new event.
    const double seconds = std::get<ThreadReminder::Time>(reminder.value).date.secondsSinceReferenceDate();
    return prefix + QStringLiteral("time-") + QString::number(std::bit_cast<quint64>(seconds));
}

ThreadNotificationEvent reminderEvent(const WorkThread& thread, const ThreadReminder& reminder,
                                      const Calendar& calendar) {
    const Date due = reminder.overdueDate(calendar);
    const bool isDay = std::holds_alternative<ThreadReminder::Day>(reminder.value);
    return ThreadNotificationEvent{
        .id = reminderEventID(thread, reminder),
        .threadID = thread.id,
        .kind = ThreadNotificationEvent::Kind::reminder,
        .due = due,
        .delivery = isDay ? daytime(due, calendar) : due,
        .title = thread.displayTitle(),
        .reason = QStringLiteral("Reminder"),
    };
}

std::optional<ThreadNotificationEvent> staleEvent(const WorkThread& thread, const Calendar& calendar,
                                                  const ThreadAging& aging) {
    const ThreadEvent::Update* update = thread.latestUpdate();
    if (!update || aging.veryStaleDays < std::numeric_limits<int>::min() ||
        aging.veryStaleDays > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    const auto threshold = calendar.addingDays(update->timestamp, static_cast<int>(aging.veryStaleDays));
    if (!threshold) {
        return std::nullopt;
    }
    return ThreadNotificationEvent{
        .id = stalePrefix + uuid::upperText(thread.id) + QLatin1Char('-') + uuid::upperText(update->id),
        .threadID = thread.id,
        .kind = ThreadNotificationEvent::Kind::stale,
        .due = *threshold,
        .delivery = daytime(*threshold, calendar),
        .title = thread.displayTitle(),
        .reason = QStringLiteral("No update for %1 days").arg(aging.veryStaleDays),
    };
}

} // namespace

QList<ThreadNotificationEvent> ThreadNotificationEvent::events(const QList<WorkThread>& threads,
                                                               bool reminders, bool staleThreads,
                                                               const Calendar& calendar,
                                                               const ThreadAging& aging) {
    QList<ThreadNotificationEvent> result;
    for (const WorkThread& thread : threads) {
        // A snoozed thread is notified like any other: the snooze hides it from the list, not from its
        // reminder.
        if (thread.isResolved()) {
            continue;
        }
        if (reminders && thread.reminder) {
            result.append(reminderEvent(thread, *thread.reminder, calendar));
        }
        if (staleThreads) {
            if (auto event = staleEvent(thread, calendar, aging)) {
                result.append(std::move(*event));
            }
        }
    }
    std::ranges::stable_sort(result,
                             [](const ThreadNotificationEvent& first, const ThreadNotificationEvent& second) {
                                 if (first.delivery != second.delivery) {
                                     return first.delivery < second.delivery;
                                 }
                                 return first.id < second.id;
                             });
    return result;
}

std::optional<QUuid> ThreadNotificationEvent::threadIDOf(QStringView eventID) {
    constexpr qsizetype uuidLength = 36;
    for (const QLatin1StringView prefix : {reminderPrefix, stalePrefix}) {
        if (eventID.startsWith(prefix)) {
            return uuid::parse(eventID.mid(prefix.size(), uuidLength));
        }
    }
    return std::nullopt;
}

} // namespace vorla

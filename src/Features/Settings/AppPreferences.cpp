/*
 * Keeps the preferences in memory in front of the user defaults. The constructor fills the members
 * directly, without signals or writing back, and tolerates missing, mistyped or out-of-range
 * values. Afterwards the setters that persist a value first call write, which does nothing without
 * user defaults, and then assign, which updates the member and announces a real change. The
 * default times are applied to reminders on request and alter no stored state.
 */
#include "Features/Settings/AppPreferences.h"

#include "Features/Settings/UserDefaults.h"
#include "Foundation/Calendar.h"

#include <algorithm>
#include <cmath>

namespace vorla {
namespace {

const QString backspaceClosesOverlayKey = QStringLiteral("backspaceClosesOverlay");
const QString prefillTicketNumbersKey = QStringLiteral("prefillTicketNumbers");
const QString includeBetaUpdatesKey = QStringLiteral("includeBetaUpdates");
const QString soundFeedbackEnabledKey = QStringLiteral("soundFeedbackEnabled");
const QString soundFeedbackVolumeKey = QStringLiteral("soundFeedbackVolume");
const QString agingStaleDaysKey = QStringLiteral("agingStaleDays");
const QString agingVeryStaleDaysKey = QStringLiteral("agingVeryStaleDays");
// The stored name says "deadline" where the code says reminder, as does the default time's key
// below. These strings find what users have already saved, so renaming one would make its saved
// value go unread.
const QString reminderNotificationsKey = QStringLiteral("deadlineNotifications");
const QString staleNotificationsKey = QStringLiteral("staleNotifications");
const QString defaultReminderTimeKey = QStringLiteral("defaultDeadlineTime");
const QString defaultSnoozeTimeKey = QStringLiteral("defaultSnoozeTime");

// 1439, since minutes are counted from 0.
constexpr qint64 lastMinuteOfDay = 24 * 60 - 1;

// The fallback covers a missing key as well as a value of another type: a stored number is not
// read as true or false.
bool storedBoolean(const UserDefaults& defaults, const QString& key, bool fallback) {
    const std::optional<UserDefaults::Value> value = defaults.object(key);
    if (value && std::holds_alternative<bool>(*value)) {
        return std::get<bool>(*value);
    }
    return fallback;
}

std::optional<double> storedNumber(const UserDefaults& defaults, const QString& key) {
    const std::optional<UserDefaults::Value> value = defaults.object(key);
    if (!value) {
        return std::nullopt;
    }
    // Whole numbers may be held as integers, so a volume stored as 1 has to be accepted beside
    // 0.25.
    if (const qint64* integer = std::get_if<qint64>(&*value)) {
        return static_cast<double>(*integer);
    }
    if (const double* number = std::get_if<double>(&*value)) {
        return *number;
    }
    return std::nullopt;
}

// A number with a fraction, or beyond what an integer holds, is no integer.
std::optional<qint64> storedInteger(const UserDefaults& defaults, const QString& key) {
    const std::optional<UserDefaults::Value> value = defaults.object(key);
    if (!value) {
        return std::nullopt;
    }
    if (const qint64* integer = std::get_if<qint64>(&*value)) {
        return *integer;
    }
    // NaN fails the first comparison because it never equals itself, and infinity fails the
    // second. The bound of 2 to the power of 62 keeps the cast inside qint64. So 3.0 gives 3 and
    // 3.5 gives none.
    if (const double* number = std::get_if<double>(&*value);
        number && std::trunc(*number) == *number && std::abs(*number) < 0x1p62) {
        return static_cast<qint64>(*number);
    }
    return std::nullopt;
}

bool isMinuteOfDay(qint64 minute) {
    return minute >= 0 && minute <= lastMinuteOfDay;
}

// A value outside the day is dropped, not clamped: 1440 gives none instead of 23:59.
std::optional<qint64> storedMinuteOfDay(const UserDefaults& defaults, const QString& key) {
    const std::optional<qint64> minute = storedInteger(defaults, key);
    return minute && isMinuteOfDay(*minute) ? minute : std::nullopt;
}

// A default time outside the day (only possible by assignment, which does not clamp) applies to nothing,
// rather than rolling over into a neighbouring day.
ThreadReminder applyingTime(const ThreadReminder& reminder, std::optional<qint64> minuteOfDay,
                            const Calendar& calendar) {
    if (!minuteOfDay || !isMinuteOfDay(*minuteOfDay) ||
        !std::holds_alternative<ThreadReminder::Day>(reminder.value)) {
        return reminder;
    }
    // Minute 570 becomes hour 9 and minute 30.
    const int hour = static_cast<int>(*minuteOfDay / 60);
    const int minute = static_cast<int>(*minuteOfDay % 60);
    const std::optional<Date> date = calendar.dateBySettingTime(hour, minute, 0, reminder.date(calendar));
    // When the calendar yields no such moment, the day reminder is kept as it was.
    return date ? ThreadReminder::time(*date) : reminder;
}

} // namespace

QString AppPreferences::InvalidShortcut::message() const {
    // The modifiers are named as a Linux keyboard labels them: Command is Ctrl, Control is Super, Option is
    // Alt.
    return QStringLiteral("Choose a shortcut that includes Ctrl, Super, or Alt.");
}

// Shared because the stored shortcut is read in this constructor but written by the shortcut
// controller; both sides must use the same key.
QString AppPreferences::overlayShortcutKey() {
    return QStringLiteral("overlayShortcut");
}

AppPreferences::AppPreferences(UserDefaults* defaults, QObject* parent)
    : QObject(parent)
    , m_defaults(defaults) {
    // The initial values in the class definition stand when there is nothing to read.
    if (!m_defaults) {
        return;
    }
    const UserDefaults& stored = *m_defaults;
    m_backspaceClosesOverlay = storedBoolean(stored, backspaceClosesOverlayKey, true);
    m_prefillTicketNumbers = storedBoolean(stored, prefillTicketNumbersKey, true);
    m_includeBetaUpdates = stored.boolean(includeBetaUpdatesKey);
    m_soundFeedbackEnabled = storedBoolean(stored, soundFeedbackEnabledKey, true);

    const double volume = storedNumber(stored, soundFeedbackVolumeKey).value_or(0.25);
    // NaN is caught separately because std::clamp would let it through, all comparisons with it
    // being false.
    m_soundFeedbackVolume = std::isnan(volume) ? 0.0 : std::clamp(volume, 0.0, 1.0);

    // Stale comes first because very stale is clamped to at least one day more. With 10 stored for
    // stale and nothing for very stale, the default 7 is raised to 11.
    const qint64 staleDays = std::clamp<qint64>(storedInteger(stored, agingStaleDaysKey).value_or(3), 1, 364);
    const qint64 veryStaleDays =
        std::clamp<qint64>(storedInteger(stored, agingVeryStaleDaysKey).value_or(7), staleDays + 1, 365);
    m_aging = {staleDays, veryStaleDays};

    if (const std::optional<QByteArray> data = stored.data(overlayShortcutKey())) {
        const std::optional<OverlayShortcut> shortcut = OverlayShortcut::fromJsonData(*data);
        // Data that cannot be parsed, or a shortcut that is not valid, leaves the built-in
        // shortcut in place.
        if (shortcut && shortcut->isValid()) {
            m_shortcut = *shortcut;
        }
    }

    m_reminderNotifications = stored.boolean(reminderNotificationsKey);
    m_staleNotifications = stored.boolean(staleNotificationsKey);
    m_defaultReminderTime = storedMinuteOfDay(stored, defaultReminderTimeKey);
    m_defaultSnoozeTime = storedMinuteOfDay(stored, defaultSnoozeTimeKey);
}

template <typename T>
void AppPreferences::assign(T& member, const T& value, void (AppPreferences::*changed)()) {
    // Compared before the member is overwritten, and signalled only after, so that slots reading
    // the preference already get the new value.
    const bool isChange = !(member == value);
    member = value;
    if (isChange) {
        Q_EMIT(this->*changed)();
    }
}

void AppPreferences::write(const QString& key, bool value) {
    if (m_defaults) {
        m_defaults->set(key, value);
    }
}

void AppPreferences::write(const QString& key, double value) {
    if (m_defaults) {
        m_defaults->set(key, value);
    }
}

void AppPreferences::write(const QString& key, const std::optional<qint64>& value) {
    if (!m_defaults) {
        return;
    }
    if (value) {
        m_defaults->set(key, *value);
    } else {
        // Having no value is stored as the absence of the key, which the next start reads back as
        // none.
        m_defaults->removeObject(key);
    }
}

void AppPreferences::setBackspaceClosesOverlay(bool value) {
    // Written before the signal goes out, so a slot that looks into the user defaults finds the
    // new value there too. The write happens even when the value is unchanged; only the signal
    // depends on a change. The other setters that persist follow the same order.
    write(backspaceClosesOverlayKey, value);
    assign(m_backspaceClosesOverlay, value, &AppPreferences::backspaceClosesOverlayChanged);
}

void AppPreferences::setPrefillTicketNumbers(bool value) {
    write(prefillTicketNumbersKey, value);
    assign(m_prefillTicketNumbers, value, &AppPreferences::prefillTicketNumbersChanged);
}

void AppPreferences::setIncludeBetaUpdates(bool value) {
    write(includeBetaUpdatesKey, value);
    assign(m_includeBetaUpdates, value, &AppPreferences::includeBetaUpdatesChanged);
}

void AppPreferences::setSoundFeedbackEnabled(bool value) {
    write(soundFeedbackEnabledKey, value);
    assign(m_soundFeedbackEnabled, value, &AppPreferences::soundFeedbackEnabledChanged);
}

void AppPreferences::setSoundFeedbackVolume(double value) {
    write(soundFeedbackVolumeKey, value);
    assign(m_soundFeedbackVolume, value, &AppPreferences::soundFeedbackVolumeChanged);
}

void AppPreferences::setAging(const ThreadAging& value) {
    // The wrapping picks the overload for optional integers. A plain qint64 converts equally well
    // to bool and to double, so the call would be ambiguous. Both days are written before the
    // single signal, so listeners never meet half a pair.
    write(agingStaleDaysKey, std::optional(value.staleDays));
    write(agingVeryStaleDaysKey, std::optional(value.veryStaleDays));
    assign(m_aging, value, &AppPreferences::agingChanged);
}

void AppPreferences::setShortcut(const OverlayShortcut& value) {
    assign(m_shortcut, value, &AppPreferences::shortcutChanged);
}

void AppPreferences::setReminderNotifications(bool value) {
    write(reminderNotificationsKey, value);
    assign(m_reminderNotifications, value, &AppPreferences::reminderNotificationsChanged);
}

void AppPreferences::setStaleNotifications(bool value) {
    write(staleNotificationsKey, value);
    assign(m_staleNotifications, value, &AppPreferences::staleNotificationsChanged);
}

void AppPreferences::setDefaultReminderTime(std::optional<qint64> value) {
    write(defaultReminderTimeKey, value);
    assign(m_defaultReminderTime, value, &AppPreferences::defaultReminderTimeChanged);
}

void AppPreferences::setDefaultSnoozeTime(std::optional<qint64> value) {
    write(defaultSnoozeTimeKey, value);
    assign(m_defaultSnoozeTime, value, &AppPreferences::defaultSnoozeTimeChanged);
}

ThreadReminder AppPreferences::applyingDefaultReminderTime(const ThreadReminder& reminder,
                                                           const Calendar& calendar) const {
    return applyingTime(reminder, m_defaultReminderTime, calendar);
}

ThreadReminder AppPreferences::applyingDefaultSnoozeTime(const ThreadReminder& reminder,
                                                         const Calendar& calendar) const {
    // applyingTime may hand back a day reminder, for instance when no default is set; taking its
    // date and wrapping it again makes it a moment in that case too. A default of 540 puts a day
    // reminder at 09:00, while a reminder that already has a time keeps it.
    return ThreadReminder::time(applyingTime(reminder, m_defaultSnoozeTime, calendar).date(calendar));
}

} // namespace vorla

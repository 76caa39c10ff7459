#pragma once

#include "Features/Settings/OverlayShortcut.h"
#include "Features/Threads/ThreadModels.h"
#include "Features/Threads/ThreadReminder.h"

#include <QObject>
#include <optional>

namespace vorla {

class Calendar;
class UserDefaults;

// The user's preferences while the app runs. Read once from the user defaults at construction, each value
// falling back to its default or clamped into range; every assignment but the shortcut's is written through
// at once. Without user defaults (isolated runs) every preference keeps its default and nothing is written.
// Change signals fire only when a value really changes.
class AppPreferences : public QObject {
    Q_OBJECT

public:
    // Raised when a new overlay shortcut fails OverlayShortcut::isValid().
    struct InvalidShortcut {
        QString message() const;
    };

    static QString overlayShortcutKey();

    // The defaults are not owned and must outlive this object.
    explicit AppPreferences(UserDefaults* defaults = nullptr, QObject* parent = nullptr);

    // Where the shortcut controller stores the shortcut; none in isolated runs.
    UserDefaults* userDefaults() const { return m_defaults; }

    bool backspaceClosesOverlay() const { return m_backspaceClosesOverlay; }
    void setBackspaceClosesOverlay(bool value);

    bool prefillTicketNumbers() const { return m_prefillTicketNumbers; }
    void setPrefillTicketNumbers(bool value);

    bool includeBetaUpdates() const { return m_includeBetaUpdates; }
    void setIncludeBetaUpdates(bool value);

    bool soundFeedbackEnabled() const { return m_soundFeedbackEnabled; }
    void setSoundFeedbackEnabled(bool value);

    double soundFeedbackVolume() const { return m_soundFeedbackVolume; }
    void setSoundFeedbackVolume(double value);

    ThreadAging aging() const { return m_aging; }
    void setAging(const ThreadAging& value);

    // Held here only: the shortcut controller writes its stored form.
    OverlayShortcut shortcut() const { return m_shortcut; }
    void setShortcut(const OverlayShortcut& value);

    bool reminderNotifications() const { return m_reminderNotifications; }
    void setReminderNotifications(bool value);

    bool staleNotifications() const { return m_staleNotifications; }
    void setStaleNotifications(bool value);

    // Minutes of the day, 0 (00:00) to 1439 (23:59); none when no default time is set.
    std::optional<qint64> defaultReminderTime() const { return m_defaultReminderTime; }
    void setDefaultReminderTime(std::optional<qint64> value);

    std::optional<qint64> defaultSnoozeTime() const { return m_defaultSnoozeTime; }
    void setDefaultSnoozeTime(std::optional<qint64> value);

    // A day reminder becomes a moment at the default reminder time on that day; anything else stays as it is.
    ThreadReminder applyingDefaultReminderTime(const ThreadReminder& reminder,
                                               const Calendar& calendar) const;

    // Always a moment: the default snooze time on the reminder's day, or the start of that day without one.
    ThreadReminder applyingDefaultSnoozeTime(const ThreadReminder& reminder, const Calendar& calendar) const;

Q_SIGNALS:
    void backspaceClosesOverlayChanged();
    void prefillTicketNumbersChanged();
    void includeBetaUpdatesChanged();
    void soundFeedbackEnabledChanged();
    void soundFeedbackVolumeChanged();
    void agingChanged();
    void shortcutChanged();
    void reminderNotificationsChanged();
    void staleNotificationsChanged();
    void defaultReminderTimeChanged();
    void defaultSnoozeTimeChanged();

private:
    template <typename T> void assign(T& member, const T& value, void (AppPreferences::*changed)());
    void write(const QString& key, const std::optional<qint64>& value);
    void write(const QString& key, bool value);
    void write(const QString& key, double value);

    UserDefaults* const m_defaults;
    bool m_backspaceClosesOverlay = true;
    bool m_prefillTicketNumbers = true;
    bool m_includeBetaUpdates = false;
    bool m_soundFeedbackEnabled = true;
    double m_soundFeedbackVolume = 0.25;
    ThreadAging m_aging;
    OverlayShortcut m_shortcut;
    bool m_reminderNotifications = false;
    bool m_staleNotifications = false;
    std::optional<qint64> m_defaultReminderTime;
    std::optional<qint64> m_defaultSnoozeTime;
};

} // namespace vorla

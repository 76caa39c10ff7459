/*
 * Builds the Reminders page from two default-time sections and the notification section. Both
 * default-time sections come from one helper, which is told through member pointers which
 * preference to read, write and watch. An edit goes from the controls to the preference's setter,
 * and the preference's change signal makes the controls render again.
 */
#include "Features/Settings/Reminders/RemindersSettingsView.h"

#include "Features/Settings/AppPreferences.h"
#include "Features/Settings/Controls/SettingsFormSection.h"
#include "Features/Settings/Reminders/DefaultDateTimeControls.h"
#include "Features/Settings/Reminders/NotificationSettingsSection.h"

namespace vorla {
namespace {

// One default time of day: the preference it edits and the texts of its section.
struct DefaultTime {
    QString header;
    QString title;
    // The getter, setter and signal must belong to the same preference. With a mixed set, the
    // controls would show one value while editing another, or miss its changes.
    std::optional<qint64> (AppPreferences::*get)() const;
    void (AppPreferences::*set)(std::optional<qint64>);
    void (AppPreferences::*changed)();
    QString footer;
};

SettingsFormSection* defaultTimeSection(AppPreferences& preferences, const DefaultTime& time,
                                        QWidget* parent) {
    auto* section = new SettingsFormSection(time.header, parent);
    // The callbacks copy the member pointers out of `time`, because the callers pass a temporary
    // that is gone once this function returns. The preferences are held by reference and must
    // outlive the section. The controls become a child of the section, so they need no other
    // owner.
    auto* controls = new DefaultDateTimeControls(
        time.title,
        {.get = [&preferences, get = time.get] { return (preferences.*get)(); },
         .set = [&preferences,
                 set = time.set](std::optional<qint64> minutes) { (preferences.*set)(minutes); }},
        *section);
    // The controls are the receiver, so Qt drops this connection when they are destroyed along
    // with their section.
    QObject::connect(&preferences, time.changed, controls, &DefaultDateTimeControls::render);
    section->setFooterText(time.footer);
    return section;
}

} // namespace

RemindersSettingsView::RemindersSettingsView(AppPreferences& preferences, NotificationSettings* notifications,
                                             QWidget* parent)
    : SettingsPage(parent) {
    addSection(defaultTimeSection(
        preferences,
        {.header = QStringLiteral("Reminders"),
         .title = QStringLiteral("Default reminder time"),
         .get = &AppPreferences::defaultReminderTime,
         .set = &AppPreferences::setDefaultReminderTime,
         .changed = &AppPreferences::defaultReminderTimeChanged,
         .footer = QStringLiteral("Use this local time for new reminders when no time is specified. Existing "
                                  "reminders stay unchanged.")},
        this));
    addSection(defaultTimeSection(
        preferences,
        {.header = QStringLiteral("Snooze"),
         .title = QStringLiteral("Default snooze time"),
         .get = &AppPreferences::defaultSnoozeTime,
         .set = &AppPreferences::setDefaultSnoozeTime,
         .changed = &AppPreferences::defaultSnoozeTimeChanged,
         .footer =
             QStringLiteral("Use this local time when snoozing to a date without a time. When disabled, "
                            "snoozes end at midnight.")},
        this));
    // The notification settings may be null here; the section then writes its switches directly to
    // the preferences.
    addSection(new NotificationSettingsSection(preferences, notifications, this));
}

} // namespace vorla

#include "Features/Settings/Reminders/RemindersSettingsView.h"

#include "Features/Settings/AppPreferences.h"
#include "Features/Settings/Reminders/DefaultDateTimeControls.h"
#include "Features/Settings/Reminders/NotificationSettingsSection.h"
#include "Features/Settings/Root/SettingsFormSection.h"

namespace vorla {
namespace {

using Setter = void (AppPreferences::*)(std::optional<qint64>);
using Getter = std::optional<qint64> (AppPreferences::*)() const;

SettingsFormSection* defaultTimeSection(AppPreferences& preferences, const QString& header,
                                        const QString& title, Getter get, Setter set,
                                        void (AppPreferences::*changed)(), const QString& footer,
                                        QWidget* parent) {
    auto* section = new SettingsFormSection(header, parent);
    auto* controls = new DefaultDateTimeControls(
        title,
        {.get = [&preferences, get] { return (preferences.*get)(); },
         .set = [&preferences, set](std::optional<qint64> minutes) { (preferences.*set)(minutes); }},
        *section);
    QObject::connect(&preferences, changed, controls, &DefaultDateTimeControls::render);
    section->setFooterText(footer);
    return section;
}

} // namespace

RemindersSettingsView::RemindersSettingsView(AppPreferences& preferences, NotificationSettings* notifications,
                                             QWidget* parent)
    : SettingsPage(parent) {
    addSection(defaultTimeSection(
        preferences, QStringLiteral("Reminders"), QStringLiteral("Default reminder time"),
        &AppPreferences::defaultReminderTime, &AppPreferences::setDefaultReminderTime,
        &AppPreferences::defaultReminderTimeChanged,
        QStringLiteral("Use this local time for new reminders when no time is specified. Existing reminders "
                       "stay unchanged."),
        this));
    addSection(defaultTimeSection(
        preferences, QStringLiteral("Snooze"), QStringLiteral("Default snooze time"),
        &AppPreferences::defaultSnoozeTime, &AppPreferences::setDefaultSnoozeTime,
        &AppPreferences::defaultSnoozeTimeChanged,
        QStringLiteral("Use this local time when snoozing to a date without a time. When disabled, snoozes end "
                       "at midnight."),
        this));
    addSection(new NotificationSettingsSection(preferences, notifications, this));
}

} // namespace vorla

#pragma once

#include "Features/Settings/Controls/SettingsFormSection.h"

class QLabel;
class QPushButton;

namespace vorla {

class AppPreferences;
enum class NotificationSwitch;
class NotificationSettings;
class SettingsSwitch;

// The "Notifications" section: the reminder and stale-thread switches, a warning row while the desktop
// refuses notifications, and the last scheduling failure. Notifications are planned again when the section
// comes on screen and whenever its window becomes active, so a permission changed meanwhile shows.
class NotificationSettingsSection final : public SettingsFormSection {
    Q_OBJECT

public:
    // Without notification settings (before the scheduler exists) the switches write the preferences.
    NotificationSettingsSection(AppPreferences& preferences, NotificationSettings* controller,
                                QWidget* parent = nullptr);

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;

private:
    SettingsSwitch* addSwitch(const QString& title, NotificationSwitch which);
    void setEnabled(bool enabled, NotificationSwitch which);
    void render();

    AppPreferences& m_preferences;
    NotificationSettings* const m_controller;
    SettingsSwitch* m_reminders;
    bool m_awaitingFirstActivation = false;
    SettingsSwitch* m_staleThreads;
    QWidget* m_deniedRow;
    QPushButton* m_openNotifications;
    QLabel* m_help;
    QLabel* m_error;
};

} // namespace vorla

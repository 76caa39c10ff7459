#pragma once

#include "Features/Settings/Controls/SettingsPage.h"

namespace vorla {

class AppPreferences;
class NotificationSettings;

// The Reminders page: the default times of day for new reminders and for snoozes, and the notification
// switches with the desktop's permission.
class RemindersSettingsView final : public SettingsPage {
    Q_OBJECT

public:
    RemindersSettingsView(AppPreferences& preferences, NotificationSettings* notifications,
                          QWidget* parent = nullptr);
};

} // namespace vorla

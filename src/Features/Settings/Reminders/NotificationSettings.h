#pragma once

#include <QObject>
#include <QString>
#include <optional>

namespace vorla {

// Which of the two notification switches a change is for.
enum class NotificationSwitch { reminders, staleThreads };

// What the Reminders page reads and asks of the notification scheduling.
class NotificationSettings : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // True while the desktop refuses to show Vorla's notifications.
    virtual bool denied() const = 0;
    // The description of the last failed permission request or scheduling, none after a full success.
    virtual std::optional<QString> lastError() const = 0;

    // Writes the switch's preference and, when turning on, asks for permission to notify.
    virtual void setEnabled(bool enabled, NotificationSwitch which) = 0;
    // Asks for the notifications to be planned again, which also reads the permission again.
    virtual void refresh() = 0;

    // Whether the desktop has notification settings that openNotificationSettings() opens.
    virtual bool canOpenNotificationSettings() const = 0;
    virtual void openNotificationSettings() = 0;

Q_SIGNALS:
    void deniedChanged();
    void lastErrorChanged();
};

} // namespace vorla

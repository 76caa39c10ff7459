/*
 * Presents the notification controller through the interface a settings page expects, keeping no
 * state of its own, so each getter reads the controller's current value.
 */
#pragma once

#include "App/ThreadNotificationController.h"
#include "Features/Settings/Reminders/NotificationSettings.h"

namespace vorla {

// The Reminders page's view of the notification controller.
class ThreadNotificationSettings final : public NotificationSettings {
    Q_OBJECT

public:
    // The controller must outlive this object.
    explicit ThreadNotificationSettings(ThreadNotificationController& controller, QObject* parent = nullptr);

    bool denied() const override { return m_controller.denied(); }
    // Returns a copy of what the controller hands out by reference, so the result stays unchanged
    // when a later pass sets or clears the error.
    std::optional<QString> lastError() const override { return m_controller.lastError(); }
    void setEnabled(bool enabled, NotificationSwitch which) override;
    void refresh() override { m_controller.refresh(); }
    bool canOpenNotificationSettings() const override { return m_controller.canOpenNotificationSettings(); }
    void openNotificationSettings() override { m_controller.openNotificationSettings(); }

private:
    ThreadNotificationController& m_controller;
};

} // namespace vorla

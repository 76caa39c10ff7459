/*
 * Lets a settings page drive the notification controller: changes come back as forwarded signals,
 * and a switch goes down as the controller's own enum.
 */
#include "App/ThreadNotificationSettings.h"

namespace vorla {

ThreadNotificationSettings::ThreadNotificationSettings(ThreadNotificationController& controller,
                                                       QObject* parent)
    : NotificationSettings(parent)
    , m_controller(controller) {
    connect(&controller, &ThreadNotificationController::deniedChanged, this,
            &NotificationSettings::deniedChanged);
    connect(&controller, &ThreadNotificationController::lastErrorChanged, this,
            &NotificationSettings::lastErrorChanged);
}

void ThreadNotificationSettings::setEnabled(bool enabled, NotificationSwitch which) {
    // The two enums are separate types, so the value is mapped, not cast; whatever is not
    // reminders counts as staleThreads.
    m_controller.setEnabled(enabled, which == NotificationSwitch::reminders
                                         ? ThreadNotificationController::Switch::reminders
                                         : ThreadNotificationController::Switch::staleThreads);
}

} // namespace vorla

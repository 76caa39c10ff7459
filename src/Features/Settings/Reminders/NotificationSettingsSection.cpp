/*
 * Shows the two notification switches, the row for refused notifications and a footer with help
 * and the last error. Clicks go to the controller when there is one and otherwise straight to the
 * preferences; render() then reads everything back, so the controls show the stored state and not
 * the click. Change signals from both sources lead to the same render(). Showing the section or
 * reactivating its window asks the controller to refresh.
 */
#include "Features/Settings/Reminders/NotificationSettingsSection.h"

#include "DesignSystem/SettingsSwitch.h"
#include "DesignSystem/Spacing.h"
#include "DesignSystem/VorlaColor.h"
#include "Features/Settings/AppPreferences.h"
#include "Features/Settings/Controls/SettingsText.h"
#include "Features/Settings/Reminders/NotificationSettings.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

namespace vorla {

NotificationSettingsSection::NotificationSettingsSection(AppPreferences& preferences,
                                                         NotificationSettings* controller, QWidget* parent)
    : SettingsFormSection(QStringLiteral("Notifications"), parent)
    , m_preferences(preferences)
    , m_controller(controller) {
    m_reminders = addSwitch(QStringLiteral("Scheduled reminders"), NotificationSwitch::reminders);
    m_staleThreads = addSwitch(QStringLiteral("Stale thread reminders"), NotificationSwitch::staleThreads);

    auto* denied = new QWidget(this);
    auto* deniedLayout = new QHBoxLayout(denied);
    deniedLayout->setContentsMargins(0, 0, 0, 0);
    deniedLayout->setSpacing(spacing::points(Spacing::large));
    auto* deniedText = new QLabel(
        QStringLiteral("Notifications are unavailable: no notification service is running on this desktop."),
        denied);
    deniedText->setWordWrap(true);
    makeSecondary(*deniedText);
    // The stretch gives the text all the spare width, so it wraps while the button beside it keeps
    // its own size.
    deniedLayout->addWidget(deniedText, 1);
    m_openNotifications = new QPushButton(QStringLiteral("Open Notifications"), denied);
    deniedLayout->addWidget(m_openNotifications, 0, Qt::AlignVCenter);
    m_deniedRow = addRow(denied);

    // The help and the error share one footer widget, so the error can be hidden without touching
    // the help above it.
    auto* footer = new QWidget(this);
    auto* footerLayout = new QVBoxLayout(footer);
    footerLayout->setContentsMargins(0, 0, 0, 0);
    footerLayout->setSpacing(spacing::points(Spacing::xxSmall));
    m_help = makeCaptionLabel(QString(), footer);
    footerLayout->addWidget(m_help);
    m_error = makeCaptionLabel(QString(), footer);
    setTextColor(*m_error, VorlaColor::red(palette()));
    footerLayout->addWidget(m_error);
    setFooter(footer);

    connect(&m_preferences, &AppPreferences::reminderNotificationsChanged, this,
            &NotificationSettingsSection::render);
    connect(&m_preferences, &AppPreferences::staleNotificationsChanged, this,
            &NotificationSettingsSection::render);
    // The help text quotes the very-stale day count, so it has to be rendered again when the aging
    // settings change.
    connect(&m_preferences, &AppPreferences::agingChanged, this, &NotificationSettingsSection::render);
    // The controller may be null, and then its signals are not connected. The button needs no
    // handler in that case, because render() hides it.
    if (m_controller != nullptr) {
        connect(m_openNotifications, &QPushButton::clicked, m_controller,
                &NotificationSettings::openNotificationSettings);
        connect(m_controller, &NotificationSettings::deniedChanged, this,
                &NotificationSettingsSection::render);
        connect(m_controller, &NotificationSettings::lastErrorChanged, this,
                &NotificationSettingsSection::render);
    }
    render();
}

SettingsSwitch* NotificationSettingsSection::addSwitch(const QString& title, NotificationSwitch which) {
    auto* toggle = new SettingsSwitch(title, this);
    addRow(title, toggle);
    // A click has already flipped the switch by the time this runs. Rendering after the change
    // sets it back if the preference did not follow, even when no change signal arrives.
    connect(toggle, &QAbstractButton::clicked, this, [this, which](bool on) {
        setEnabled(on, which);
        render();
    });
    return toggle;
}

// With a controller, the preference is left for it to write, so it is not set here as well.
void NotificationSettingsSection::setEnabled(bool enabled, NotificationSwitch which) {
    if (m_controller != nullptr) {
        m_controller->setEnabled(enabled, which);
    } else if (which == NotificationSwitch::reminders) {
        m_preferences.setReminderNotifications(enabled);
    } else {
        m_preferences.setStaleNotifications(enabled);
    }
}

void NotificationSettingsSection::showEvent(QShowEvent* event) {
    SettingsFormSection::showEvent(event);
    // If the window is not active yet, an activation is still to come and must not repeat the
    // refresh made below. If the section is shown in a window that is already active, the flag is
    // false and the next activation counts as a return.
    m_awaitingFirstActivation = !isActiveWindow();
    if (m_controller != nullptr) {
        m_controller->refresh();
    }
}

bool NotificationSettingsSection::event(QEvent* event) {
    // The window coming back to the front: the permission may have changed meanwhile.
    if (event->type() == QEvent::WindowActivate && m_controller != nullptr) {
        // A window opening with this section read it on show already.
        if (!std::exchange(m_awaitingFirstActivation, false)) {
            // The exchange clears the flag as it reads it, so at most one activation is skipped
            // after each show.
            m_controller->refresh();
        }
    }
    return SettingsFormSection::event(event);
}

// Safe to call from any of the connected signals: setChecked() does not emit clicked, so rendering
// never writes a preference.
void NotificationSettingsSection::render() {
    m_reminders->setChecked(m_preferences.reminderNotifications());
    m_staleThreads->setChecked(m_preferences.staleNotifications());
    const bool denied = m_controller != nullptr && m_controller->denied();
    m_deniedRow->setVisible(denied);
    // The button sits inside the denied row, so it is seen only when notifications are refused and
    // the desktop also has settings to open.
    m_openNotifications->setVisible(m_controller != nullptr && m_controller->canOpenNotificationSettings());
    m_help->setText(QStringLiteral("Timed reminders notify at the chosen time. Date-only reminders notify at "
                                   "09:00 the following day. Stale threads notify at the first 09:00 after "
                                   "%1 days without an update.")
                        .arg(m_preferences.aging().veryStaleDays));
    const std::optional<QString> error = m_controller ? m_controller->lastError() : std::nullopt;
    m_error->setText(error.value_or(QString()));
    // Hiding the empty label keeps it from taking up a line and its spacing in the footer.
    m_error->setVisible(error.has_value());
}

} // namespace vorla

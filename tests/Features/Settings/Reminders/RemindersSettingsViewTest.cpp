/*
 * Runs the reminders page on real preferences and, where notifications matter, on a fake scheduler
 * that writes to those same preferences. A press on a notification switch goes to the scheduler,
 * which records it and changes the preference the switch shows; with a null scheduler the page
 * changes the preference itself. The default times involve no scheduler and are stored as minutes
 * since midnight, with a missing value for off. Permission and errors come the other way, from the
 * fake to the page by signal.
 */
#include "Features/Settings/Reminders/RemindersSettingsView.h"

#include "DesignSystem/VorlaColor.h"
#include "Features/Settings/AppPreferences.h"
#include "Features/Settings/InMemoryUserDefaults.h"
#include "Features/Settings/Reminders/NotificationSettings.h"
#include "Features/Settings/SettingsPageReader.h"

#include <QPushButton>
#include <QTimeEdit>

namespace vorla {
namespace {

using testing::control;
using testing::labelShowing;
using testing::press;
using testing::shows;
using testing::switchNamed;

const QString deniedText =
    QStringLiteral("Notifications are unavailable: no notification service is running on this desktop.");

// Notification scheduling as the page sees it: permission, failures and the switches' requests.
class FakeNotifications final : public NotificationSettings {
public:
    explicit FakeNotifications(AppPreferences& preferences)
        : m_preferences(preferences) {}

    bool denied() const override { return m_denied; }
    std::optional<QString> lastError() const override { return m_lastError; }
    // Grants each request at once, even while denied, so a test can see whether the page itself
    // holds back a press.
    void setEnabled(bool enabled, NotificationSwitch which) override {
        requests.push_back({enabled, which});
        if (which == NotificationSwitch::reminders) {
            m_preferences.setReminderNotifications(enabled);
        } else {
            m_preferences.setStaleNotifications(enabled);
        }
    }
    void refresh() override { ++refreshes; }
    bool canOpenNotificationSettings() const override { return hasDesktopSettings; }
    void openNotificationSettings() override { ++openings; }

    // The field is set before the signal, because a slot that calls denied() must already get the
    // new value.
    void setDenied(bool denied) {
        m_denied = denied;
        Q_EMIT deniedChanged();
    }
    // An empty optional clears the error, and is signalled like any other change.
    void setLastError(std::optional<QString> error) {
        m_lastError = std::move(error);
        Q_EMIT lastErrorChanged();
    }

    // Kept in call order, so a test can compare the whole history and not only the final state.
    std::vector<std::pair<bool, NotificationSwitch>> requests;
    // Changing this sends no signal, so a test sets it before building the page that should heed
    // it.
    bool hasDesktopSettings = true;
    int refreshes = 0;
    int openings = 0;

private:
    // Has to be the object the page was built with, because the outcome of a request is written
    // there and nowhere else. It is not owned and must outlive the fake.
    AppPreferences& m_preferences;
    bool m_denied = false;
    std::optional<QString> m_lastError;
};

// The fields are found by their position in the page's object tree: 0 is the reminder time, 1 the
// snooze time. Another QTimeEdit placed before them would shift both.
QTimeEdit* timeField(const QWidget& page, int index) {
    return page.findChildren<QTimeEdit*>().at(index);
}

// One row for each default time, so a single test body covers both. The key is spelled out because
// it need not follow the title: the reminder time is stored as defaultDeadlineTime.
struct DefaultTime {
    QString title;
    QString key;
    std::optional<qint64> (AppPreferences::*read)() const;
    int field;
};

const DefaultTime defaultTimes[] = {
    {QStringLiteral("Default reminder time"), QStringLiteral("defaultDeadlineTime"),
     &AppPreferences::defaultReminderTime, 0},
    {QStringLiteral("Default snooze time"), QStringLiteral("defaultSnoozeTime"),
     &AppPreferences::defaultSnoozeTime, 1},
};

TEST(RemindersSettingsViewTest, ADefaultTimeTurnsOnAtNineAndStoresTheMinuteOfTheDayPicked) {
    for (const DefaultTime& d : defaultTimes) {
        SCOPED_TRACE(d.title.toStdString());
        // A new store for each row, so that nothing written for the first time is found by the
        // second.
        InMemoryUserDefaults defaults;
        AppPreferences preferences(&defaults);
        RemindersSettingsView page(preferences, nullptr);
        SettingsSwitch& toggle = switchNamed(page, d.title);
        QTimeEdit* time = timeField(page, d.field);
        EXPECT_FALSE(toggle.isChecked());
        // The page itself is never shown here, so isVisible() would be false throughout.
        // isVisibleTo() tells whether the field would show along with the page.
        EXPECT_FALSE(time->isVisibleTo(&page));

        press(toggle);
        // Nine o'clock is minute 9 * 60 = 540 of the day.
        EXPECT_EQ((preferences.*d.read)(), 540);
        EXPECT_EQ(defaults.object(d.key), UserDefaults::Value(qint64{540}));
        EXPECT_TRUE(time->isVisibleTo(&page));
        EXPECT_EQ(time->time(), QTime(9, 0));

        time->setTime(QTime(17, 45));
        // 17 * 60 + 45 = 1065.
        EXPECT_EQ((preferences.*d.read)(), 1065);

        press(toggle);
        EXPECT_EQ((preferences.*d.read)(), std::nullopt);
        // Off is stored as a missing key and not as a special number, which leaves 0 free to mean
        // midnight.
        EXPECT_EQ(defaults.object(d.key), std::nullopt);
        EXPECT_FALSE(time->isVisibleTo(&page));

        // Back on, the time starts again at 09:00, not at the last one picked.
        press(toggle);
        EXPECT_EQ((preferences.*d.read)(), 540);
        EXPECT_EQ(time->time(), QTime(9, 0));
    }
}

TEST(RemindersSettingsViewTest, MidnightIsATimeAndTheTwoDefaultsAreIndependent) {
    InMemoryUserDefaults defaults;
    // Stored before the preferences are built, as if left by an earlier run. A check for a nonzero
    // value would wrongly take this midnight for off.
    defaults.set(QStringLiteral("defaultDeadlineTime"), qint64{0});
    AppPreferences preferences(&defaults);
    RemindersSettingsView page(preferences, nullptr);
    EXPECT_TRUE(switchNamed(page, QStringLiteral("Default reminder time")).isChecked());
    EXPECT_EQ(timeField(page, 0)->time(), QTime(0, 0));
    EXPECT_FALSE(switchNamed(page, QStringLiteral("Default snooze time")).isChecked());

    // Cleared in code and not by a press, so the switch has to follow the preference; the last
    // check of the test looks at that.
    preferences.setDefaultReminderTime(std::nullopt);
    press(switchNamed(page, QStringLiteral("Default snooze time")));
    timeField(page, 1)->setTime(QTime(23, 59));
    // 23 * 60 + 59 = 1439, the last minute of a day.
    EXPECT_EQ(preferences.defaultSnoozeTime(), 1439);
    EXPECT_EQ(preferences.defaultReminderTime(), std::nullopt);
    EXPECT_FALSE(switchNamed(page, QStringLiteral("Default reminder time")).isChecked());
}

TEST(RemindersSettingsViewTest, NotificationSwitchesGoThroughTheSchedulerOrStraightToThePreferences) {
    AppPreferences preferences;
    FakeNotifications notifications(preferences);
    RemindersSettingsView page(preferences, &notifications);
    press(switchNamed(page, QStringLiteral("Scheduled reminders")));
    press(switchNamed(page, QStringLiteral("Stale thread reminders")));
    press(switchNamed(page, QStringLiteral("Scheduled reminders")));
    // Pairs of the new state and the switch meant. The third press turns the first switch off
    // again, so its entry is false.
    const std::vector<std::pair<bool, NotificationSwitch>> expected{
        {true, NotificationSwitch::reminders},
        {true, NotificationSwitch::staleThreads},
        {false, NotificationSwitch::reminders},
    };
    EXPECT_EQ(notifications.requests, expected);
    EXPECT_FALSE(switchNamed(page, QStringLiteral("Scheduled reminders")).isChecked());
    EXPECT_TRUE(switchNamed(page, QStringLiteral("Stale thread reminders")).isChecked());

    // Without a scheduler (isolated runs) the switches still change the preferences.
    AppPreferences isolated;
    RemindersSettingsView alone(isolated, nullptr);
    press(switchNamed(alone, QStringLiteral("Stale thread reminders")));
    EXPECT_TRUE(isolated.staleNotifications());
    EXPECT_FALSE(isolated.reminderNotifications());
    // With no scheduler there is nobody to report a denial, so the warning row must stay away.
    EXPECT_FALSE(shows(alone, deniedText));
}

TEST(RemindersSettingsViewTest, TheHelpTextFollowsTheVeryStaleThreshold) {
    AppPreferences preferences;
    RemindersSettingsView page(preferences, nullptr);
    const QString help = QStringLiteral(
        "Timed reminders notify at the chosen time. Date-only reminders notify at 09:00 the following day. "
        "Stale threads notify at the first 09:00 after %1 days without an update.");
    // Without stored preferences the threshold in force is 7 days.
    EXPECT_TRUE(shows(page, help.arg(7)));
    // Of the two thresholds the text takes the second: it changes to 12, not to 3, on a page that
    // is already built.
    preferences.setAging({3, 12});
    EXPECT_TRUE(shows(page, help.arg(12)));
}

TEST(RemindersSettingsViewTest, DeniedNotificationsShowAWarningRowAndFailuresShowInRed) {
    AppPreferences preferences;
    FakeNotifications notifications(preferences);
    RemindersSettingsView page(preferences, &notifications);
    EXPECT_FALSE(shows(page, deniedText));

    // The page was built while notifications were allowed, so the row can only appear through the
    // signal.
    notifications.setDenied(true);
    EXPECT_TRUE(shows(page, deniedText));
    EXPECT_TRUE(shows(page, QStringLiteral("[Open Notifications]")));
    page.findChild<QPushButton*>()->click();
    EXPECT_EQ(notifications.openings, 1);
    // The switches stay usable while denied.
    press(switchNamed(page, QStringLiteral("Scheduled reminders")));
    EXPECT_TRUE(preferences.reminderNotifications());

    notifications.setLastError(QStringLiteral("The notification service did not answer."));
    const QLabel* error = labelShowing(page, QStringLiteral("The notification service did not answer."));
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->isVisibleTo(&page));
    EXPECT_EQ(error->palette().color(QPalette::WindowText), VorlaColor::red(page.palette()));
    notifications.setLastError(std::nullopt);
    // The label is used again after the error is gone, so the page has to keep it and hide it, not
    // delete it.
    EXPECT_FALSE(error->isVisibleTo(&page));

    // A desktop without notification settings of its own gets no button.
    notifications.hasDesktopSettings = false;
    // The fake is still denied from above, so this page has to show the row from the start,
    // without a signal.
    RemindersSettingsView plain(preferences, &notifications);
    EXPECT_TRUE(shows(plain, deniedText));
    EXPECT_FALSE(shows(plain, QStringLiteral("[Open Notifications]")));
}

TEST(RemindersSettingsViewTest, OpeningThePageAndReturningToTheWindowEachPlanAgain) {
    AppPreferences preferences;
    FakeNotifications notifications(preferences);
    QWidget window;
    // Owned by the window, which is declared after the fake and the preferences and so takes the
    // page down before them.
    new RemindersSettingsView(preferences, &notifications, &window);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const int opened = notifications.refreshes;
    // Showing and activating the window together must plan once, not twice.
    EXPECT_EQ(opened, 1);

    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    // Losing the activation plans nothing; only the return does.
    EXPECT_EQ(notifications.refreshes, opened);
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(notifications.refreshes, opened + 1);
}

} // namespace
} // namespace vorla

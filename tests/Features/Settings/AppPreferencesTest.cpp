/*
 * Checks how AppPreferences reads, corrects, keeps and writes settings. Reading is where bad data
 * is dealt with: a value of the wrong type or out of range is clamped, read leniently or replaced
 * by the default, depending on the setting. Assignments go the other way, unclamped, into memory
 * and in most cases into the store, with a signal only if the value in memory changed. The last
 * two tests apply the default times to reminders in the Berlin calendar. Tests that inspect the
 * store keep an InMemoryUserDefaults, which has to outlive the preferences that point to it.
 */
#include "Features/Settings/AppPreferences.h"

#include "Features/Settings/InMemoryUserDefaults.h"
#include "support/TestCalendar.h"

#include <QSignalSpy>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace vorla::testing {
namespace {

using Value = UserDefaults::Value;

// The full set of defaults in one place, shared by the case without a store and the case with an
// empty one, so the two can't drift apart. A changed default has to be changed here too.
void expectDefaults(const AppPreferences& preferences) {
    EXPECT_TRUE(preferences.backspaceClosesOverlay());
    EXPECT_TRUE(preferences.prefillTicketNumbers());
    EXPECT_FALSE(preferences.includeBetaUpdates());
    EXPECT_TRUE(preferences.soundFeedbackEnabled());
    EXPECT_EQ(preferences.soundFeedbackVolume(), 0.25);
    EXPECT_EQ(preferences.aging(), (ThreadAging{3, 7}));
    EXPECT_EQ(preferences.shortcut(), (OverlayShortcut{49, KeyModifier::option, QStringLiteral("Space")}));
    EXPECT_FALSE(preferences.reminderNotifications());
    EXPECT_FALSE(preferences.staleNotifications());
    EXPECT_EQ(preferences.defaultReminderTime(), std::nullopt);
    EXPECT_EQ(preferences.defaultSnoozeTime(), std::nullopt);
}

// Preferences read from user defaults holding just the given values.
class StoredPreferences {
public:
    // Keys that aren't listed stay absent, so the other preferences fall back to their defaults.
    explicit StoredPreferences(std::initializer_list<std::pair<const char*, Value>> values) {
        for (const auto& [key, value] : values) {
            m_defaults.set(QString::fromLatin1(key), value);
        }
    }
    // Builds new preferences on each call, so they reflect the store at that moment. The result
    // points into this object and must not outlive it.
    AppPreferences read() { return AppPreferences(&m_defaults); }

private:
    InMemoryUserDefaults m_defaults;
};

TEST(AppPreferencesTest, WithoutOrWithEmptyDefaultsEveryPreferenceHasItsDefault) {
    // No store is given, yet an assignment must still be kept in memory.
    AppPreferences isolated;
    expectDefaults(isolated);
    isolated.setDefaultSnoozeTime(600);
    EXPECT_EQ(isolated.defaultSnoozeTime(), 600);

    InMemoryUserDefaults empty;
    expectDefaults(AppPreferences(&empty));
}

TEST(AppPreferencesTest, ReadsStoredValues) {
    // The keys don't all match the accessors: "deadlineNotifications" and "defaultDeadlineTime"
    // feed reminderNotifications() and defaultReminderTime(). Renaming a key would silently lose
    // what users have stored under it.
    StoredPreferences stored{
        {"backspaceClosesOverlay", false},
        {"prefillTicketNumbers", false},
        {"includeBetaUpdates", true},
        {"soundFeedbackEnabled", false},
        {"soundFeedbackVolume", 0.5},
        {"agingStaleDays", qint64(4)},
        {"agingVeryStaleDays", qint64(9)},
        {"overlayShortcut",
         OverlayShortcut{40, KeyModifier::command | KeyModifier::shift, QStringLiteral("K")}.jsonData()},
        {"deadlineNotifications", true},
        {"staleNotifications", true},
        {"defaultDeadlineTime", qint64(540)},
        {"defaultSnoozeTime", qint64(0)}};
    const AppPreferences preferences = stored.read();
    EXPECT_FALSE(preferences.backspaceClosesOverlay());
    EXPECT_FALSE(preferences.prefillTicketNumbers());
    EXPECT_TRUE(preferences.includeBetaUpdates());
    EXPECT_FALSE(preferences.soundFeedbackEnabled());
    EXPECT_EQ(preferences.soundFeedbackVolume(), 0.5);
    EXPECT_EQ(preferences.aging(), (ThreadAging{4, 9}));
    EXPECT_EQ(preferences.shortcut(),
              (OverlayShortcut{40, KeyModifier::command | KeyModifier::shift, QStringLiteral("K")}));
    EXPECT_TRUE(preferences.reminderNotifications());
    EXPECT_TRUE(preferences.staleNotifications());
    EXPECT_EQ(preferences.defaultReminderTime(), 540);
    // Zero is a real time, midnight, and must not be mistaken for having no default.
    EXPECT_EQ(preferences.defaultSnoozeTime(), 0);
}

TEST(AppPreferencesTest, ClampsAgingThresholds) {
    // A missing value first takes its default, 3 or 7. Then stale is clamped to 1..364, and after
    // it very stale to stale + 1..365. So {10, missing} starts as 10 and 7, and 7 is raised to 11;
    // {missing, 2} starts as 3 and 2 and ends as 3 and 4. Stale is settled first, so in a conflict
    // it is very stale that gives way.
    const std::tuple<std::optional<qint64>, std::optional<qint64>, ThreadAging> cases[] = {
        {0, 0, {1, 2}},
        {400, 500, {364, 365}},
        {5, 3, {5, 6}},
        {364, 364, {364, 365}},
        {-5, std::nullopt, {1, 7}},
        {std::nullopt, 2, {3, 4}},
        {10, std::nullopt, {10, 11}},
    };
    for (const auto& [stale, veryStale, expected] : cases) {
        InMemoryUserDefaults defaults;
        // A missing value leaves its key unset, as storing zero instead would test clamping and
        // not the default.
        if (stale) {
            defaults.set(QStringLiteral("agingStaleDays"), *stale);
        }
        if (veryStale) {
            defaults.set(QStringLiteral("agingVeryStaleDays"), *veryStale);
        }
        EXPECT_EQ(AppPreferences(&defaults).aging(), expected)
            << stale.value_or(-1) << "/" << veryStale.value_or(-1);
    }

    // Numbers in text and fractional doubles aren't taken as days, so both fall back to their
    // defaults; they are neither parsed nor rounded.
    StoredPreferences wrongTypes{{"agingStaleDays", QStringLiteral("5")}, {"agingVeryStaleDays", 2.5}};
    EXPECT_EQ(wrongTypes.read().aging(), (ThreadAging{3, 7}));
    // A double without a fraction does count as a whole number.
    StoredPreferences wholeDoubles{{"agingStaleDays", 5.0}, {"agingVeryStaleDays", 20.0}};
    EXPECT_EQ(wholeDoubles.read().aging(), (ThreadAging{5, 20}));
}

TEST(AppPreferencesTest, ClampsVolumeAndMinutesOfTheDay) {
    // Numbers are clamped to 0..1, and an integer is as good as a double. NaN needs a case of its
    // own because it compares false with both limits and could slip through a plain clamp; it must
    // read as silence. Text and booleans aren't numbers here and give the default 0.25.
    const std::pair<Value, double> volumes[] = {
        {1.5, 1.0},
        {-0.2, 0.0},
        {std::numeric_limits<double>::quiet_NaN(), 0.0},
        {qint64(1), 1.0},
        {QStringLiteral("0.8"), 0.25},
        {true, 0.25},
    };
    for (const auto& [stored, expected] : volumes) {
        StoredPreferences preferences{{"soundFeedbackVolume", stored}};
        EXPECT_EQ(preferences.read().soundFeedbackVolume(), expected);
    }

    // A day has 1440 minutes, so 0..1439 is valid. Values outside it are dropped and not clamped:
    // 1440 gives no default time instead of 23:59. A boolean must not pass as minute 1, nor 600.5
    // be rounded.
    const std::pair<Value, std::optional<qint64>> minutes[] = {
        {qint64(0), 0},
        {qint64(1439), 1439},
        {qint64(1440), std::nullopt},
        {qint64(-1), std::nullopt},
        {600.0, 600},
        {600.5, std::nullopt},
        {QStringLiteral("600"), std::nullopt},
        {true, std::nullopt},
    };
    for (const auto& [stored, expected] : minutes) {
        // The same value goes under both keys, as the two times must follow the same rules.
        StoredPreferences preferences{{"defaultDeadlineTime", stored}, {"defaultSnoozeTime", stored}};
        const AppPreferences read = preferences.read();
        EXPECT_EQ(read.defaultReminderTime(), expected);
        EXPECT_EQ(read.defaultSnoozeTime(), expected);
    }
}

TEST(AppPreferencesTest, WrongTypedBooleansFallBackOrReadLeniently) {
    // These three default to true, and each stored value would mean false if it were converted.
    // Reading true therefore proves that the wrong type was rejected.
    StoredPreferences strict{{"backspaceClosesOverlay", QStringLiteral("false")},
                             {"prefillTicketNumbers", qint64(0)},
                             {"soundFeedbackEnabled", 0.0}};
    const AppPreferences strictRead = strict.read();
    EXPECT_TRUE(strictRead.backspaceClosesOverlay());
    EXPECT_TRUE(strictRead.prefillTicketNumbers());
    EXPECT_TRUE(strictRead.soundFeedbackEnabled());

    // These three default to false and do convert: "YES", "true" and "1" are accepted as text, and
    // a number counts as true unless it is zero. Bytes aren't converted, so QByteArray("1") stays
    // false although the same text as a string is true.
    const std::pair<Value, bool> lenient[] = {
        {QStringLiteral("YES"), true},
        {QStringLiteral("true"), true},
        {QStringLiteral("1"), true},
        {QStringLiteral("no"), false},
        {qint64(2), true},
        {0.0, false},
        {QByteArray("1"), false},
    };
    for (const auto& [stored, expected] : lenient) {
        StoredPreferences preferences{{"includeBetaUpdates", stored},
                                      {"deadlineNotifications", stored},
                                      {"staleNotifications", stored}};
        const AppPreferences read = preferences.read();
        EXPECT_EQ(read.includeBetaUpdates(), expected);
        EXPECT_EQ(read.reminderNotifications(), expected);
        EXPECT_EQ(read.staleNotifications(), expected);
    }
}

TEST(AppPreferencesTest, StoredShortcutMustDecodeAndBeValid) {
    // The first two are well-formed encodings of shortcuts that aren't allowed, so decoding alone
    // isn't enough. The third is JSON with fields missing, and the last isn't JSON.
    const QByteArray refused[] = {
        OverlayShortcut{12, KeyModifier::command, QStringLiteral("Q")}.jsonData(),
        OverlayShortcut{53, KeyModifier::option, QStringLiteral("Esc")}.jsonData(),
        QByteArray("{\"keyCode\": 40}"),
        QByteArray("garbage"),
    };
    for (const QByteArray& data : refused) {
        StoredPreferences preferences{{"overlayShortcut", data}};
        EXPECT_EQ(preferences.read().shortcut(), OverlayShortcut::defaultShortcut()) << data.toStdString();
    }
    // The content is right but stored as a string; only bytes are accepted, so the default
    // applies.
    StoredPreferences asText{
        {"overlayShortcut",
         QString::fromUtf8(OverlayShortcut{40, KeyModifier::command, QStringLiteral("K")}.jsonData())}};
    EXPECT_EQ(asText.read().shortcut(), OverlayShortcut::defaultShortcut());
}

TEST(AppPreferencesTest, AssignmentsWriteThroughAndSignalOnlyRealChanges) {
    InMemoryUserDefaults defaults;
    AppPreferences preferences(&defaults);
    QSignalSpy volumeChanged(&preferences, &AppPreferences::soundFeedbackVolumeChanged);
    QSignalSpy snoozeChanged(&preferences, &AppPreferences::defaultSnoozeTimeChanged);
    QSignalSpy agingChanged(&preferences, &AppPreferences::agingChanged);
    QSignalSpy shortcutChanged(&preferences, &AppPreferences::shortcutChanged);

    // Equal to the default already in memory, so there is no signal, but the value is still
    // written. From then on the store holds the choice explicitly.
    preferences.setSoundFeedbackVolume(0.25);
    EXPECT_EQ(volumeChanged.count(), 0);
    EXPECT_EQ(defaults.object(QStringLiteral("soundFeedbackVolume")), Value(0.25));
    // Stored as given, 3.0 and not 1.0; the clamp to 0..1 is applied when preferences are read
    // from the store.
    preferences.setSoundFeedbackVolume(3.0);
    EXPECT_EQ(volumeChanged.count(), 1);
    EXPECT_EQ(defaults.object(QStringLiteral("soundFeedbackVolume")), Value(3.0));

    preferences.setDefaultSnoozeTime(480);
    EXPECT_EQ(defaults.object(QStringLiteral("defaultSnoozeTime")), Value(qint64(480)));
    // Having no default time is stored as a missing key, not as a special number.
    preferences.setDefaultSnoozeTime(std::nullopt);
    EXPECT_EQ(defaults.object(QStringLiteral("defaultSnoozeTime")), std::nullopt);
    // Puts a value in the store that the preferences don't know of. In memory the time is already
    // std::nullopt, so the next assignment changes nothing there, yet it must still clear the key.
    // That is why the count below is 2: one for 480, one for the first std::nullopt.
    defaults.set(QStringLiteral("defaultSnoozeTime"), qint64(1));
    preferences.setDefaultSnoozeTime(std::nullopt);
    EXPECT_EQ(defaults.object(QStringLiteral("defaultSnoozeTime")), std::nullopt);
    EXPECT_EQ(snoozeChanged.count(), 2);

    // Both numbers reach the store unchanged with one signal. Preferences built afresh from that
    // store then read 400 as 365.
    preferences.setAging({5, 400});
    EXPECT_EQ(defaults.object(QStringLiteral("agingStaleDays")), Value(qint64(5)));
    EXPECT_EQ(defaults.object(QStringLiteral("agingVeryStaleDays")), Value(qint64(400)));
    EXPECT_EQ(agingChanged.count(), 1);
    EXPECT_EQ(AppPreferences(&defaults).aging(), (ThreadAging{5, 365}));

    preferences.setReminderNotifications(true);
    preferences.setBackspaceClosesOverlay(false);
    EXPECT_EQ(defaults.object(QStringLiteral("deadlineNotifications")), Value(true));
    EXPECT_EQ(defaults.object(QStringLiteral("backspaceClosesOverlay")), Value(false));

    preferences.setShortcut(OverlayShortcut::defaultShortcut());
    EXPECT_EQ(shortcutChanged.count(), 0);
    preferences.setShortcut({40, KeyModifier::command, QStringLiteral("K")});
    EXPECT_EQ(shortcutChanged.count(), 1);
    // The shortcut is the exception to writing through: its setter signals the change but leaves
    // the store without an entry, so saving it can't be left to the setter.
    EXPECT_EQ(defaults.object(AppPreferences::overlayShortcutKey()), std::nullopt);
}

TEST(AppPreferencesTest, AppliesDefaultReminderTime) {
    const Calendar calendar = berlinCalendar();
    AppPreferences preferences;
    const ThreadReminder march2 = ThreadReminder::day(2026, 3, 2);
    // Without a default time a day reminder stays a day.
    EXPECT_EQ(preferences.applyingDefaultReminderTime(march2, calendar), march2);

    // 540 minutes are 9 hours, so the day becomes 09:00 Berlin time.
    preferences.setDefaultReminderTime(540);
    EXPECT_EQ(preferences.applyingDefaultReminderTime(march2, calendar),
              ThreadReminder::time(berlin(2026, 3, 2, 9)));
    // A reminder that already has a time keeps it; the default fills in only for a bare day.
    const ThreadReminder moment = ThreadReminder::time(berlin(2026, 3, 2, 17, 30));
    EXPECT_EQ(preferences.applyingDefaultReminderTime(moment, calendar), moment);

    // 29 March 2026: Berlin's clocks jump from 02:00 to 03:00.
    preferences.setDefaultReminderTime(150);
    EXPECT_EQ(preferences.applyingDefaultReminderTime(ThreadReminder::day(2026, 3, 29), calendar),
              ThreadReminder::time(berlin(2026, 3, 29, 3)));

    // Assignments are not clamped; a time outside the day must not roll into the next one.
    preferences.setDefaultReminderTime(1440);
    EXPECT_EQ(preferences.applyingDefaultReminderTime(march2, calendar), march2);
}

TEST(AppPreferencesTest, AppliesDefaultSnoozeTimeAlwaysAsAMoment) {
    const Calendar calendar = berlinCalendar();
    AppPreferences preferences;
    const ThreadReminder march2 = ThreadReminder::day(2026, 3, 2);
    // Unlike a reminder, a snooze never stays a bare day: with no default set it becomes the start
    // of that day.
    EXPECT_EQ(preferences.applyingDefaultSnoozeTime(march2, calendar),
              ThreadReminder::time(berlin(2026, 3, 2)));
    const ThreadReminder moment = ThreadReminder::time(berlin(2026, 3, 2, 17, 30));
    EXPECT_EQ(preferences.applyingDefaultSnoozeTime(moment, calendar), moment);

    // The last valid minute, 23 * 60 + 59, must still fall on the same day.
    preferences.setDefaultSnoozeTime(1439);
    EXPECT_EQ(preferences.applyingDefaultSnoozeTime(march2, calendar),
              ThreadReminder::time(berlin(2026, 3, 2, 23, 59)));
}

} // namespace
} // namespace vorla::testing

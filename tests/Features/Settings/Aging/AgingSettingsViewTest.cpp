/*
 * Drives the aging page through its two steppers and checks the shown text, the enabled buttons,
 * the stored values and the accessible descriptions. The page, the steppers and AppPreferences
 * share one pair of thresholds: a step writes the pair to the preferences, whose change then
 * updates the text and limits of both rows. The rule throughout is 1 <= stale < very stale <= 365,
 * so moving one threshold can free or block a button of the other.
 */
#include "Features/Settings/Aging/AgingSettingsView.h"

#include "Features/Settings/AppPreferences.h"
#include "Features/Settings/Controls/SettingsStepper.h"
#include "Features/Settings/InMemoryUserDefaults.h"
#include "Features/Settings/SettingsPageReader.h"

#include <QSignalSpy>
#include <QToolButton>

namespace vorla {
namespace {

using testing::control;
using testing::shows;

// The raw pair as it lies in user defaults; unlike the pair the page shows, it may break the rule
// between the thresholds.
struct Stored {
    qint64 stale;
    qint64 veryStale;
};

// One stored pair with what the page must make of it. The name goes into the failure trace, since
// the checks alone wouldn't tell which pair failed.
struct Case {
    const char* name;
    Stored stored;
    const char* staleText;
    const char* veryStaleText;
    // Whether each stepper's − and + are available.
    bool staleDown, staleUp, veryStaleDown, veryStaleUp;
};

TEST(AgingSettingsViewTest, RowsShowTheDaysAndEachStepperStopsShortOfTheOtherThreshold) {
    // Stale may go down to 1 and up to one below very stale; very stale may go down to one above
    // stale and up to 365. With 6 and 7 neither can move toward the other, so stale's + and very
    // stale's − are both off. Stored zeros become 1 and 2, which leaves just very stale's +
    // available.
    const Case cases[] = {
        {"defaults", {3, 7}, "After 3 days", "After 7 days", true, true, true, true},
        {"stale at one day", {1, 7}, "After 1 day", "After 7 days", false, true, true, true},
        {"very stale at the last day", {3, 365}, "After 3 days", "After 365 days", true, true, true, false},
        {"adjacent thresholds", {6, 7}, "After 6 days", "After 7 days", true, false, false, true},
        // A stored pair outside the rule is read as the nearest pair that keeps it.
        {"stored zeros", {0, 0}, "After 1 day", "After 2 days", false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        InMemoryUserDefaults defaults;
        // Both values are stored before the preferences are built, so they are what the page
        // starts from.
        defaults.set(QStringLiteral("agingStaleDays"), c.stored.stale);
        defaults.set(QStringLiteral("agingVeryStaleDays"), c.stored.veryStale);
        AppPreferences preferences(&defaults);
        AgingSettingsView page(preferences);
        EXPECT_TRUE(shows(page, QString::fromUtf8(c.staleText)));
        EXPECT_TRUE(shows(page, QString::fromUtf8(c.veryStaleText)));
        const auto* stale = control<SettingsStepper>(page, QStringLiteral("Stale"));
        const auto* veryStale = control<SettingsStepper>(page, QStringLiteral("Very stale"));
        EXPECT_EQ(stale->decrement().isEnabled(), c.staleDown);
        EXPECT_EQ(stale->increment().isEnabled(), c.staleUp);
        EXPECT_EQ(veryStale->decrement().isEnabled(), c.veryStaleDown);
        EXPECT_EQ(veryStale->increment().isEnabled(), c.veryStaleUp);
    }
}

TEST(AgingSettingsViewTest, SteppingWritesBothThresholdsInOneChange) {
    InMemoryUserDefaults defaults;
    AppPreferences preferences(&defaults);
    // The thresholds are made adjacent before the page exists, so it opens with stale's + blocked.
    preferences.setAging({6, 7});
    AgingSettingsView page(preferences);
    auto* stale = control<SettingsStepper>(page, QStringLiteral("Stale"));
    auto* veryStale = control<SettingsStepper>(page, QStringLiteral("Very stale"));
    ASSERT_FALSE(stale->increment().isEnabled());

    // Attached after the setup above, so the count covers the click alone. One signal for the pair
    // means a listener never has to deal with a half-finished change.
    QSignalSpy changes(&preferences, &AppPreferences::agingChanged);
    veryStale->increment().click();
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(preferences.aging(), (ThreadAging{6, 8}));
    EXPECT_EQ(defaults.object(QStringLiteral("agingStaleDays")), UserDefaults::Value(qint64{6}));
    EXPECT_EQ(defaults.object(QStringLiteral("agingVeryStaleDays")), UserDefaults::Value(qint64{8}));
    EXPECT_TRUE(shows(page, QStringLiteral("After 8 days")));
    // Room again for the stale threshold to grow.
    EXPECT_TRUE(stale->increment().isEnabled());

    // The keyboard steps too, and never past the other threshold.
    QTest::keyClick(stale, Qt::Key_Up);
    // The first key press takes stale from 6 to 7; this one would reach 8, equal to very stale,
    // and must do nothing.
    QTest::keyClick(stale, Qt::Key_Up);
    EXPECT_EQ(preferences.aging(), (ThreadAging{7, 8}));
    QTest::keyClick(stale, Qt::Key_Down);
    EXPECT_EQ(preferences.aging(), (ThreadAging{6, 8}));
}

TEST(AgingSettingsViewTest, AScreenReaderHearsTheRowTitleAndTheDays) {
    AppPreferences preferences;
    AgingSettingsView page(preferences);
    const auto* stale = control<SettingsStepper>(page, QStringLiteral("Stale"));
    EXPECT_EQ(stale->accessibleDescription(), QStringLiteral("3 days"));

    // Changed behind the page's back, through the preferences. The stepper fetched earlier must
    // follow, which shows that the description is updated in place.
    preferences.setAging({4, 9});
    EXPECT_EQ(stale->accessibleDescription(), QStringLiteral("4 days"));
    EXPECT_EQ(control<SettingsStepper>(page, QStringLiteral("Very stale"))->accessibleDescription(),
              QStringLiteral("9 days"));
}

} // namespace
} // namespace vorla

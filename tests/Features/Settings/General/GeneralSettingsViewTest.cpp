/*
 * Builds the general settings page on in-memory preferences and a scripted login item, then reads
 * back what it shows. Most tests set the fake's answer fields, press a switch or refresh, and let
 * the fake's signals carry the outcome to the page. The expectations compare the widget with the
 * preferences or with the calls the fake recorded. The preferences and the fake are declared
 * before the page that uses them, so they are destroyed after it.
 */
#include "Features/Settings/General/GeneralSettingsView.h"

#include "DesignSystem/VorlaColor.h"
#include "Features/Settings/AppPreferences.h"
#include "Features/Settings/General/LaunchAtLoginSettings.h"
#include "Features/Settings/InMemoryUserDefaults.h"
#include "Features/Settings/SettingsPageReader.h"

#include <QPushButton>

namespace vorla {
namespace {

using testing::labelShowing;
using testing::press;
using testing::shows;
using testing::switchNamed;

const QString launchAtLogin = QStringLiteral("Launch Vorla at login");
const QString approvalText = QStringLiteral("Allow Vorla in Login Items to launch it automatically.");

// A login item whose service answers each change as told.
class FakeLoginItem final : public LaunchAtLoginSettings {
public:
    LoginItemStatus status() const override { return m_status; }
    std::optional<QString> lastError() const override { return m_lastError; }

    // An error leaves the status as it was; without one, enabling gives answerStatus and disabling
    // gives notRegistered. Both fields are set before either signal goes out, so a slot on the
    // first signal already reads the matching pair.
    void setEnabled(bool enabled) override {
        requests << enabled;
        m_lastError = answerError;
        m_status = answerError ? m_status : (enabled ? answerStatus : LoginItemStatus::notRegistered);
        Q_EMIT lastErrorChanged();
        Q_EMIT statusChanged();
    }
    // Takes over desktopStatus as if it had been changed outside the app. The last error is left
    // alone, so a failure outlives a refresh.
    void refresh() override {
        ++refreshes;
        if (m_status != desktopStatus) {
            m_status = desktopStatus;
            Q_EMIT statusChanged();
        }
    }
    bool canOpenLoginItems() const override { return hasDesktopSettings; }
    void openLoginItems() override { ++openings; }

    LoginItemStatus answerStatus = LoginItemStatus::enabled;
    std::optional<QString> answerError;
    // A refresh after a press overwrites the status with this value, so a test that wants the
    // answer to last sets both alike.
    LoginItemStatus desktopStatus = LoginItemStatus::notRegistered;
    bool hasDesktopSettings = true;
    QList<bool> requests;
    int refreshes = 0;
    int openings = 0;

private:
    LoginItemStatus m_status = LoginItemStatus::notRegistered;
    std::optional<QString> m_lastError;
};

TEST(GeneralSettingsViewTest, AFirstStartShowsTheDefaultsAndTheSwitchesWriteThePreferences) {
    InMemoryUserDefaults defaults;
    AppPreferences preferences(&defaults);
    FakeLoginItem loginItem;
    GeneralSettingsView page(preferences, &loginItem, std::nullopt);
    EXPECT_FALSE(switchNamed(page, launchAtLogin).isChecked());

    struct Switch {
        QString title;
        QString key;
        bool initially;
        // A member pointer to the getter lets one loop body check both preferences.
        bool (AppPreferences::*read)() const;
    };
    const Switch switches[] = {
        {QStringLiteral("Prefill ticket numbers"), QStringLiteral("prefillTicketNumbers"), true,
         &AppPreferences::prefillTicketNumbers},
        {QStringLiteral("Include beta updates"), QStringLiteral("includeBetaUpdates"), false,
         &AppPreferences::includeBetaUpdates},
    };
    for (const Switch& s : switches) {
        SCOPED_TRACE(s.title.toStdString());
        SettingsSwitch& toggle = switchNamed(page, s.title);
        EXPECT_TRUE(shows(page, s.title));
        EXPECT_EQ(toggle.isChecked(), s.initially);
        press(toggle);
        // One press has to arrive in three places: the getter, the raw value under its key, and
        // the switch. For the prefill row, true turns to false in all three.
        EXPECT_EQ((preferences.*s.read)(), !s.initially);
        EXPECT_EQ(defaults.object(s.key), UserDefaults::Value(!s.initially));
        EXPECT_EQ(toggle.isChecked(), !s.initially);
    }
    // A change made elsewhere shows at once.
    preferences.setIncludeBetaUpdates(false);
    // The loop left this preference on, so the call above is a real change that the page must
    // follow without a press.
    EXPECT_FALSE(switchNamed(page, QStringLiteral("Include beta updates")).isChecked());
}

TEST(GeneralSettingsViewTest, TheVersionShowsOnlyForABuildWithAReleaseVersion) {
    AppPreferences preferences;
    GeneralSettingsView released(preferences, nullptr, QStringLiteral("1.4.2"));
    EXPECT_TRUE(shows(released, QStringLiteral("Version")));
    EXPECT_TRUE(shows(released, QStringLiteral("1.4.2")));

    GeneralSettingsView unreleased(preferences, nullptr, std::nullopt);
    EXPECT_FALSE(shows(unreleased, QStringLiteral("Version")));
    // Shows that the page has its usual content, so the missing version is not merely an empty
    // page.
    EXPECT_TRUE(shows(unreleased, QStringLiteral("Include beta updates")));
}

TEST(GeneralSettingsViewTest, TheLoginSwitchShowsWhatTheServiceDidNotWhatWasClicked) {
    AppPreferences preferences;
    FakeLoginItem loginItem;
    loginItem.answerStatus = LoginItemStatus::requiresApproval;
    // Matches answerStatus so that a refresh would keep the pending state instead of resetting it.
    loginItem.desktopStatus = LoginItemStatus::requiresApproval;
    GeneralSettingsView page(preferences, &loginItem, std::nullopt);
    SettingsSwitch& toggle = switchNamed(page, launchAtLogin);
    EXPECT_FALSE(shows(page, approvalText));

    press(toggle);
    EXPECT_EQ(loginItem.requests, QList<bool>{true});
    // The request was made, but an item waiting for approval is not enabled yet, so the switch
    // reads off.
    EXPECT_FALSE(toggle.isChecked());
    EXPECT_TRUE(shows(page, approvalText));
    EXPECT_TRUE(shows(page, QStringLiteral("[Open Login Items]")));
    // Without a name findChild() returns the first match, so this relies on no other QPushButton
    // coming before the one in the approval row.
    page.findChild<QPushButton*>()->click();
    EXPECT_EQ(loginItem.openings, 1);

    // Approved in the desktop's settings: the next refresh turns the switch on and drops the row.
    loginItem.desktopStatus = LoginItemStatus::enabled;
    loginItem.refresh();
    EXPECT_TRUE(toggle.isChecked());
    EXPECT_FALSE(shows(page, approvalText));
}

TEST(GeneralSettingsViewTest, AFailureShowsBelowTheSectionInRedUntilTheNextSuccess) {
    AppPreferences preferences;
    FakeLoginItem loginItem;
    loginItem.answerError = QStringLiteral("Permission denied");
    GeneralSettingsView page(preferences, &loginItem, std::nullopt);
    SettingsSwitch& toggle = switchNamed(page, launchAtLogin);

    press(toggle);
    EXPECT_FALSE(toggle.isChecked());
    // The label is kept so that the later checks follow this same widget through its change of
    // colour and its hiding.
    const QLabel* error = labelShowing(page, QStringLiteral("Permission denied"));
    ASSERT_NE(error, nullptr);
    EXPECT_TRUE(error->isVisibleTo(&page));
    EXPECT_EQ(error->palette().color(QPalette::WindowText), VorlaColor::red(page.palette()));

    // While approval is pending the same line is told in the secondary colour.
    loginItem.desktopStatus = LoginItemStatus::requiresApproval;
    // refresh() changes the status but not the error, so the text stays and only the colour moves.
    loginItem.refresh();
    EXPECT_EQ(error->palette().color(QPalette::WindowText), VorlaColor::secondaryLabel(page.palette()));

    loginItem.answerError.reset();
    loginItem.answerStatus = LoginItemStatus::enabled;
    // The pending status shows as off, so this press asks to enable again; this time the fake
    // clears the error and reports enabled.
    press(toggle);
    EXPECT_TRUE(toggle.isChecked());
    EXPECT_FALSE(error->isVisibleTo(&page));
    EXPECT_FALSE(shows(page, QStringLiteral("Permission denied")));
}

TEST(GeneralSettingsViewTest, WithoutDesktopStartupSettingsTheApprovalRowHasNoButton) {
    AppPreferences preferences;
    FakeLoginItem loginItem;
    loginItem.hasDesktopSettings = false;
    loginItem.desktopStatus = LoginItemStatus::requiresApproval;
    GeneralSettingsView page(preferences, &loginItem, std::nullopt);
    // The fake still reports notRegistered at this point. The approval state arrives with the
    // refresh that showing the page sets off.
    page.show();
    EXPECT_TRUE(shows(page, approvalText));
    EXPECT_FALSE(shows(page, QStringLiteral("[Open Login Items]")));
}

TEST(GeneralSettingsViewTest, TheStatusIsReadAgainWhenTheSectionShowsAndWhenTheWindowComesBack) {
    AppPreferences preferences;
    FakeLoginItem loginItem;
    QWidget window;
    // The window owns the page and is declared after the fake, so the page goes before the login
    // item it points to.
    auto* page = new GeneralSettingsView(preferences, &loginItem, std::nullopt, &window);
    EXPECT_EQ(loginItem.refreshes, 0);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    const int onShow = loginItem.refreshes;
    // The window was both shown and activated, yet that must count as one refresh and not two.
    EXPECT_EQ(onShow, 1);

    // A second window takes the activation, so that coming back is a real change. The status set
    // meanwhile sends no signal, so only a new refresh can bring it to the switch.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    loginItem.desktopStatus = LoginItemStatus::enabled;
    window.activateWindow();
    // Activation arrives through the event loop; without the wait the count would be read too
    // early.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    EXPECT_EQ(loginItem.refreshes, onShow + 1);
    EXPECT_TRUE(switchNamed(*page, launchAtLogin).isChecked());
}

TEST(GeneralSettingsViewTest, WithoutALoginItemServiceTheSwitchSpringsBack) {
    AppPreferences preferences;
    GeneralSettingsView page(preferences, nullptr, std::nullopt);
    SettingsSwitch& toggle = switchNamed(page, launchAtLogin);
    // With a null service nothing can carry out the request, so the click must not leave the
    // switch on.
    press(toggle);
    EXPECT_FALSE(toggle.isChecked());
    EXPECT_FALSE(shows(page, approvalText));
}

} // namespace
} // namespace vorla

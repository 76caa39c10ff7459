/*
 * Takes shortcut changes through the controller to two places, the stored preferences and the
 * grabbed hot key, and checks that they agree after success, refusal, recording and stopping. The
 * fixture joins the controller to a real HotKeyController over a fake grabber, so a simulated key
 * press shows by its effect on the toggle count which combination is really held. Tests call
 * registerSavedShortcut first, as setting up the operations registers nothing by itself.
 */
#include "App/ShortcutController.h"

#include "App/HotKeyController.h"
#include "FakeHotKeyGrabber.h"
#include "Features/Settings/AppPreferences.h"
#include "Features/Settings/InMemoryUserDefaults.h"
#include "TestShortcuts.h"

#include <gtest/gtest.h>
#include <memory>

namespace vorla::testing {
namespace {

const QString invalidMessage = QStringLiteral("Choose a shortcut that includes Ctrl, Super, or Alt.");

// The controller wired as in a live run: to a hot key over grabs in memory.
struct ShortcutControllerTest : ::testing::Test {
    // Both operations share one hot key through the shared pointer, which keeps it alive as long
    // as the controller holds them. The registration error is reduced to its message, because the
    // controller's operation reports failure as plain text.
    ShortcutControllerTest() {
        auto hotKey = std::make_shared<HotKeyController>(grabber, [this](quint32) { ++toggles; });
        controller.setOperations(
            [hotKey](const OverlayShortcut& shortcut) -> std::expected<void, QString> {
                if (auto registered = hotKey->registerShortcut(shortcut); !registered) {
                    return std::unexpected(registered.error().message());
                }
                return {};
            },
            [hotKey] { hotKey->unregister(); });
    }

    // Reads the stored bytes directly rather than through the preferences, which answer with the
    // default shortcut when nothing is stored. An empty result therefore proves that nothing was
    // written.
    std::optional<QByteArray> stored() const { return defaults.data(AppPreferences::overlayShortcutKey()); }

    // Members are destroyed in reverse order, so the controller and its hot key go before the
    // preferences, the defaults and the grabber they refer to.
    FakeHotKeyGrabber grabber;
    int toggles = 0;
    InMemoryUserDefaults defaults;
    AppPreferences preferences{&defaults};
    ShortcutController controller{preferences};
};

TEST_F(ShortcutControllerTest, ANewFreeShortcutIsRegisteredStoredAndTheOnlyOneThatToggles) {
    controller.registerSavedShortcut();
    controller.setShortcut(controlOptionK);
    EXPECT_EQ(stored(), controlOptionK.jsonData());
    EXPECT_EQ(preferences.shortcut(), controlOptionK);
    EXPECT_EQ(controller.changeError(), std::nullopt);
    EXPECT_EQ(controller.registrationError(), std::nullopt);
    EXPECT_TRUE(controller.isRegistered());
    // The former combination is pressed first and must not count; the single toggle comes from the
    // second press.
    grabber.press(49, KeyModifier::option, 1);
    grabber.press(40, KeyModifier::control | KeyModifier::option, 2);
    EXPECT_EQ(toggles, 1);
}

TEST_F(ShortcutControllerTest, ARefusedChangeKeepsTheSavedShortcutStoredAndRegistered) {
    // Marks the combination as taken by another application, so that the grab itself fails
    // although the shortcut is valid.
    grabber.heldElsewhere.insert({40, (KeyModifier::control | KeyModifier::option).toInt()},
                                 HotKeyGrabber::alreadyInUse);
    controller.registerSavedShortcut();
    // The first two are refused by the rules for a valid shortcut, the last by the grabber.
    // KeyModifier::control is written as Super in these messages, so control and option with K
    // read "Alt+Super+K".
    const std::pair<OverlayShortcut, QString> refusals[] = {
        {{12, KeyModifier::command, QStringLiteral("Q")}, invalidMessage},
        {{40, {}, QStringLiteral("K")}, invalidMessage},
        {controlOptionK,
         QStringLiteral("Alt+Super+K is unavailable because another app is already using it.")},
    };
    // The refusals run one after another on the same controller, so each must leave the saved
    // shortcut registered for the next round to start from.
    for (const auto& [shortcut, message] : refusals) {
        controller.setShortcut(shortcut);
        EXPECT_EQ(controller.changeError(), message);
        EXPECT_EQ(stored(), std::nullopt);
        EXPECT_EQ(preferences.shortcut(), optionSpace);
        EXPECT_EQ(controller.registrationError(), std::nullopt);
        EXPECT_TRUE(controller.isRegistered());
    }
    grabber.press(49, KeyModifier::option, 1);
    EXPECT_EQ(toggles, 1);
}

TEST_F(ShortcutControllerTest, ASavedShortcutHeldElsewhereIsReportedUntilAChangeSucceeds) {
    grabber.heldElsewhere.insert({49, quint32(KeyModifier::option)}, HotKeyGrabber::alreadyInUse);
    controller.registerSavedShortcut();
    // A failure of the saved shortcut is kept apart from a refused change: it shows in
    // registrationError, and the later successful change clears it.
    EXPECT_EQ(controller.registrationError(),
              QStringLiteral("Alt+Space is unavailable because another app is already using it."));
    EXPECT_FALSE(controller.isRegistered());

    controller.setShortcut(controlOptionK);
    EXPECT_EQ(controller.registrationError(), std::nullopt);
    EXPECT_TRUE(controller.isRegistered());
}

TEST_F(ShortcutControllerTest, RecordingLetsGoOfTheHotKeyUntilItEnds) {
    controller.registerSavedShortcut();
    controller.recordingChanged(true);
    EXPECT_FALSE(controller.isRegistered());
    grabber.press(49, KeyModifier::option, 1);
    EXPECT_EQ(toggles, 0);
    // Ending the recording registers the saved shortcut again by itself, without another call to
    // registerSavedShortcut.
    controller.recordingChanged(false);
    EXPECT_TRUE(controller.isRegistered());
    grabber.press(49, KeyModifier::option, 2);
    EXPECT_EQ(toggles, 1);
}

TEST_F(ShortcutControllerTest, AfterStoppingNothingIsRegisteredAgainButChangesAreStillStored) {
    controller.registerSavedShortcut();
    controller.stop();
    EXPECT_TRUE(grabber.grabs.isEmpty());
    // Stopping is final for registration: neither of the two calls that would normally take the
    // grab brings it back.
    controller.registerSavedShortcut();
    controller.recordingChanged(false);
    EXPECT_TRUE(grabber.grabs.isEmpty());
    EXPECT_FALSE(controller.isRegistered());

    controller.setShortcut(controlOptionK);
    EXPECT_EQ(stored(), controlOptionK.jsonData());
    EXPECT_FALSE(controller.isRegistered());
}

TEST(ShortcutControllerIsolatedTest, WithoutOperationsAChangeStaysInMemory) {
    AppPreferences preferences;
    ShortcutController controller(preferences);
    controller.registerSavedShortcut();
    controller.setShortcut(controlOptionK);
    EXPECT_EQ(preferences.shortcut(), controlOptionK);
    // Having no operations counts as neither a failed change nor a failed registration;
    // isRegistered alone tells that no hot key is held.
    EXPECT_EQ(controller.changeError(), std::nullopt);
    EXPECT_EQ(controller.registrationError(), std::nullopt);
    EXPECT_FALSE(controller.isRegistered());
}

} // namespace
} // namespace vorla::testing

/*
 * Drives the shortcut controller against grabs kept in memory and checks which combination is live
 * after each success, refusal or removal. The fake's call log shows the order of installing,
 * grabbing and releasing, while the recorded press times show what the user would notice. In the
 * log, a grab reads as key code, slash, modifier mask.
 */
#include "App/HotKeyController.h"

#include "FakeHotKeyGrabber.h"
#include "TestShortcuts.h"

#include <QTest>
#include <gtest/gtest.h>

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

// The order of the members matters: the controller is built from the grabber and its action writes
// to the list, so both come first and are destroyed after it.
struct HotKeyControllerTest : ::testing::Test {
    FakeHotKeyGrabber grabber;
    QList<quint32> presses;
    HotKeyController controller{grabber, [this](quint32 time) { presses << time; }};
};

TEST_F(HotKeyControllerTest, APressOfTheRegisteredCombinationRunsTheActionOnce) {
    ASSERT_TRUE(controller.registerShortcut(optionSpace));
    grabber.press(49, KeyModifier::option, 77);
    // This combination was never grabbed, so the fake drops the press and only time 77 arrives.
    grabber.press(40, KeyModifier::control | KeyModifier::option, 78);
    EXPECT_EQ(presses, QList<quint32>{77});

    // The same combination under another label is already registered.
    ASSERT_TRUE(controller.registerShortcut({49, KeyModifier::option, QStringLiteral("Leertaste")}));
    // A single grab in the log shows that the second registration went by key code and modifiers,
    // not by label.
    EXPECT_EQ(grabber.calls, (QStringList{u"install"_s, u"grab 49/2048"_s}));
}

TEST_F(HotKeyControllerTest, ANewCombinationIsGrabbedBeforeTheOldOneIsLetGo) {
    ASSERT_TRUE(controller.registerShortcut(optionSpace));
    ASSERT_TRUE(controller.registerShortcut(controlOptionK));
    // The masks add up: option is 2048, and control with option is 4096 + 2048 = 6144.
    EXPECT_EQ(grabber.calls,
              (QStringList{u"install"_s, u"grab 49/2048"_s, u"grab 40/6144"_s, u"release 49/2048"_s}));
    grabber.press(49, KeyModifier::option, 1);
    grabber.press(40, KeyModifier::control | KeyModifier::option, 2);
    EXPECT_EQ(presses, QList<quint32>{2});
}

// This is what grabbing before releasing is for: when the new grab is refused, the old one has not
// been given up yet.
TEST_F(HotKeyControllerTest, ACombinationHeldElsewhereLeavesThePreviousOneWorking) {
    grabber.heldElsewhere.insert({40, (KeyModifier::control | KeyModifier::option).toInt()},
                                 HotKeyGrabber::alreadyInUse);
    ASSERT_TRUE(controller.registerShortcut(optionSpace));
    const auto refused = controller.registerShortcut(controlOptionK);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(),
              QStringLiteral("Alt+Super+K is unavailable because another app is already using it."));
    grabber.press(49, KeyModifier::option, 5);
    EXPECT_EQ(presses, QList<quint32>{5});
}

TEST_F(HotKeyControllerTest, AFailedFirstRegistrationLeavesNoHandlerAndALaterOneInstallsItAgain) {
    // Any code other than the one for a combination in use ends up as a number in the message.
    grabber.heldElsewhere.insert({49, quint32(KeyModifier::option)}, 11);
    const auto refused = controller.registerShortcut(optionSpace);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error().message(), QStringLiteral("Alt+Space could not be registered (error 11)."));
    EXPECT_FALSE(grabber.handler);

    ASSERT_TRUE(controller.registerShortcut(controlOptionK));
    EXPECT_TRUE(grabber.handler);
    grabber.press(40, KeyModifier::control | KeyModifier::option, 9);
    EXPECT_EQ(presses, QList<quint32>{9});
}

TEST_F(HotKeyControllerTest, WithoutAHandlerNothingIsGrabbed) {
    grabber.handlerFailure = HotKeyGrabber::noX11Connection;
    const auto refused = controller.registerShortcut(optionSpace);
    ASSERT_FALSE(refused);
    // Without X11 (Qt's Wayland platform) the message says what the user can do instead.
    EXPECT_EQ(refused.error().message(),
              QStringLiteral("Without an X11 display Vorla has no global shortcut of its own: bind “vorla "
                             "--toggle” to a key in your desktop's keyboard settings."));
    // A handler that failed to install is not removed either, so the log holds this one call.
    EXPECT_EQ(grabber.calls, QStringList{u"install"_s});
}

TEST_F(HotKeyControllerTest, AfterUnregisteringTheSameShortcutIsGrabbedAgain) {
    ASSERT_TRUE(controller.registerShortcut(optionSpace));
    controller.unregister();
    // The second call has nothing left to undo and must do no harm.
    controller.unregister();
    EXPECT_FALSE(grabber.handler);
    EXPECT_TRUE(grabber.grabs.isEmpty());
    // Works only if unregistering also forgets the shortcut; otherwise it would pass for already
    // registered and never be grabbed.
    ASSERT_TRUE(controller.registerShortcut(optionSpace));
    grabber.press(49, KeyModifier::option, 3);
    EXPECT_EQ(presses, QList<quint32>{3});
}

} // namespace
} // namespace vorla::testing

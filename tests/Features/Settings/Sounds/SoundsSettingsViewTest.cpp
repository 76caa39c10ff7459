/*
 * Tests the Sounds page together with the player behind it, over an output that only writes down
 * what it is asked to do. The page, the player and the tests share one set of preferences: a
 * control writes there, the player reads the volume there, and a change from elsewhere must move
 * the controls. log.take() returns the entries and empties the log, so a test calls it after its
 * preparations and then sees only what followed.
 */
#include "Features/Settings/Sounds/SoundsSettingsView.h"

#include "Features/Settings/AppPreferences.h"
#include "Features/Settings/InMemoryUserDefaults.h"
#include "Features/Settings/SettingsPageReader.h"
#include "Features/Sounds/RecordingSoundOutput.h"
#include "Features/Sounds/SoundFeedback.h"

#include <QPushButton>
#include <QSlider>

namespace vorla {
namespace {

using testing::control;
using testing::shows;
using testing::switchNamed;

const QString soundFeedback = QStringLiteral("Sound feedback");

// The page with the app's one player over an output that records what it is asked to do. The player
// reads and writes the volume through the same preferences as the page, as in a live run.
class SoundsSettingsViewTest : public ::testing::Test {
protected:
    SoundsSettingsViewTest() { page.show(); }

    QSlider& volume() const { return *control<QSlider>(page, QStringLiteral("Volume")); }
    QPushButton& preview() const {
        return *control<QPushButton>(page, QStringLiteral("Preview sound feedback"));
    }

    InMemoryUserDefaults defaults;
    AppPreferences preferences{&defaults};
    testing::OutputLog log;
    // The three functions go to the preferences at each call and keep no copy, so a value the page
    // has just stored is the one the player gets.
    SoundFeedback player{{.enabled = [this] { return preferences.soundFeedbackEnabled(); },
                          .volume = [this] { return preferences.soundFeedbackVolume(); },
                          .setVolume = [this](double value) { preferences.setSoundFeedbackVolume(value); }},
                         std::make_unique<testing::RecordingSoundOutput>(log)};
    // Last, because it is given a pointer to the player and has to be destroyed before it; the
    // player in turn needs the log and the preferences above.
    SoundsSettingsView page{preferences, &player};
};

TEST_F(SoundsSettingsViewTest, ShowsTheSectionAndPreviewPlaysTheSaveCueAtTheVolume) {
    for (const char* text :
         {"Sound", "Sound feedback", "Play subtle sounds when you save, resolve, and undo.", "Volume",
          "[Preview]", "Reminder sounds are controlled by your desktop's notification settings."}) {
        EXPECT_TRUE(shows(page, QString::fromUtf8(text))) << text;
    }
    SettingsSwitch& toggle = switchNamed(page, soundFeedback);
    EXPECT_TRUE(toggle.isChecked());
    EXPECT_EQ(toggle.accessibleDescription(),
              QStringLiteral("Play subtle sounds when you save, resolve, and undo."));
    EXPECT_EQ(volume().accessibleDescription(), QStringLiteral("25 percent"));

    preview().click();
    // The volume is set before the sound starts, so that no part of it is heard at another level.
    EXPECT_EQ(log.take(),
              (QStringList{QStringLiteral("load checkpoint"), QStringLiteral("volume checkpoint 0.25"),
                           QStringLiteral("play checkpoint")}));
}

TEST_F(SoundsSettingsViewTest, TheSliderStoresTheVolumeAndRetunesTheCueStillSounding) {
    player.play(SoundCue::overlayClosed);
    log.take();
    volume().setFocus();
    QTest::keyClick(&volume(), Qt::Key_End);
    EXPECT_EQ(preferences.soundFeedbackVolume(), 1.0);
    EXPECT_EQ(defaults.object(QStringLiteral("soundFeedbackVolume")), UserDefaults::Value(1.0));
    // The slider stands at 1.0 but the closing cue gets 0.45: it has a level of its own, while the
    // save cue in the test above gets the full 0.25. Retuning sends neither load nor play.
    EXPECT_EQ(log.take(), QStringList{QStringLiteral("volume close 0.45")});
    EXPECT_EQ(volume().accessibleDescription(), QStringLiteral("100 percent"));

    QTest::keyClick(&volume(), Qt::Key_PageDown);
    // One page step is a tenth: 1.0 becomes 0.9.
    EXPECT_DOUBLE_EQ(preferences.soundFeedbackVolume(), 0.9);
    EXPECT_EQ(volume().accessibleDescription(), QStringLiteral("90 percent"));
}

TEST_F(SoundsSettingsViewTest, TheVolumeReadsAsWholePercentsCutOffNotRounded) {
    // 0.999 tells cutting off from rounding, which would read 100. 0.29 is the awkward one: in
    // doubles, 0.29 * 100 gives 28.999999999999996, so a bare cut would read 28 where 29 is
    // expected.
    const std::pair<double, const char*> cases[] = {{0.0, "0 percent"},
                                                    {1.0, "100 percent"},
                                                    {0.25, "25 percent"},
                                                    {0.29, "29 percent"},
                                                    {0.999, "99 percent"}};
    for (const auto& [stored, read] : cases) {
        preferences.setSoundFeedbackVolume(stored);
        EXPECT_EQ(volume().accessibleDescription(), QString::fromUtf8(read)) << stored;
    }
    // Following the preference is not taken for a change by the user: nothing is retuned or written back.
    EXPECT_TRUE(log.take().isEmpty());
}

TEST_F(SoundsSettingsViewTest, TurningSoundOffSilencesTheCueAndDisablesTheVolumeRowOnly) {
    player.play(SoundCue::statusSaved);
    log.take();
    SettingsSwitch& toggle = switchNamed(page, soundFeedback);
    testing::press(toggle);
    EXPECT_FALSE(preferences.soundFeedbackEnabled());
    EXPECT_EQ(defaults.object(QStringLiteral("soundFeedbackEnabled")), UserDefaults::Value(false));
    EXPECT_EQ(log.take(), QStringList{QStringLiteral("stop checkpoint")});
    EXPECT_FALSE(volume().isEnabled());
    EXPECT_FALSE(preview().isEnabled());
    // Left enabled, or sound could not be turned on again from here.
    EXPECT_TRUE(toggle.isEnabled());

    // Turned on elsewhere, the row follows.
    preferences.setSoundFeedbackEnabled(true);
    EXPECT_TRUE(toggle.isChecked());
    EXPECT_TRUE(volume().isEnabled());
    EXPECT_TRUE(preview().isEnabled());
    // The cue stopped earlier does not start again.
    EXPECT_TRUE(log.take().isEmpty());
}

TEST(SoundsSettingsViewWithoutPlayerTest, TheSliderStillStoresTheVolumeAndPreviewIsSilent) {
    InMemoryUserDefaults defaults;
    AppPreferences preferences(&defaults);
    SoundsSettingsView page(preferences, nullptr);
    auto* slider = control<QSlider>(page, QStringLiteral("Volume"));
    slider->setValue(slider->maximum() / 2);
    EXPECT_EQ(preferences.soundFeedbackVolume(), 0.5);
    EXPECT_EQ(defaults.object(QStringLiteral("soundFeedbackVolume")), UserDefaults::Value(0.5));
    // With no player there is no log to look at; the click only has to pass without effect, and
    // the switch must still store its value afterwards.
    control<QPushButton>(page, QStringLiteral("Preview sound feedback"))->click();
    testing::press(testing::switchNamed(page, soundFeedback));
    EXPECT_FALSE(preferences.soundFeedbackEnabled());
}

} // namespace
} // namespace vorla

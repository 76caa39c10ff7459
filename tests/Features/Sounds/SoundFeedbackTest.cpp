/*
 * Plays cues through a SoundFeedback whose audio output only writes down what it is asked, so each
 * test compares exact lists of load, stop, volume and play requests. The settings and the clock
 * are callbacks into the fixture's fields, so changing enabled, volume or now affects a player
 * that already exists. take empties the log, and each comparison therefore covers only the
 * requests since the last one.
 */
#include "Features/Sounds/SoundFeedback.h"

#include "Features/Sounds/RecordingSoundOutput.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <limits>

namespace vorla {
namespace {

using namespace std::chrono_literals;

using testing::OutputLog;
using testing::RecordingSoundOutput;

QStringList requests(std::initializer_list<const char*> lines) {
    QStringList list;
    for (const char* line : lines) {
        list << QString::fromUtf8(line);
    }
    return list;
}

class SoundFeedbackTest : public ::testing::Test {
protected:
    // The callbacks hold the fixture's this pointer and the output holds a reference to log, so a
    // player must not outlive the fixture. Reading and setting the volume use the same field,
    // which lets tests see what the player stored.
    SoundFeedback makePlayer() {
        return SoundFeedback({.enabled = [this] { return enabled; },
                              .volume = [this] { return volume; },
                              .setVolume = [this](double value) { volume = value; }},
                             std::make_unique<RecordingSoundOutput>(log),
                             MonotonicClock{[this] { return now; }});
    }

    QStringList take() { return log.take(); }

    bool enabled = true;
    double volume = 0.5;
    // Time stands still unless a test moves it, so the gaps between cues are exact.
    MonotonicClock::Instant now = 10s;
    OutputLog log;
};

TEST_F(SoundFeedbackTest, PlaysEachCueAtTheVolumeTimesItsFactorAndLoadsItOnce) {
    auto player = makePlayer();
    player.play(SoundCue::overlayOpened);
    // The opening cue has a factor of 0.45: 0.5 × 0.45 = 0.225.
    EXPECT_EQ(take(), requests({"load open", "volume open 0.225", "play open"}));

    now += 1s;
    player.play(SoundCue::updateCopied);
    // The new sound is loaded before the old one is stopped. Its factor is 0.7, giving 0.35.
    EXPECT_EQ(take(), requests({"load copy", "stop open", "volume copy 0.35", "play copy"}));

    now += 1s;
    player.play(SoundCue::statusSaved);
    player.play(SoundCue::overlayOpened);
    // The last cue is already loaded, so no load line appears for it. It follows the other at the
    // same instant and still plays, because only a repeat of the same cue is dropped.
    EXPECT_EQ(take(), requests({"load checkpoint", "stop copy", "volume checkpoint 0.5", "play checkpoint",
                                "stop checkpoint", "volume open 0.225", "play open"}));
}

TEST_F(SoundFeedbackTest, DropsARepeatOfTheSameCueWithin100Milliseconds) {
    auto player = makePlayer();
    player.play(SoundCue::statusSaved);
    take();

    now += 50ms;
    player.play(SoundCue::statusSaved);
    EXPECT_TRUE(take().isEmpty());

    // The drop is measured from the last playback that sounded, not from the dropped one.
    now += 60ms;
    player.play(SoundCue::statusSaved);
    // This is 110 ms after the playback that sounded but only 60 ms after the dropped one, so
    // counting from the dropped one would give silence.
    EXPECT_EQ(take(), requests({"stop checkpoint", "volume checkpoint 0.5", "play checkpoint"}));

    now += 10ms;
    player.play(SoundCue::threadResolved);
    EXPECT_EQ(take(), requests({"load check", "stop checkpoint", "volume check 0.5", "play check"}));
}

TEST_F(SoundFeedbackTest, StopForgetsTheLastPlaybackSoARepeatPlaysAtOnce) {
    auto player = makePlayer();
    player.play(SoundCue::undo);
    take();

    player.stop();
    EXPECT_EQ(take(), requests({"stop undo"}));

    now += 10ms;
    player.play(SoundCue::undo);
    // No stop line appears because nothing counts as playing after stop, and no load line because
    // the sound stays loaded.
    EXPECT_EQ(take(), requests({"volume undo 0.5", "play undo"}));
}

TEST_F(SoundFeedbackTest, IsSilentWhenOffOrAtNoVolumeAndLoadsNothing) {
    struct Case {
        bool enabled;
        double volume;
    };
    // NaN needs its own case: every ordering comparison with it is false, so a test for "zero or
    // less" alone would let it through.
    const Case cases[] = {
        {false, 0.5}, {true, 0.0}, {true, -0.2}, {true, std::numeric_limits<double>::quiet_NaN()}};
    for (const auto& c : cases) {
        enabled = c.enabled;
        volume = c.volume;
        // Each case gets a new player, so the error cue has to be loaded again in each.
        auto player = makePlayer();
        player.play(SoundCue::error);
        EXPECT_TRUE(take().isEmpty()) << c.enabled << " " << c.volume;

        // Nothing was recorded either: once sound is back, the same cue plays at once.
        enabled = true;
        volume = 1;
        player.play(SoundCue::error);
        EXPECT_EQ(take(), requests({"load error", "volume error 1", "play error"}));
    }
}

TEST_F(SoundFeedbackTest, PreloadedCuesPlayWithoutLoadingAndNothingIsPreloadedWhileTheSoundIsOff) {
    enabled = false;
    auto player = makePlayer();
    player.preload();
    EXPECT_TRUE(take().isEmpty());
    EXPECT_FALSE(player.isLoaded(SoundCue::overlayOpened));

    enabled = true;
    log.missing = {SoundCue::placesImported};
    player.preload();
    QStringList everyCue;
    // The log line is written before the output reports a cue as missing, so the missing one is
    // listed too, in the order of allSoundCues.
    for (const SoundCue cue : allSoundCues) {
        everyCue << QStringLiteral("load ") + rawValue(cue);
    }
    EXPECT_EQ(take(), everyCue);
    EXPECT_TRUE(player.isLoaded(SoundCue::overlayOpened));
    EXPECT_FALSE(player.isLoaded(SoundCue::placesImported));

    player.play(SoundCue::overlayOpened);
    EXPECT_EQ(take(), requests({"volume open 0.225", "play open"}));
    // Only the cue that could not be loaded is tried again.
    player.preload();
    EXPECT_EQ(take(), requests({"load paste"}));
}

TEST_F(SoundFeedbackTest, AMissingCueStaysSilentAndIsLookedUpAgainWithoutDisturbingOthers) {
    log.missing = {SoundCue::placesImported};
    auto player = makePlayer();
    player.play(SoundCue::redo);
    take();

    now += 1s;
    player.play(SoundCue::placesImported);
    // There is no "stop redo" line: the load fails before the current sound is touched.
    EXPECT_EQ(take(), requests({"load paste"}));
    now += 1s;
    player.play(SoundCue::placesImported);
    EXPECT_EQ(take(), requests({"load paste"}));

    // The redo sound was never stopped, so it still counts as the last playback.
    player.setVolume(1);
    EXPECT_EQ(take(), requests({"volume redo 1"}));
}

TEST_F(SoundFeedbackTest, ASoundThatDoesNotStartLeavesTheRecordAsItWas) {
    log.failingToStart = {SoundCue::threadDeleted};
    auto player = makePlayer();
    player.play(SoundCue::overlayClosed);
    take();

    now += 10ms;
    player.play(SoundCue::threadDeleted);
    // The earlier sound has already been stopped when the start fails, yet it remains the one on
    // record, as the next steps show.
    EXPECT_EQ(take(), requests({"load delete", "stop close", "volume delete 0.5", "play delete"}));

    // overlayClosed is still the last playback: its repeat within 100 ms is dropped...
    now += 10ms;
    // Only 20 ms have passed since overlayClosed first played.
    player.play(SoundCue::overlayClosed);
    EXPECT_TRUE(take().isEmpty());
    // ...and the volume slider still retunes it.
    player.setVolume(1);
    EXPECT_EQ(take(), requests({"volume close 0.45"}));
}

TEST_F(SoundFeedbackTest, SetVolumeClampsStoresAndRetunesOnlyAPlayingSound) {
    auto player = makePlayer();
    player.setVolume(0.8);
    EXPECT_EQ(volume, 0.8);
    // Nothing has played yet, so the value is stored without a request to the output.
    EXPECT_TRUE(take().isEmpty());

    player.play(SoundCue::overlayClosed);
    take();
    // The given value is limited to 0 to 1 before the factor of 0.45 applies: 1.5 becomes 1 and
    // gives 0.45, while -0.2 and NaN become 0.
    const std::pair<double, const char*> cases[] = {
        {1.5, "volume close 0.45"},
        {-0.2, "volume close 0"},
        {std::numeric_limits<double>::quiet_NaN(), "volume close 0"},
        {0.5, "volume close 0.225"},
    };
    for (const auto& [given, request] : cases) {
        player.setVolume(given);
        EXPECT_EQ(take(), requests({request})) << given;
    }
    EXPECT_EQ(volume, 0.5);

    player.stop();
    take();
    player.setVolume(1);
    // After stop no sound is on record, so the new volume is only stored.
    EXPECT_TRUE(take().isEmpty());
    EXPECT_EQ(volume, 1);
}

TEST(SoundCueTest, RawValuesNameTheSoundsExactly) {
    EXPECT_EQ(soundCueFromRawValue(QStringLiteral("open")), SoundCue::overlayOpened);
    EXPECT_EQ(soundCueFromRawValue(QStringLiteral("Open")), std::nullopt);
    EXPECT_EQ(soundCueFromRawValue(QString()), std::nullopt);
    QStringList names;
    for (const SoundCue cue : allSoundCues) {
        EXPECT_EQ(soundCueFromRawValue(rawValue(cue)), cue);
        names << rawValue(cue);
    }
    // The comparison fixes the order of allSoundCues as well as the spelling. A new cue or a
    // changed order has to be entered here too.
    EXPECT_EQ(names, requests({"checkpoint", "check", "uncheck", "copy", "delete", "undo", "redo", "error",
                               "open", "close", "paste"}));
}

} // namespace
} // namespace vorla

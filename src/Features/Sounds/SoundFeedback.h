#pragma once

#include "Features/Sounds/SoundCue.h"
#include "Features/Sounds/SoundOutput.h"
#include "Foundation/MonotonicClock.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>

namespace vorla {

// The one sound player: plays at most one cue at a time, loads each cue ahead of time or on its first
// playback and keeps it, and drops a repeat of the same cue within 100 ms so a double save does not sound
// twice.
class SoundFeedback {
public:
    // Read at every playback, so a change in Settings applies to the next cue.
    struct Preferences {
        std::function<bool()> enabled;
        std::function<double()> volume;
        std::function<void(double)> setVolume;
    };

    // The clock counts suspended time, like the overlay's reuse window, so the two never disagree.
    SoundFeedback(Preferences preferences, std::unique_ptr<SoundOutput> output,
                  MonotonicClock clock = MonotonicClock::system());

    void play(SoundCue cue);
    // Loads every cue not loaded yet, so that no playback waits for its file or for the audio output to
    // open; nothing while the sound is off.
    void preload();
    bool isLoaded(SoundCue cue) const { return m_sounds.contains(cue); }
    // Stops the sound that is playing and forgets the last playback, so the next cue is never dropped.
    void stop();
    // Clamps to 0...1, stores the volume preference and retunes a sound that is still playing.
    void setVolume(double volume);

private:
    struct Playback {
        SoundCue cue;
        MonotonicClock::Instant time;
    };

    SoundOutput::Sound* sound(SoundCue cue);

    Preferences m_preferences;
    std::unique_ptr<SoundOutput> m_output;
    MonotonicClock m_clock;
    std::map<SoundCue, std::unique_ptr<SoundOutput::Sound>> m_sounds;
    SoundOutput::Sound* m_activeSound = nullptr;
    std::optional<Playback> m_lastPlayback;
};

} // namespace vorla

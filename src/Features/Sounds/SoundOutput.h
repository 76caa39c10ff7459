#pragma once

#include "Features/Sounds/SoundCue.h"

#include <memory>

namespace vorla {

// Where the sound player's cues become audible. The app plays through the desktop's audio output;
// tests give the player a recording fake.
class SoundOutput {
public:
    // One loaded cue, kept and replayed by the player.
    class Sound {
    public:
        virtual ~Sound() = default;
        virtual void stop() = 0;
        virtual void setVolume(float volume) = 0;
        // Starts from the beginning, also when the sound is still playing; false when it did not start.
        virtual bool playFromStart() = 0;
    };

    virtual ~SoundOutput() = default;

    // The cue's sound, or null when its file is missing or cannot be read as a sound.
    virtual std::unique_ptr<Sound> load(SoundCue cue) = 0;
};

} // namespace vorla

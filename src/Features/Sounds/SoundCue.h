#pragma once

#include <QString>
#include <array>
#include <optional>

namespace vorla {

// The events the app answers with a short sound. The raw value names the sound file ("zen-" + raw value).
enum class SoundCue {
    statusSaved,
    threadResolved,
    threadReopened,
    updateCopied,
    threadDeleted,
    undo,
    redo,
    error,
    overlayOpened,
    overlayClosed,
    placesImported,
};

inline constexpr std::array allSoundCues{
    SoundCue::statusSaved,   SoundCue::threadResolved, SoundCue::threadReopened, SoundCue::updateCopied,
    SoundCue::threadDeleted, SoundCue::undo,           SoundCue::redo,           SoundCue::error,
    SoundCue::overlayOpened, SoundCue::overlayClosed,  SoundCue::placesImported,
};

QString rawValue(SoundCue cue);

// The cue whose raw value equals `text` exactly (case matters), or none.
std::optional<SoundCue> soundCueFromRawValue(const QString& text);

// How loud the cue sounds relative to the volume preference: frequent cues are quieter.
float cueFactor(SoundCue cue);

} // namespace vorla

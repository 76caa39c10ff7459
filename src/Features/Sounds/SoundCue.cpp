/*
 * Maps sound cues to their raw names and back, and gives each a loudness factor. The way back
 * searches allSoundCues through rawValue, so the names are written down once.
 */
#include "Features/Sounds/SoundCue.h"

#include <algorithm>

namespace vorla {

QString rawValue(SoundCue cue) {
    // Without a default, a compiler can warn about an enumerator that has no name here.
    switch (cue) {
    case SoundCue::statusSaved:
        return QStringLiteral("checkpoint");
    case SoundCue::threadResolved:
        return QStringLiteral("check");
    case SoundCue::threadReopened:
        return QStringLiteral("uncheck");
    case SoundCue::updateCopied:
        return QStringLiteral("copy");
    case SoundCue::threadDeleted:
        return QStringLiteral("delete");
    case SoundCue::undo:
        return QStringLiteral("undo");
    case SoundCue::redo:
        return QStringLiteral("redo");
    case SoundCue::error:
        return QStringLiteral("error");
    case SoundCue::overlayOpened:
        return QStringLiteral("open");
    case SoundCue::overlayClosed:
        return QStringLiteral("close");
    case SoundCue::placesImported:
        return QStringLiteral("paste");
    }
    return {};
}

std::optional<SoundCue> soundCueFromRawValue(const QString& text) {
    // A cue left out of allSoundCues would never be found, even with a name in rawValue.
    const auto found =
        std::ranges::find_if(allSoundCues, [&](SoundCue cue) { return rawValue(cue) == text; });
    if (found == allSoundCues.end()) {
        return std::nullopt;
    }
    return *found;
}

// The result is multiplied by the volume: at 0.8, overlayOpened plays at 0.8 * 0.45 = 0.36.
float cueFactor(SoundCue cue) {
    switch (cue) {
    case SoundCue::updateCopied:
    case SoundCue::placesImported:
        return 0.7F;
    case SoundCue::overlayOpened:
    case SoundCue::overlayClosed:
        return 0.45F;
    default:
        return 1.0F;
    }
}

} // namespace vorla

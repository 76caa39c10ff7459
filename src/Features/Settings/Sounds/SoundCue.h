#pragma once

namespace vorla {

// The events the app answers with a short sound.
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

} // namespace vorla

#include "Features/Overlay/Session/OverlaySession.h"

namespace vorla {

bool OverlaySession::attempt(const std::function<std::expected<void, ThreadStoreError>()>& action) {
    const auto result = action();
    if (result) {
        setError(std::nullopt);
        return true;
    }
    setError(result.error().errorDescription());
    if (!result.error().isQuiet()) {
        onSound(SoundCue::error);
    }
    return false;
}

} // namespace vorla

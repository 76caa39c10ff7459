/*
 * Keeps the current error and notice, signals when either changes, and plays cues through the
 * callback given at construction. refuse() and attempt() build on the plain setters, so they
 * signal under the same rule.
 */
#include "Features/Overlay/Session/OverlayStatusLine.h"

#include "Features/Overlay/Session/ChangedValue.h"

#include <utility>

namespace vorla {

OverlayStatusLine::OverlayStatusLine(std::function<void(SoundCue)> onSound)
    : m_onSound(std::move(onSound)) {}

void OverlayStatusLine::setError(const std::optional<QString>& error) {
    if (assignChanged(m_error, error)) {
        Q_EMIT errorChanged();
    }
}

void OverlayStatusLine::setNotice(const std::optional<OverlayNotice>& notice) {
    if (assignChanged(m_notice, notice)) {
        Q_EMIT noticeChanged();
    }
}

void OverlayStatusLine::dismissNotice(const QUuid& noticeID) {
    if (m_notice && m_notice->id == noticeID) {
        setNotice(std::nullopt);
    }
}

void OverlayStatusLine::cue(SoundCue cue) const {
    m_onSound(cue);
}

void OverlayStatusLine::refuse(const QString& message) {
    setError(message);
    setNotice(std::nullopt);
    cue(SoundCue::error);
}

bool OverlayStatusLine::attempt(const std::function<std::expected<void, ThreadStoreError>()>& action) {
    const auto result = action();
    if (result) {
        // Runs after the action, so an error the action itself set is cleared too when it reports
        // success.
        setError(std::nullopt);
        return true;
    }
    setError(result.error().errorDescription());
    // A quiet error still shows its text; only the cue is left out.
    if (!result.error().isQuiet()) {
        cue(SoundCue::error);
    }
    return false;
}

} // namespace vorla

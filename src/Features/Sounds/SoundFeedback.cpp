/*
 * Plays one cue at a time through sounds loaded on demand and kept in m_sounds. play passes the
 * preference and repeat checks, fetches the sound, stops the active one and records the new
 * playback, which setVolume and stop then act on. m_activeSound only borrows from m_sounds.
 */
#include "Features/Sounds/SoundFeedback.h"

#include "Foundation/LogCategories.h"

#include <algorithm>
#include <cmath>

namespace vorla {

namespace {

constexpr auto repeatInterval = std::chrono::milliseconds(100);

} // namespace

SoundFeedback::SoundFeedback(Preferences preferences, std::unique_ptr<SoundOutput> output,
                             MonotonicClock clock)
    : m_preferences(std::move(preferences))
    , m_output(std::move(output))
    , m_clock(std::move(clock)) {}

void SoundFeedback::play(SoundCue cue) {
    if (!m_preferences.enabled()) {
        return;
    }
    const double volume = m_preferences.volume();
    // Written as "not greater" so that NaN is silence too.
    if (!(volume > 0)) {
        return;
    }
    const MonotonicClock::Instant now = m_clock.now();
    // Only the same cue within 100 ms is dropped; a different one cuts in at once. Failed attempts
    // aren't recorded, so they don't hold back a retry.
    if (m_lastPlayback && m_lastPlayback->cue == cue && now - m_lastPlayback->time < repeatInterval) {
        return;
    }
    // Fetched before the active sound is stopped, so a cue that can't be loaded doesn't cut that
    // sound off.
    SoundOutput::Sound* next = sound(cue);
    if (next == nullptr) {
        return;
    }
    if (m_activeSound != nullptr) {
        m_activeSound->stop();
    }
    next->setVolume(static_cast<float>(volume) * cueFactor(cue));
    if (!next->playFromStart()) {
        qCInfo(logs::sounds).noquote()
            << QStringLiteral("The sound cue %1 could not be played.").arg(rawValue(cue));
        return;
    }
    m_activeSound = next;
    m_lastPlayback = Playback{cue, now};
}

void SoundFeedback::preload() {
    if (!m_preferences.enabled()) {
        return;
    }
    for (const SoundCue cue : allSoundCues) {
        sound(cue);
    }
}

void SoundFeedback::stop() {
    if (m_activeSound != nullptr) {
        m_activeSound->stop();
    }
    m_activeSound = nullptr;
    // Forgetting the playback lets the same cue sound again without waiting out the interval.
    m_lastPlayback.reset();
}

void SoundFeedback::setVolume(double volume) {
    // NaN is handled apart because std::clamp would let it through.
    const double clamped = std::isnan(volume) ? 0.0 : std::clamp(volume, 0.0, 1.0);
    m_preferences.setVolume(clamped);
    if (m_lastPlayback && m_activeSound != nullptr) {
        m_activeSound->setVolume(static_cast<float>(clamped) * cueFactor(m_lastPlayback->cue));
    }
}

SoundOutput::Sound* SoundFeedback::sound(SoundCue cue) {
    if (const auto cached = m_sounds.find(cue); cached != m_sounds.end()) {
        return cached->second.get();
    }
    // A cue that fails to load is not remembered: the next playback tries again.
    auto loaded = m_output->load(cue);
    if (!loaded) {
        qCWarning(logs::sounds).noquote()
            << QStringLiteral("The sound cue %1 could not be loaded.").arg(rawValue(cue));
        return nullptr;
    }
    return m_sounds.emplace(cue, std::move(loaded)).first->second.get();
}

} // namespace vorla

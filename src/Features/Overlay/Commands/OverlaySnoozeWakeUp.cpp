/*
 * Runs a single-shot timer towards the next snooze end and restarts it whenever the store's
 * threads change. When it fires, wake() either waits on or records the time, updates the list's
 * selection, announces the wake-up and arms again. Construction starts no timer: that takes an
 * arm() or a change of threads.
 */
#include "Features/Overlay/Commands/OverlaySnoozeWakeUp.h"

#include "Features/Overlay/Session/List/OverlayList.h"
#include "Features/Overlay/Session/OverlaySession.h"
#include "Features/Threads/ThreadStore.h"

#include <algorithm>
#include <cmath>

namespace vorla {

namespace {
// A timer's interval is an int of milliseconds: farther expiries are reached in several legs.
constexpr double longestWaitSeconds = 24.0 * 24 * 3600;
} // namespace

OverlaySnoozeWakeUp::OverlaySnoozeWakeUp(OverlaySession& session, QObject* parent)
    : QObject(parent)
    , m_session(session) {
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    connect(&m_timer, &QTimer::timeout, this, &OverlaySnoozeWakeUp::wake);
    connect(&session.store(), &ThreadStore::threadsChanged, this, &OverlaySnoozeWakeUp::arm);
}

Date OverlaySnoozeWakeUp::displayedMoment() const {
    return std::max(m_session.services().clock.now(), m_lastWakeUp);
}

std::optional<Date> OverlaySnoozeWakeUp::nextSnoozeExpiry() const {
    return m_session.store().nextSnoozeEnd(displayedMoment());
}

void OverlaySnoozeWakeUp::arm() {
    m_timer.stop();
    const std::optional<Date> expiry = nextSnoozeExpiry();
    if (!expiry) {
        return;
    }
    // An expiry 30 days off is cut to 24 days, or 2,073,600,000 ms, which fits an int; a past one
    // gives 0. Rounding up keeps the timer from being set short of the expiry.
    const double seconds =
        std::clamp(expiry->secondsSince(m_session.services().clock.now()), 0.0, longestWaitSeconds);
    m_timer.start(int(std::ceil(seconds * 1000)));
}

void OverlaySnoozeWakeUp::wake() {
    const std::optional<Date> expiry = nextSnoozeExpiry();
    const Date now = m_session.services().clock.now();
    // A leg of a long wait ended early: wait on.
    if (expiry && *expiry > now) {
        arm();
        return;
    }
    // Recorded first, so the selection update and the slots of woke() already read this moment
    // from displayedMoment().
    m_lastWakeUp = now;
    m_session.list().keepSelectionListed();
    Q_EMIT woke();
    arm();
}

} // namespace vorla

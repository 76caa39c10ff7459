/*
 * Requires all three conditions at once; a session dismissed exactly 60 seconds ago already counts
 * as expired.
 */
#include "App/OverlaySessionReuse.h"

namespace vorla::overlaySessionReuse {

bool renews(std::optional<MonotonicClock::Instant> dismissedAt, MonotonicClock::Instant now,
            bool sessionHasUnfinishedWork) {
    return dismissedAt && now - *dismissedAt >= keptFor && !sessionHasUnfinishedWork;
}

} // namespace vorla::overlaySessionReuse

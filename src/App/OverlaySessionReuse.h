#pragma once

#include "Foundation/MonotonicClock.h"

#include <chrono>
#include <optional>

namespace vorla::overlaySessionReuse {

// How long a dismissed overlay keeps its session for the next show.
inline constexpr std::chrono::seconds keptFor{60};

// Whether the next show throws the session away and starts a fresh one: only once a whole minute has
// passed since the last dismissal, and never while the session holds unfinished work. The first show has
// no dismissal and keeps what there is.
bool renews(std::optional<MonotonicClock::Instant> dismissedAt, MonotonicClock::Instant now,
            bool sessionHasUnfinishedWork);

} // namespace vorla::overlaySessionReuse

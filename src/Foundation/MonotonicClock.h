#pragma once

#include <chrono>
#include <functional>

namespace vorla {

// Time that only moves forward and keeps counting while the machine is suspended, so a pause measured
// across a suspend lasts as long as the user lived it. Tests give it a `now` of their own.
struct MonotonicClock {
    using Instant = std::chrono::nanoseconds;

    std::function<Instant()> now;

    // CLOCK_BOOTTIME: the time since boot, suspend included.
    static MonotonicClock system();
};

} // namespace vorla

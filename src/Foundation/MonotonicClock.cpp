/*
 * Supplies the real clock, whose `now` asks the kernel for the boot-time counter on every call.
 */
#include "Foundation/MonotonicClock.h"

#include <ctime>

namespace vorla {

MonotonicClock MonotonicClock::system() {
    return {[] {
        timespec time{};
        clock_gettime(CLOCK_BOOTTIME, &time);
        return std::chrono::seconds(time.tv_sec) + std::chrono::nanoseconds(time.tv_nsec);
    }};
}

} // namespace vorla

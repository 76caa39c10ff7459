#pragma once

#include <functional>

namespace vorla::bench {

// Runs `release` once every benchmark has run, while the application still exists: widgets that a
// benchmark keeps for later runs must go before it, or the program crashes on its way out.
void releaseBeforeExit(std::function<void()> release);

} // namespace vorla::bench

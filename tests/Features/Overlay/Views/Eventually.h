#pragma once

#include <QTest>
#include <functional>

namespace vorla::testing {

// Runs the event loop until the condition holds, for at most five seconds; whether it came to hold. The cap
// only matters when the condition never holds: an animation under the sanitizers on a loaded machine can
// take well over its designed length.
inline bool eventually(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition, 5000);
}

} // namespace vorla::testing

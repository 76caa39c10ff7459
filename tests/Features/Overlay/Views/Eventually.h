#pragma once

#include <QTest>
#include <functional>

namespace vorla::testing {

// Runs the event loop until the condition holds, for at most a second; whether it came to hold.
inline bool eventually(const std::function<bool()>& condition) {
    return QTest::qWaitFor(condition, 1000);
}

} // namespace vorla::testing

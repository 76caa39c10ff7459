#pragma once

#include <functional>
#include <utility>

namespace vorla {

// The handle an asynchronous operation gives its starter. Cancelling abandons the operation: its completion
// handler is never called afterwards. Cancelling after the answer arrived, or a second time, does nothing.
class Cancellable {
public:
    Cancellable() = default;
    explicit Cancellable(std::function<void()> cancel)
        : m_cancel(std::move(cancel)) {}

    void cancel() {
        if (auto cancel = std::exchange(m_cancel, {})) {
            cancel();
        }
    }

private:
    std::function<void()> m_cancel;
};

} // namespace vorla

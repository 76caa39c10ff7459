#pragma once

#include <QObject>
#include <QTimer>
#include <functional>

namespace vorla {

// A view's one refresh, run once after all the changes of one turn of the event loop, however many of the
// signals it follows arrive in that turn: an operation that changes several fields refreshes the view once.
class CoalescedRefresh final : public QObject {
    Q_OBJECT

public:
    CoalescedRefresh(std::function<void()> refresh, QObject* parent);

    // The refresh runs on the next turn; asking again before then changes nothing.
    void request();
    // Every emission of the signal asks for the refresh.
    template <typename Sender, typename Signal> void follow(const Sender* sender, Signal signal) {
        connect(sender, signal, this, &CoalescedRefresh::request);
    }
    // A refresh still waiting runs now, for code that must read the view as the state now stands.
    void flush();

private:
    const std::function<void()> m_refresh;
    QTimer m_timer;
};

} // namespace vorla

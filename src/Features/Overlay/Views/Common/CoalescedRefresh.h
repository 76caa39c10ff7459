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
    enum class Timing {
        nextTurn,
        // Also before any window paints, if that comes first: for a view that must change in the very frame
        // that shows what changed it, such as the list under the text typed into its search field.
        beforePaint,
    };

    CoalescedRefresh(std::function<void()> refresh, QObject* parent, Timing timing = Timing::nextTurn);
    ~CoalescedRefresh() override;

    // The refresh runs as its timing says; asking again before then changes nothing.
    void request();
    // Every emission of the signal asks for the refresh.
    template <typename Sender, typename Signal> void follow(const Sender* sender, Signal signal) {
        connect(sender, signal, this, &CoalescedRefresh::request);
    }
    // A refresh still waiting runs now, for code that must read the view as the state now stands.
    void flush();

private:
    const std::function<void()> m_refresh;
    const Timing m_timing;
    QTimer m_timer;
    bool m_requested = false;
};

} // namespace vorla

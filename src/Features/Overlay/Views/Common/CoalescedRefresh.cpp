#include "Features/Overlay/Views/Common/CoalescedRefresh.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QSet>
#include <algorithm>
#include <utility>

namespace vorla {

namespace {

// The refreshes timed before paint that wait for their turn, run as soon as a window is about to paint: a key
// publishes its text in a posted call, after the field asked to be repainted, so a refresh left to its turn
// would land a frame after the text that caused it. Run first, the text, the rows and the count reach the
// screen together.
class RefreshesBeforePaint final : public QObject {
public:
    static void add(CoalescedRefresh* refresh) {
        if (!shared()) {
            shared() = new RefreshesBeforePaint(QCoreApplication::instance());
        }
        shared()->m_waiting.insert(refresh);
    }

    static void remove(CoalescedRefresh* refresh) {
        if (shared()) {
            shared()->m_waiting.remove(refresh);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::UpdateRequest && !m_waiting.isEmpty()) {
            runWaiting();
            // The refreshed widgets may ask for other sizes: laid out now, the frame draws them settled.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    // Gone with the application that owns it.
    static QPointer<RefreshesBeforePaint>& shared() {
        static QPointer<RefreshesBeforePaint> instance;
        return instance;
    }

    explicit RefreshesBeforePaint(QCoreApplication* application)
        : QObject(application) {
        application->installEventFilter(this);
    }

    // A refresh may ask for others, which run in the same frame; each runs at most once per frame, so one
    // that asks for itself again waits for its turn.
    void runWaiting() {
        QSet<CoalescedRefresh*> done;
        while (true) {
            const auto next = std::ranges::find_if(
                m_waiting, [&done](CoalescedRefresh* refresh) { return !done.contains(refresh); });
            if (next == m_waiting.end()) {
                return;
            }
            CoalescedRefresh* refresh = *next;
            done.insert(refresh);
            refresh->flush();
        }
    }

    QSet<CoalescedRefresh*> m_waiting;
};

} // namespace

CoalescedRefresh::CoalescedRefresh(std::function<void()> refresh, QObject* parent, Timing timing)
    : QObject(parent)
    , m_refresh(std::move(refresh))
    , m_timing(timing) {
    m_timer.setSingleShot(true);
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, &CoalescedRefresh::flush);
}

CoalescedRefresh::~CoalescedRefresh() {
    RefreshesBeforePaint::remove(this);
}

void CoalescedRefresh::request() {
    if (!std::exchange(m_requested, true)) {
        m_timer.start();
        if (m_timing == Timing::beforePaint) {
            RefreshesBeforePaint::add(this);
        }
    }
}

void CoalescedRefresh::flush() {
    if (std::exchange(m_requested, false)) {
        m_timer.stop();
        RefreshesBeforePaint::remove(this);
        m_refresh();
    }
}

} // namespace vorla

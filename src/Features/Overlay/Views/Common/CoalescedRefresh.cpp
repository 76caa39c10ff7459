#include "Features/Overlay/Views/Common/CoalescedRefresh.h"

namespace vorla {

CoalescedRefresh::CoalescedRefresh(std::function<void()> refresh, QObject* parent)
    : QObject(parent)
    , m_refresh(std::move(refresh)) {
    m_timer.setSingleShot(true);
    m_timer.setInterval(0);
    connect(&m_timer, &QTimer::timeout, this, [this] { m_refresh(); });
}

void CoalescedRefresh::request() {
    if (!m_timer.isActive()) {
        m_timer.start();
    }
}

void CoalescedRefresh::flush() {
    if (m_timer.isActive()) {
        m_timer.stop();
        m_refresh();
    }
}

} // namespace vorla

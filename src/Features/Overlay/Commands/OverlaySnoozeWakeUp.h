#pragma once

#include "Foundation/Date.h"

#include <QObject>
#include <QTimer>
#include <optional>

namespace vorla {

class OverlaySession;

// Wakes the overlay when the next snooze ends, so a thread returns to the list at that moment rather than
// with the next minute's refresh. The moment the overlay displays never falls behind the last wake-up.
class OverlaySnoozeWakeUp final : public QObject {
    Q_OBJECT

public:
    explicit OverlaySnoozeWakeUp(OverlaySession& session, QObject* parent = nullptr);

    // The later of the clock and the last wake-up.
    Date displayedMoment() const;
    std::optional<Date> nextSnoozeExpiry() const;
    // Whether a wake-up is pending.
    bool isArmed() const { return m_timer.isActive(); }
    // Schedules the wake-up for the current next expiry, replacing a pending one.
    void arm();
    // Stops waiting until the next arm().
    void disarm() { m_timer.stop(); }

Q_SIGNALS:
    // The displayed moment moved to a snooze end just reached.
    void woke();

private:
    void wake();

    OverlaySession& m_session;
    QTimer m_timer;
    Date m_lastWakeUp = Date::distantPast();
};

} // namespace vorla

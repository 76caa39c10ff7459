#pragma once

#include <QObject>

class QDBusConnection;

namespace vorla {

// Tells when the computer wakes from sleep, from logind's PrepareForSleep signal. Timers stand still while
// the computer sleeps, so whatever waits for a wall-clock moment re-arms on didWake().
class SystemWakeMonitor final : public QObject {
    Q_OBJECT

public:
    // Listens on the system bus.
    explicit SystemWakeMonitor(QObject* parent = nullptr);
    explicit SystemWakeMonitor(const QDBusConnection& bus, QObject* parent = nullptr);

Q_SIGNALS:
    void didWake();

private Q_SLOTS:
    void prepareForSleep(bool sleeping);
};

} // namespace vorla

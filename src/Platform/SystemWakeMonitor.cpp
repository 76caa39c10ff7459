/*
 * Subscribes to one logind signal on the given D-Bus connection and passes on only its
 * end-of-sleep half as didWake().
 */
#include "Platform/SystemWakeMonitor.h"

#include "Foundation/LogCategories.h"

#include <QDBusConnection>

namespace vorla {

SystemWakeMonitor::SystemWakeMonitor(QObject* parent)
    : SystemWakeMonitor(QDBusConnection::systemBus(), parent) {}

// connect() is not const, so it runs on a copy, which shares the underlying connection.
SystemWakeMonitor::SystemWakeMonitor(const QDBusConnection& bus, QObject* parent)
    : QObject(parent) {
    // Without a system bus nothing tells of sleep; the callers' own clocks still run.
    if (!QDBusConnection(bus).connect(QStringLiteral("org.freedesktop.login1"),
                                      QStringLiteral("/org/freedesktop/login1"),
                                      QStringLiteral("org.freedesktop.login1.Manager"),
                                      QStringLiteral("PrepareForSleep"), this, SLOT(prepareForSleep(bool)))) {
        qCWarning(logs::desktop) << "Waking from sleep is not noticed: the system bus is not reachable.";
    }
}

void SystemWakeMonitor::prepareForSleep(bool sleeping) {
    // logind sends true before sleep and false after it, so only false is a wake.
    if (!sleeping) {
        Q_EMIT didWake();
    }
}

} // namespace vorla

#include "Platform/FakeNotificationServer.h"

#include <QTest>

namespace vorla {

// The object is exported before the name is claimed, so a client that sees the name appear finds
// the object already there.
bool FakeNotificationServer::registerOn(QDBusConnection bus) {
    return bus.registerObject(QStringLiteral("/org/freedesktop/Notifications"), this,
                              QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals) &&
           bus.registerService(QStringLiteral("org.freedesktop.Notifications"));
}

bool FakeNotificationServer::waitForShown(qsizetype count) const {
    // As long as a launch test waits for anything: the notification may come from an app still starting
    // on a busy machine.
    return QTest::qWaitFor([&] { return shown.size() >= count; }, 30000);
}

void FakeNotificationServer::click(uint id, const QString& actionKey) {
    Q_EMIT ActionInvoked(id, actionKey);
}

QStringList FakeNotificationServer::GetCapabilities() {
    return capabilities;
}

// The id is stored and then returned, so a test can click on what it finds in `shown`. Ids start
// at 1 and rise by one; a request to replace an earlier notification still adds a new entry.
uint FakeNotificationServer::Notify(const QString& appName, uint, const QString&, const QString& summary,
                                    const QString& body, const QStringList& actions, const QVariantMap& hints,
                                    int) {
    shown << Shown{m_nextId, appName, summary, body, actions, hints};
    return m_nextId++;
}

void FakeNotificationServer::CloseNotification(uint id) {
    Q_EMIT NotificationClosed(id, 3);
}

bool FakeLoginManager::registerOn(QDBusConnection bus) {
    return bus.registerObject(QStringLiteral("/org/freedesktop/login1"), this,
                              QDBusConnection::ExportAllSignals) &&
           bus.registerService(QStringLiteral("org.freedesktop.login1"));
}

} // namespace vorla

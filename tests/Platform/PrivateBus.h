#pragma once

#include <QDBusConnection>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>

namespace vorla {

// A message bus of the test's own: a dbus-daemon that lives as long as the object, so that services a test
// registers meet no other test's. It starts no service on demand, so a service is there only when the test
// puts it there. Each connect() is a separate client, as separate processes would be.
class PrivateBus {
public:
    PrivateBus();
    ~PrivateBus();
    PrivateBus(const PrivateBus&) = delete;
    PrivateBus& operator=(const PrivateBus&) = delete;

    bool isValid() const { return !m_address.isEmpty(); }
    // For processes the test starts: DBUS_SESSION_BUS_ADDRESS.
    QString address() const { return m_address; }

    QDBusConnection connect();
    // Waits, with a cap, until some client owns the name.
    bool waitForService(const QString& name);

private:
    QTemporaryFile m_configuration;
    QProcess m_daemon;
    QString m_address;
    QStringList m_connections;
};

} // namespace vorla

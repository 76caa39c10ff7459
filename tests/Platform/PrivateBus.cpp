/*
 * Launches a dbus-daemon on a configuration written to a temporary file and takes its address from
 * the first line the daemon prints. Each client connection is then opened to that address and its
 * name recorded, so that the destructor can close the connections before it stops the daemon. A
 * constructor that fails at a step returns early with the address still empty, which is what
 * isValid() tests.
 */
#include "Platform/PrivateBus.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusPendingReply>
#include <QTest>
#include <QUuid>

namespace vorla {

namespace {

constexpr int startTimeoutMilliseconds = 10000;

// A session bus without the system's service folders: nothing is activated behind the test's back.
constexpr char configuration[] =
    R"(<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:tmpdir=/tmp</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
)";

} // namespace

PrivateBus::PrivateBus() {
    // The daemon opens the file by its name, so the text has to be flushed out of this process's
    // buffer first.
    if (!m_configuration.open() || m_configuration.write(configuration) < 0 || !m_configuration.flush()) {
        return;
    }
    m_daemon.start(QStringLiteral("dbus-daemon"),
                   {QStringLiteral("--config-file=") + m_configuration.fileName(), QStringLiteral("--nofork"),
                    QStringLiteral("--print-address=1")});
    if (!m_daemon.waitForStarted(startTimeoutMilliseconds)) {
        return;
    }
    // The wait also ends when the daemon exits, so a start that fails early does not cost the
    // whole ten seconds.
    if (!QTest::qWaitFor([&] { return m_daemon.canReadLine() || m_daemon.state() != QProcess::Running; },
                         startTimeoutMilliseconds)) {
        return;
    }
    m_address = QString::fromUtf8(m_daemon.readLine()).trimmed();
}

PrivateBus::~PrivateBus() {
    for (const QString& name : std::as_const(m_connections)) {
        QDBusConnection::disconnectFromBus(name);
    }
    m_daemon.terminate();
    m_daemon.waitForFinished(startTimeoutMilliseconds);
}

QDBusConnection PrivateBus::connect() {
    // Qt hands back the existing connection when a name is used twice; a fresh UUID makes each
    // call a client of its own.
    const QString name = QStringLiteral("test-") + QUuid::createUuid().toString(QUuid::WithoutBraces);
    m_connections << name;
    return QDBusConnection::connectToBus(m_address, name);
}

bool PrivateBus::waitForService(const QString& name) {
    QDBusConnection bus = connect();
    return QTest::qWaitFor(
        [&] {
            QDBusMessage ask = QDBusMessage::createMethodCall(
                QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
                QStringLiteral("org.freedesktop.DBus"), QStringLiteral("NameHasOwner"));
            ask << name;
            QDBusPendingReply<bool> reply = bus.asyncCall(ask);
            reply.waitForFinished();
            // An error reply counts as "not yet", and the name is asked for again until the time
            // is up.
            return reply.isValid() && reply.value();
        },
        startTimeoutMilliseconds);
}

} // namespace vorla

#include "Platform/SingleInstance.h"

#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>

namespace vorla {

namespace {

constexpr int lockTimeoutMilliseconds = 5000;
constexpr int connectTimeoutMilliseconds = 1000;

} // namespace

QString SingleInstance::defaultSocketPath() {
    return QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation) + u'/' +
           QStringLiteral(VORLA_APPLICATION_ID ".instance");
}

std::expected<std::unique_ptr<SingleInstance>, SingleInstance::ClaimError>
SingleInstance::claim(const QString& socketPath) {
    // Two starts at the same moment must not both find no server and both listen: the lock makes
    // looking for the first instance and taking its place one step.
    QLockFile lock(socketPath + QStringLiteral(".lock"));
    lock.setStaleLockTime(0);
    if (!lock.tryLock(lockTimeoutMilliseconds)) {
        return std::unexpected(ClaimError{ClaimError::Kind::unavailable,
                                          QStringLiteral("the lock file %1.lock is held").arg(socketPath)});
    }

    QLocalSocket probe;
    probe.connectToServer(socketPath);
    if (probe.waitForConnected(connectTimeoutMilliseconds)) {
        probe.disconnectFromServer();
        return std::unexpected(ClaimError{ClaimError::Kind::alreadyRunning, {}});
    }

    // Nobody answers, so a socket file still there was left by an instance that ended abruptly.
    QLocalServer::removeServer(socketPath);
    std::unique_ptr<SingleInstance> instance(new SingleInstance);
    instance->m_server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!instance->m_server.listen(socketPath)) {
        return std::unexpected(ClaimError{ClaimError::Kind::unavailable, instance->m_server.errorString()});
    }
    QLocalServer* server = &instance->m_server;
    connect(server, &QLocalServer::newConnection, instance.get(), [server] {
        while (QLocalSocket* connection = server->nextPendingConnection()) {
            connection->disconnectFromServer();
            connection->deleteLater();
        }
    });
    return instance;
}

} // namespace vorla

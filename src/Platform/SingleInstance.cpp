#include "Platform/SingleInstance.h"

#include "Foundation/LogCategories.h"

#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QLockFile>
#include <QStandardPaths>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace vorla {

namespace {

constexpr int lockTimeoutMilliseconds = 5000;
constexpr int connectTimeoutMilliseconds = 1000;
// The running instance answers from its event loop, which may be busy for a moment building the overlay.
constexpr int replyTimeoutMilliseconds = 5000;
// Requests are single words; anything longer is not one of ours.
constexpr qint64 longestRequest = 64;
const QByteArray acknowledgement = QByteArrayLiteral("ok\n");

SingleInstance::ClaimError unavailable(const QString& message) {
    return {SingleInstance::ClaimError::Kind::unavailable, message};
}

QString systemError() {
    return qt_error_string(errno);
}

// Makes the folder with no access for others, or takes the one already there only if nobody else
// made it and nobody else can reach into it; a link in its place is refused, not followed.
std::expected<QString, SingleInstance::ClaimError> privateFolder(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    if (mkdir(name.constData(), S_IRWXU) != 0 && errno != EEXIST) {
        return std::unexpected(
            unavailable(QStringLiteral("the folder %1 could not be made (%2)").arg(path, systemError())));
    }
    struct stat status {};
    if (lstat(name.constData(), &status) != 0) {
        return std::unexpected(
            unavailable(QStringLiteral("the folder %1 could not be read (%2)").arg(path, systemError())));
    }
    if (!S_ISDIR(status.st_mode)) {
        return std::unexpected(unavailable(QStringLiteral("%1 is not a folder").arg(path)));
    }
    if (status.st_uid != geteuid()) {
        return std::unexpected(
            unavailable(QStringLiteral("the folder %1 belongs to another user").arg(path)));
    }
    if ((status.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        return std::unexpected(unavailable(QStringLiteral("the folder %1 is open to other users").arg(path)));
    }
    return path;
}

// Without a runtime folder, a folder of the app's own in the user's cache folder: the shared temporary
// folder is no place for it, since anyone can make a folder of that name there first.
std::expected<QString, SingleInstance::ClaimError> runtimeFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) {
        return runtime;
    }
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (!QDir().mkpath(cache)) {
        return std::unexpected(unavailable(QStringLiteral("the folder %1 could not be made").arg(cache)));
    }
    return privateFolder(cache + u'/' + QStringLiteral(VORLA_APPLICATION_ID));
}

QString lockFailure(const QLockFile& lock, const QString& lockPath) {
    switch (lock.error()) {
    case QLockFile::LockFailedError:
        return QStringLiteral("the lock file %1 is held").arg(lockPath);
    case QLockFile::PermissionError:
        return QStringLiteral("the lock file %1 may not be created").arg(lockPath);
    case QLockFile::NoError:
    case QLockFile::UnknownError:
        break;
    }
    return QStringLiteral("the lock file %1 could not be created").arg(lockPath);
}

} // namespace

std::expected<QString, SingleInstance::ClaimError> SingleInstance::defaultSocketPath() {
    const std::expected<QString, ClaimError> folder = runtimeFolder();
    if (!folder) {
        return std::unexpected(folder.error());
    }
    return *folder + u'/' + QStringLiteral(VORLA_APPLICATION_ID ".instance");
}

std::expected<std::unique_ptr<SingleInstance>, SingleInstance::ClaimError>
SingleInstance::claim(const QString& socketPath) {
    // Two starts at the same moment must not both find no server and both listen: the lock makes
    // looking for the first instance and taking its place one step.
    const QString lockPath = socketPath + QStringLiteral(".lock");
    QLockFile lock(lockPath);
    lock.setStaleLockTime(0);
    if (!lock.tryLock(lockTimeoutMilliseconds)) {
        return std::unexpected(unavailable(lockFailure(lock, lockPath)));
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
        qCWarning(logs::singleInstance).noquote()
            << QStringLiteral("Could not listen on %1: %2").arg(socketPath, instance->m_server.errorString());
        return std::unexpected(unavailable(instance->m_server.errorString()));
    }
    QLocalServer* server = &instance->m_server;
    connect(server, &QLocalServer::newConnection, instance.get(), [instance = instance.get(), server] {
        while (QLocalSocket* connection = server->nextPendingConnection()) {
            instance->serve(connection);
        }
    });
    return instance;
}

void SingleInstance::serve(QLocalSocket* connection) {
    // A later start that only looks whether Vorla runs connects and leaves without a word.
    connect(connection, &QLocalSocket::disconnected, connection, &QObject::deleteLater);
    connect(connection, &QLocalSocket::readyRead, this, [this, connection] {
        if (!connection->canReadLine()) {
            if (connection->bytesAvailable() > longestRequest) {
                qCWarning(logs::singleInstance) << "A request longer than any of ours was refused.";
                connection->abort();
            }
            return;
        }
        const QString request = QString::fromUtf8(connection->readLine(longestRequest + 1)).trimmed();
        // Written at once: what the request leads to may keep the event loop busy for a moment.
        connection->write(acknowledgement);
        connection->flush();
        connection->disconnectFromServer();
        Q_EMIT requestReceived(request);
    });
}

std::expected<void, QString> SingleInstance::send(const QString& socketPath, const QString& request) {
    QLocalSocket socket;
    socket.connectToServer(socketPath);
    if (!socket.waitForConnected(connectTimeoutMilliseconds)) {
        return std::unexpected(socket.errorString());
    }
    socket.write(request.toUtf8() + '\n');
    if (!socket.waitForBytesWritten(connectTimeoutMilliseconds)) {
        return std::unexpected(socket.errorString());
    }
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(replyTimeoutMilliseconds)) {
            return std::unexpected(socket.error() == QLocalSocket::SocketTimeoutError
                                       ? QStringLiteral("it did not answer")
                                       : QStringLiteral("it ended before it answered"));
        }
    }
    if (socket.readLine() != acknowledgement) {
        return std::unexpected(QStringLiteral("it gave an answer of another program"));
    }
    return {};
}

} // namespace vorla

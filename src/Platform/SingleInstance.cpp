#include "Platform/SingleInstance.h"

#include "Foundation/LogCategories.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorla {

namespace {

constexpr int connectTimeoutMilliseconds = 1000;
// An instance that has just taken the lock listens a moment later; until then its socket is missing or
// refuses, and is tried again at this pace.
constexpr int startupMilliseconds = 5000;
constexpr unsigned long retryMilliseconds = 50;
// The running instance answers from its event loop, which may be busy for a while: building the overlay,
// or reading a large store just after it started on a slow or busy machine. A request dropped for want of
// patience is lost to the user; a late one still shows the overlay.
constexpr int replyTimeoutMilliseconds = 20000;
// A later start writes its request as soon as it connects; a connection silent for longer is none of ours.
constexpr int idleConnectionMilliseconds = 2000;
// Each open connection holds a descriptor: a crowd of them must not use up the process's, at which point
// Qt's server would stop listening for good.
constexpr qsizetype mostConnections = 32;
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

QString lockPathOf(const QString& socketPath) {
    return socketPath + QStringLiteral(".lock");
}

// An exclusive lock of the whole file, taken as an open-file-description lock: held by the open file, let
// go of by the system when the process that holds it ends, however it ends, and told to whoever asks
// without taking it.
struct flock wholeFileLock() {
    struct flock range {};
    range.l_type = F_WRLCK;
    range.l_whence = SEEK_SET;
    return range;
}

// Takes the lock that decides which start is the one instance; only whether it is held counts, never what
// the file holds.
std::expected<int, SingleInstance::ClaimError> lockInstanceFile(const QString& lockPath) {
    const int descriptor = open(QFile::encodeName(lockPath).constData(),
                                O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (descriptor < 0) {
        return std::unexpected(unavailable(
            QStringLiteral("the lock file %1 could not be opened (%2)").arg(lockPath, systemError())));
    }
    struct flock range = wholeFileLock();
    if (fcntl(descriptor, F_OFD_SETLK, &range) != 0) {
        const int error = errno;
        close(descriptor);
        if (error == EAGAIN || error == EACCES) {
            return std::unexpected(
                SingleInstance::ClaimError{SingleInstance::ClaimError::Kind::alreadyRunning, {}});
        }
        return std::unexpected(unavailable(QStringLiteral("the lock file %1 could not be locked (%2)")
                                               .arg(lockPath, qt_error_string(error))));
    }
    return descriptor;
}

bool isClaimed(const QString& lockPath) {
    const int descriptor = open(QFile::encodeName(lockPath).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (descriptor < 0) {
        return false;
    }
    struct flock range = wholeFileLock();
    const bool held = fcntl(descriptor, F_OFD_GETLK, &range) == 0 && range.l_type != F_UNLCK;
    close(descriptor);
    return held;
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
    // Whoever holds the lock is the one instance, whether or not its socket answers at this moment: a busy
    // instance with a full queue of connections still runs.
    const std::expected<int, ClaimError> lock = lockInstanceFile(lockPathOf(socketPath));
    if (!lock) {
        return std::unexpected(lock.error());
    }
    std::unique_ptr<SingleInstance> instance(new SingleInstance(*lock));
    // A socket file still there was left by an instance that ended abruptly.
    QLocalServer::removeServer(socketPath);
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

SingleInstance::~SingleInstance() {
    // The socket goes before the lock, so that a start that takes the lock next finds no socket of ours
    // to remove its own along with.
    m_server.close();
    close(m_lockDescriptor);
}

void SingleInstance::serve(QLocalSocket* connection) {
    if (m_connections.size() >= mostConnections) {
        m_connections.takeFirst()->abort();
    }
    m_connections.append(connection);
    connect(connection, &QObject::destroyed, this,
            [this, connection] { m_connections.removeOne(connection); });
    connect(connection, &QLocalSocket::disconnected, connection, &QObject::deleteLater);
    QTimer::singleShot(idleConnectionMilliseconds, connection, [connection] { connection->abort(); });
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
    const QDeadlineTimer startup(startupMilliseconds);
    for (;;) {
        socket.connectToServer(socketPath);
        if (socket.waitForConnected(connectTimeoutMilliseconds)) {
            break;
        }
        // Still waiting to be let in: the instance's queue of connections is full and it takes none.
        if (socket.state() == QLocalSocket::ConnectingState) {
            return std::unexpected(QStringLiteral("it did not answer"));
        }
        if (socket.error() != QLocalSocket::ServerNotFoundError &&
            socket.error() != QLocalSocket::ConnectionRefusedError) {
            return std::unexpected(socket.errorString());
        }
        if (!isClaimed(lockPathOf(socketPath))) {
            return std::unexpected(QStringLiteral("it has quit"));
        }
        if (startup.hasExpired()) {
            return std::unexpected(QStringLiteral("it does not listen for requests"));
        }
        QThread::msleep(retryMilliseconds);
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

#include "Foundation/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorla {

namespace {

// What stands at the path itself, a link not followed; none when nothing does.
std::optional<struct stat> statusOf(const QString& path) {
    struct stat status {};
    if (lstat(QFile::encodeName(path).constData(), &status) != 0) {
        return std::nullopt;
    }
    return status;
}

const QString notARegularFile = QStringLiteral("not a regular file");

} // namespace

std::expected<void, QString> PrivateFiles::makeFolder(const QString& folder) {
    if (!QDir().mkpath(folder) || !QFile::setPermissions(folder, folderPermissions)) {
        return std::unexpected(QStringLiteral("Could not create the folder %1.").arg(folder));
    }
    return {};
}

void PrivateFiles::makePrivate(const QString& path) {
    // The descriptor names what is looked at and what is changed: nothing can be swapped in between.
    const int descriptor =
        open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (descriptor < 0) {
        return;
    }
    struct stat status {};
    if (fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode) && status.st_uid == geteuid()) {
        // Others lose their access; the owner keeps what the owner chose, a file made read-only included.
        fchmod(descriptor, status.st_mode & (S_IRUSR | S_IWUSR));
    }
    close(descriptor);
}

std::expected<std::optional<QByteArray>, QString> PrivateFiles::read(const QString& path,
                                                                     qint64 maximumBytes) {
    // Opened without following a final link and without waiting for a writer, then looked at: whatever
    // the descriptor names is what is read.
    const int descriptor =
        open(QFile::encodeName(path).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        if (errno == ENOENT || errno == ENOTDIR) {
            return std::optional<QByteArray>();
        }
        return std::unexpected(errno == ELOOP ? notARegularFile : qt_error_string(errno));
    }
    QFile file;
    if (!file.open(descriptor, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        close(descriptor);
        return std::unexpected(file.errorString());
    }
    struct stat status {};
    if (fstat(descriptor, &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::unexpected(notARegularFile);
    }
    // The size is checked again on reading, since the file may grow meanwhile.
    const QString tooLarge = QStringLiteral("larger than %1 bytes").arg(maximumBytes);
    if (status.st_size > maximumBytes) {
        return std::unexpected(tooLarge);
    }
    QByteArray contents = file.read(maximumBytes + 1);
    if (file.error() != QFileDevice::NoError) {
        return std::unexpected(file.errorString());
    }
    if (contents.size() > maximumBytes) {
        return std::unexpected(tooLarge);
    }
    return contents;
}

std::expected<void, QString> PrivateFiles::write(const QString& path, const QByteArray& contents) {
    if (auto folder = makeFolder(QFileInfo(path).absolutePath()); !folder) {
        return folder;
    }
    // An atomic save writes to where a link points; what stands here must be the file itself.
    if (const std::optional<struct stat> status = statusOf(path); status && !S_ISREG(status->st_mode)) {
        return std::unexpected(notARegularFile);
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(filePermissions) ||
        file.write(contents) < 0 || !file.commit()) {
        return std::unexpected(file.errorString());
    }
    return {};
}

std::expected<QString, QString> PrivateFiles::moveAside(const QString& path) {
    const std::optional<struct stat> status = statusOf(path);
    if (!status) {
        return QString();
    }
    // A folder may hold anything: it is not the app's to move.
    if (S_ISDIR(status->st_mode)) {
        return std::unexpected(QStringLiteral("%1 is a folder.").arg(path));
    }
    QString aside = path + QStringLiteral(".unreadable");
    for (int attempt = 2; statusOf(aside); ++attempt) {
        aside = path + QStringLiteral(".unreadable-%1").arg(attempt);
    }
    // rename() moves a link itself, never its target.
    if (std::rename(QFile::encodeName(path).constData(), QFile::encodeName(aside).constData()) != 0) {
        return std::unexpected(QStringLiteral("Could not move %1 aside.").arg(path));
    }
    return aside;
}

} // namespace vorla

#include "Foundation/PrivateFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace vorla {

std::expected<void, QString> PrivateFiles::makeFolder(const QString& folder) {
    if (!QDir().mkpath(folder) || !QFile::setPermissions(folder, folderPermissions)) {
        return std::unexpected(QStringLiteral("Could not create the folder %1.").arg(folder));
    }
    return {};
}

std::expected<void, QString> PrivateFiles::write(const QString& path, const QByteArray& contents) {
    if (auto folder = makeFolder(QFileInfo(path).absolutePath()); !folder) {
        return folder;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(filePermissions) ||
        file.write(contents) < 0 || !file.commit()) {
        return std::unexpected(file.errorString());
    }
    return {};
}

std::expected<QString, QString> PrivateFiles::moveAside(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) {
        return QString();
    }
    // Whatever else stands there is not the app's to move.
    if (!info.isFile()) {
        return std::unexpected(QStringLiteral("%1 is not a file.").arg(path));
    }
    QString aside = path + QStringLiteral(".unreadable");
    for (int attempt = 2; QFileInfo::exists(aside); ++attempt) {
        aside = path + QStringLiteral(".unreadable-%1").arg(attempt);
    }
    if (!QFile::rename(path, aside)) {
        return std::unexpected(QStringLiteral("Could not move %1 aside.").arg(path));
    }
    return aside;
}

} // namespace vorla

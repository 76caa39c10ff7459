#include "Features/Places/LaunchGuard.h"

namespace vorla {

namespace {

bool isDesktopLauncherName(const QString& fileName) {
    return fileName.endsWith(QStringLiteral(".desktop"), Qt::CaseInsensitive);
}

} // namespace

bool LaunchGuard::runsAsProgram(const QFileInfo& file) {
    if (!file.exists() || file.isDir()) {
        return false;
    }
    constexpr QFileDevice::Permissions execute =
        QFileDevice::ExeOwner | QFileDevice::ExeUser | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    // Permissions follow a link to its target; the launcher's name may be on either side of the link.
    return (file.permissions() & execute) != 0 || isDesktopLauncherName(file.fileName()) ||
           (file.isSymLink() && isDesktopLauncherName(QFileInfo(file.symLinkTarget()).fileName()));
}

QUrl LaunchGuard::urlToOpen(const QUrl& url) {
    if (!url.isLocalFile()) {
        return url;
    }
    const QFileInfo file(url.toLocalFile());
    return runsAsProgram(file) ? QUrl::fromLocalFile(file.absolutePath()) : url;
}

} // namespace vorla

#include "Features/Places/LaunchGuard.h"

#include <algorithm>

namespace vorla {

namespace {

bool isDesktopLauncherName(const QString& fileName) {
    return fileName.endsWith(QStringLiteral(".desktop"), Qt::CaseInsensitive) ||
           fileName.endsWith(QStringLiteral(".kdelnk"), Qt::CaseInsensitive);
}

bool hasControlCharacter(const QString& path) {
    return std::ranges::any_of(path,
                               [](QChar character) { return character.category() == QChar::Other_Control; });
}

} // namespace

bool LaunchGuard::runsAsProgram(const QFileInfo& file) {
    if (!file.exists() || file.isDir()) {
        return false;
    }
    constexpr QFileDevice::Permissions execute =
        QFileDevice::ExeOwner | QFileDevice::ExeUser | QFileDevice::ExeGroup | QFileDevice::ExeOther;
    return (file.permissions() & execute) != 0 || isDesktopLauncherName(file.fileName());
}

std::optional<QUrl> LaunchGuard::urlToOpen(const QUrl& url) {
    if (!url.isLocalFile()) {
        return url;
    }
    const QString path = url.toLocalFile();
    // A NUL ("%00") would end the path early in the program that opens it, past what was checked here.
    if (hasControlCharacter(path)) {
        return std::nullopt;
    }
    const QFileInfo file(path);
    const QString canonical = file.canonicalFilePath();
    if (canonical.isEmpty()) {
        // Nothing there (or a link to nothing): no handler can run it.
        return QUrl::fromLocalFile(file.absoluteFilePath());
    }
    const QFileInfo target(canonical);
    return QUrl::fromLocalFile(runsAsProgram(target) ? target.absolutePath() : canonical);
}

} // namespace vorla

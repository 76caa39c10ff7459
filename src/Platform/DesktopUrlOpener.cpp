/*
 * Hands the desktop only the URL that LaunchGuard returns; when it returns none, nothing is
 * opened.
 */
#include "Platform/DesktopUrlOpener.h"

#include "Features/Places/LaunchGuard.h"

#include <QDesktopServices>

namespace vorla {

bool DesktopUrlOpener::open(const QUrl& url) {
    const std::optional<QUrl> target = LaunchGuard::urlToOpen(url);
    return target && QDesktopServices::openUrl(*target);
}

} // namespace vorla

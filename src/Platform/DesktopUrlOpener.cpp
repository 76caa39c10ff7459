#include "Platform/DesktopUrlOpener.h"

#include "Features/Places/LaunchGuard.h"

#include <QDesktopServices>

namespace vorla {

bool DesktopUrlOpener::open(const QUrl& url) {
    return QDesktopServices::openUrl(LaunchGuard::urlToOpen(url));
}

} // namespace vorla

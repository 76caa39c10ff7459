#pragma once

#include <QUrl>

namespace vorla {

// Opens URLs with the desktop's default handlers: the overlay session's way out to other applications.
class DesktopUrlOpener {
public:
    // A local file that would run as a program is shown in its folder instead. False when no handler took
    // the URL.
    static bool open(const QUrl& url);
};

} // namespace vorla

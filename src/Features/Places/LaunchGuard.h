#pragma once

#include <QFileInfo>
#include <QUrl>

namespace vorla {

// Opening a Place hands its URL to the desktop's default handler, and that handler runs an executable file
// or a desktop launcher as a program. A Place must never start a program, so such a file is only shown in
// its folder.
class LaunchGuard {
public:
    // An existing file, not a folder, with any execute permission or named like a desktop launcher
    // (also when it is a link to one).
    static bool runsAsProgram(const QFileInfo& file);

    // The URL itself, or for a local file that would run as a program, the URL of its folder.
    static QUrl urlToOpen(const QUrl& url);
};

} // namespace vorla

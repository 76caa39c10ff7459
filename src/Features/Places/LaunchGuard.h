#pragma once

#include <QFileInfo>
#include <QUrl>
#include <optional>

namespace vorla {

// Opening a Place hands its URL to the desktop's default handler, and that handler runs an executable file
// or a desktop launcher as a program. A Place must never start a program, so such a file is only shown in
// its folder.
class LaunchGuard {
public:
    // An existing file, not a folder, with any execute permission or named like a desktop launcher.
    // Links are not followed: pass the file a link chain ends at.
    static bool runsAsProgram(const QFileInfo& file);

    // The URL itself, or for a local file the file its links end at, since that is what the handler will
    // open; for a file that would run as a program, the URL of its folder. None for a file path with a
    // control character, which names no file the checks could have seen.
    static std::optional<QUrl> urlToOpen(const QUrl& url);
};

} // namespace vorla

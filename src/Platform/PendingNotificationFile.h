#pragma once

#include "Platform/NotificationCenter.h"

#include <QList>
#include <QString>
#include <expected>

namespace vorla {

// The notification centre's pending requests on disk, so that a notification falls due even when the
// application was closed at its moment: it is shown at the next start.
class PendingNotificationFile {
public:
    // A missing file reads as no requests; a malformed entry is skipped. A file that is no list of requests
    // in JSON, and anything else in the file's place (a link, a pipe, a file too large to be ours), reads
    // as none and is moved aside, which the journal tells.
    static QList<PendingNotification> read(const QString& path);

    // Replaces the file atomically; on failure the old file stays and the error is the system's description.
    [[nodiscard]] static std::expected<void, QString> write(const QString& path,
                                                            const QList<PendingNotification>& requests);
};

} // namespace vorla

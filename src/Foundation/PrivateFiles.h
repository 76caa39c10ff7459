#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <expected>

namespace vorla {

// The user's notes, preferences and titles are nobody else's business: every folder the app keeps files
// in is readable by its owner alone, and so is every file it writes there.
struct PrivateFiles {
    PrivateFiles() = delete;

    static constexpr QFileDevice::Permissions filePermissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    static constexpr QFileDevice::Permissions folderPermissions =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

    // Creates the folder (and the missing ones above it) and makes the folder itself private, also when it
    // was created world-readable by an earlier version. Returns the error the user sees.
    static std::expected<void, QString> makeFolder(const QString& folder);

    // Replaces the file at `path` atomically with `contents`, private, in a private folder.
    static std::expected<void, QString> write(const QString& path, const QByteArray& contents);

    // Moves a file the app could not read out of the way, to "<name>.unreadable" (or "-2", "-3", … when that
    // is taken), so that the next write does not destroy what the user may still recover. Returns where it
    // went; nothing happens when there is no such file.
    static std::expected<QString, QString> moveAside(const QString& path);
};

} // namespace vorla

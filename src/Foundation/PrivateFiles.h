#pragma once

#include <QByteArray>
#include <QFileDevice>
#include <QString>
#include <expected>
#include <optional>

namespace vorla {

// The user's notes, preferences and titles are nobody else's business: every folder the app keeps files
// in is readable by its owner alone, and so is every file it writes there. The app's own small files are
// only ever its own regular files: a link, a pipe or a device in their place is neither followed nor read.
struct PrivateFiles {
    PrivateFiles() = delete;

    static constexpr QFileDevice::Permissions filePermissions =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    static constexpr QFileDevice::Permissions folderPermissions =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

    // Creates the folder (and the missing ones above it) and makes the folder itself private, also when it
    // was created world-readable by an earlier version. Returns the error the user sees.
    [[nodiscard]] static std::expected<void, QString> makeFolder(const QString& folder);

    // Takes every access of others from the app's own regular file at `path`, which an earlier version may
    // have left readable by all; the owner's own read and write permissions stay as they are. Anything else
    // is left alone: a link (never followed), a folder, a pipe, another user's file.
    static void makePrivate(const QString& path);

    // The contents of the app's file at `path`, none when nothing is there. Fails, saying why (for the
    // journal, after the path), when what is there is not a regular file (a link in its place is not
    // followed, a pipe is not waited on), holds more than `maximumBytes`, or cannot be read: the caller
    // treats it as unreadable.
    static std::expected<std::optional<QByteArray>, QString> read(const QString& path, qint64 maximumBytes);

    // Replaces the file at `path` atomically with `contents`, private, in a private folder. Fails when
    // something other than a regular file stands at the path: nothing is ever written through a link.
    [[nodiscard]] static std::expected<void, QString> write(const QString& path, const QByteArray& contents);

    // Moves whatever the app could not read out of the way (a link itself, not what it points to; never a
    // folder), to "<name>.unreadable" (or "-2", "-3", … when that is taken), so that the next write does
    // not destroy what the user may still recover. Returns where it went; nothing happens when nothing is
    // there.
    [[nodiscard]] static std::expected<QString, QString> moveAside(const QString& path);
};

} // namespace vorla

/*
 * Looks in Qt's plugin folder for a matching file name without loading it, so a match shows
 * presence only.
 */
#include "Platform/WaylandDisplay.h"

#include <QDir>
#include <QLibraryInfo>

namespace vorla::wayland {

bool hasPlatformPlugin() {
    const QDir platforms(QLibraryInfo::path(QLibraryInfo::PluginsPath) + QStringLiteral("/platforms"));
    return !platforms.entryList({QStringLiteral("libqwayland-*.so")}, QDir::Files).isEmpty();
}

} // namespace vorla::wayland

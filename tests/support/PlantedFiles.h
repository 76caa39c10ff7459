#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <functional>
#include <sys/stat.h>

namespace vorla::testing {

// What can stand where the app keeps one of its own small files, other than a file the app wrote: a link
// to a file of the user's that a write must not replace, a pipe that never answers a reader, a link to a
// device that never ends, and a file larger than any the app writes.
struct PlantedFile {
    const char* name;
    std::function<void(const QString& path)> plant;
};

inline QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// `victim` is the user's file that the link points to; it must come out of every case unchanged.
inline QList<PlantedFile> plantedFiles(const QString& victim) {
    return {
        {"a link to another file", [victim](const QString& path) { QFile::link(victim, path); }},
        {"a pipe", [](const QString& path) { mkfifo(QFile::encodeName(path).constData(), 0600); }},
        {"a link to an endless device",
         [](const QString& path) { QFile::link(QStringLiteral("/dev/zero"), path); }},
        {"a file larger than any the app writes",
         [](const QString& path) {
             QFile file(path);
             if (file.open(QIODevice::WriteOnly)) {
                 // Well-formed, so only its size can tell it apart.
                 file.write("{\"padding\": \"" + QByteArray(17 * 1024 * 1024, 'x') + "\"}");
             }
         }},
    };
}

// Plants one case at `path`, in a folder of its own, after clearing what an earlier case left.
inline void plant(const PlantedFile& planted, const QString& path) {
    const QDir folder = QFileInfo(path).absoluteDir();
    for (const QFileInfo& entry : folder.entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        QFile::remove(entry.filePath());
    }
    QDir().mkpath(folder.path());
    planted.plant(path);
}

} // namespace vorla::testing

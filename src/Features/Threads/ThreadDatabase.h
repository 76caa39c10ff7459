#pragma once

#include "Foundation/Sqlite/SqliteConnection.h"

#include <QString>
#include <expected>
#include <memory>
#include <optional>

namespace vorla {

// Opens the database of threads, events, Places and tags and brings its schema up to date.
struct ThreadDatabase {
    ThreadDatabase() = delete;

    // A file database at `filePath` (its folder is created when missing), or a private in-memory
    // database when there is no path. Returns once every migration has been applied; a failed
    // migration closes the database and is returned as the error.
    static std::expected<std::shared_ptr<SqliteConnection>, SqliteError>
    open(const std::optional<QString>& filePath);
};

} // namespace vorla

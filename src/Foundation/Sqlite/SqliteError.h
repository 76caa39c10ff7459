#pragma once

#include <QString>

namespace vorla {

// A failure of the database layer: the SQLite result code (0 when the failure was found by our own
// code, such as a row that cannot be decoded) and the text shown as the store's load error.
struct SqliteError {
    int code = 0;
    QString message;

    friend bool operator==(const SqliteError&, const SqliteError&) = default;
};

} // namespace vorla

#pragma once

#include "Foundation/Sqlite/SqliteConnection.h"

#include <gtest/gtest.h>
#include <initializer_list>

namespace vorla::testing {

// Makes every later insert, update and delete on the given tables fail inside SQLite, the way a full disk or
// a read-only file fails a save.
inline void refuseWrites(SqliteConnection& connection,
                         std::initializer_list<const char*> tables = {"threads", "events"}) {
    for (const char* table : tables) {
        for (const char* operation : {"INSERT", "UPDATE", "DELETE"}) {
            const QByteArray sql = QByteArray("CREATE TRIGGER refuse") + operation + table + " BEFORE " +
                                   operation + " ON " + table + " BEGIN SELECT RAISE(ABORT, 'refused'); END";
            ASSERT_TRUE(connection.execute(sql).has_value()) << sql.constData();
        }
    }
}

} // namespace vorla::testing

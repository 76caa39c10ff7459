#pragma once

#include "Foundation/Sqlite/SqliteConnection.h"
#include "Foundation/Sqlite/SqliteTable.h"

#include <QList>
#include <expected>
#include <string>

namespace vorla {

// The steps every saver and loader of records takes with one statement of the connection's cache.

// Runs the statement with the record's columns bound in its table's order.
template <class Record>
std::expected<void, SqliteError> runWithRecord(SqliteConnection& connection, const std::string& sql,
                                               const Record& record) {
    auto statement = connection.statement(sql);
    if (!statement) {
        return std::unexpected(statement.error());
    }
    Record::table().bind(**statement, record);
    return (*statement)->run();
}

// Runs the statement with one value bound to its only parameter, such as the key of the rows to delete.
template <class Value>
std::expected<void, SqliteError> runWithValue(SqliteConnection& connection, const std::string& sql,
                                              const Value& value) {
    auto statement = connection.statement(sql);
    if (!statement) {
        return std::unexpected(statement.error());
    }
    SqliteCodec<Value>::bind(**statement, 0, value);
    return (*statement)->run();
}

// Every row the bound statement gives, read as records.
template <class Record> std::expected<QList<Record>, SqliteError> readRecords(SqliteStatement& statement) {
    QList<Record> records;
    while (true) {
        const auto row = statement.step();
        if (!row) {
            return std::unexpected(row.error());
        }
        if (!*row) {
            return records;
        }
        auto record = Record::table().read(statement);
        if (!record) {
            return std::unexpected(record.error());
        }
        records.append(std::move(*record));
    }
}

// Every row of a statement without parameters, read as records.
template <class Record>
std::expected<QList<Record>, SqliteError> selectRecords(SqliteConnection& connection,
                                                        const std::string& sql) {
    auto statement = connection.statement(sql);
    if (!statement) {
        return std::unexpected(statement.error());
    }
    return readRecords<Record>(**statement);
}

} // namespace vorla

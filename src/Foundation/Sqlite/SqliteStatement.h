#pragma once

#include "Foundation/Sqlite/SqliteError.h"

#include <QByteArray>
#include <QString>
#include <expected>

struct sqlite3_stmt;

namespace vorla {

// One prepared statement, finalised when destroyed. Parameter and column indices are 0-based here,
// whatever SQLite counts from, so that a table description can walk its columns with one index.
class SqliteStatement {
public:
    explicit SqliteStatement(sqlite3_stmt* statement)
        : m_statement(statement) {}
    ~SqliteStatement();
    SqliteStatement(SqliteStatement&& other) noexcept;
    SqliteStatement& operator=(SqliteStatement&& other) noexcept;
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;

    void bindNull(int index);
    void bindInt64(int index, qint64 value);
    void bindDouble(int index, double value);
    void bindText(int index, const QString& value);
    void bindUtf8(int index, QByteArrayView utf8);
    void bindBlob(int index, const QByteArray& value);

    // True when a row is ready to be read, false when the statement has finished.
    [[nodiscard]] std::expected<bool, SqliteError> step();
    // Steps until the statement has finished, ignoring any rows.
    [[nodiscard]] std::expected<void, SqliteError> run();

    bool isNull(int column) const;
    qint64 int64(int column) const;
    double real(int column) const;
    QString text(int column) const;
    // The column's text as SQLite holds it, valid until the next step or reset.
    QByteArrayView utf8(int column) const;
    QByteArray blob(int column) const;
    QString columnName(int column) const;

    // Makes the statement ready to run again with fresh bindings.
    void reset();

private:
    SqliteError lastError() const;

    sqlite3_stmt* m_statement = nullptr;
};

} // namespace vorla

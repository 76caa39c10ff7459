#pragma once

#include "Foundation/Sqlite/SqliteError.h"
#include "Foundation/Sqlite/SqliteStatement.h"
#include "Foundation/Sqlite/SqliteTableSql.h"
#include "Foundation/Uuid.h"

#include <QByteArray>
#include <QString>
#include <QUuid>
#include <array>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>

namespace vorla {

// How one field type is bound to a parameter and read back from a column that is not NULL.
// Specialise it for further types next to the records that use them.
template <class T> struct SqliteCodec;

template <> struct SqliteCodec<qint64> {
    static void bind(SqliteStatement& statement, int index, qint64 value) {
        statement.bindInt64(index, value);
    }
    static std::expected<qint64, SqliteError> read(const SqliteStatement& statement, int column) {
        return statement.int64(column);
    }
};

template <> struct SqliteCodec<double> {
    static void bind(SqliteStatement& statement, int index, double value) {
        statement.bindDouble(index, value);
    }
    static std::expected<double, SqliteError> read(const SqliteStatement& statement, int column) {
        return statement.real(column);
    }
};

template <> struct SqliteCodec<QString> {
    static void bind(SqliteStatement& statement, int index, const QString& value) {
        statement.bindText(index, value);
    }
    static std::expected<QString, SqliteError> read(const SqliteStatement& statement, int column) {
        return statement.text(column);
    }
};

template <> struct SqliteCodec<QByteArray> {
    static void bind(SqliteStatement& statement, int index, const QByteArray& value) {
        statement.bindBlob(index, value);
    }
    static std::expected<QByteArray, SqliteError> read(const SqliteStatement& statement, int column) {
        return statement.blob(column);
    }
};

// Identifiers are stored as lower-case text and read in either case.
template <> struct SqliteCodec<QUuid> {
    // Straight between the column's bytes and the id: a load reads several ids per row.
    static void bind(SqliteStatement& statement, int index, const QUuid& value) {
        const std::array<char, 36> text = uuid::lowerBytes(value);
        statement.bindUtf8(index, QByteArrayView(text.data(), qsizetype(text.size())));
    }
    static std::expected<QUuid, SqliteError> read(const SqliteStatement& statement, int column) {
        const QByteArrayView bytes = statement.utf8(column);
        if (auto parsed = uuid::parse(QLatin1StringView(bytes))) {
            return *parsed;
        }
        const QString text = QString::fromUtf8(bytes);
        return std::unexpected(SqliteError{
            0, QStringLiteral("Invalid UUID \"%1\" in column %2").arg(text, statement.columnName(column))});
    }
};

// An absent value is NULL.
template <class T> struct SqliteCodec<std::optional<T>> {
    static void bind(SqliteStatement& statement, int index, const std::optional<T>& value) {
        if (value) {
            SqliteCodec<T>::bind(statement, index, *value);
        } else {
            statement.bindNull(index);
        }
    }
    static std::expected<std::optional<T>, SqliteError> read(const SqliteStatement& statement, int column) {
        if (statement.isNull(column)) {
            return std::nullopt;
        }
        return SqliteCodec<T>::read(statement, column);
    }
};

template <class T> inline constexpr bool isOptional = false;
template <class T> inline constexpr bool isOptional<std::optional<T>> = true;

template <class Record, class Field> struct SqliteColumn {
    std::string_view name;
    Field Record::*field;
};

template <class Record, class Field>
constexpr SqliteColumn<Record, Field> sqliteColumn(std::string_view name, Field Record::*field) {
    return {name, field};
}

// A record type's table: its name, its columns in order with the field each holds, and the primary
// key when the table has a single-column one. Every statement the program sends names the columns in
// this order, and rows are read back by position in the same order.
template <class Record, class... Fields> class SqliteTable {
public:
    constexpr SqliteTable(std::string_view name, std::optional<std::string_view> primaryKey,
                          SqliteColumn<Record, Fields>... columns)
        : m_name(name)
        , m_primaryKey(primaryKey)
        , m_columns(columns...)
        , m_columnNames{columns.name...} {}

    std::string_view name() const { return m_name; }

    // In the order the table happens to hold the rows.
    std::string selectAllSql() const { return sqliteTableSql::selectAll(m_name, m_columnNames); }

    std::string selectAllSql(std::string_view orderBy) const {
        return sqliteTableSql::selectAll(m_name, m_columnNames, orderBy);
    }

    std::string selectWhereSql(std::string_view column, std::string_view orderBy) const {
        return sqliteTableSql::selectWhere(m_name, m_columnNames, column, orderBy);
    }

    std::string insertSql() const { return sqliteTableSql::insert(m_name, m_columnNames); }

    // Inserts the row, or updates every other column of the row with the same primary key.
    std::string upsertSql() const { return sqliteTableSql::upsert(m_name, m_columnNames, *m_primaryKey); }

    std::string deleteWhereSql(std::string_view column) const {
        return sqliteTableSql::deleteWhere(m_name, column);
    }

    std::string deleteByPrimaryKeySql() const { return deleteWhereSql(*m_primaryKey); }

    void bind(SqliteStatement& statement, const Record& record) const {
        bindColumns(statement, record, std::index_sequence_for<Fields...>{});
    }

    // Reads the current row of a statement that selected this table's columns in order.
    std::expected<Record, SqliteError> read(const SqliteStatement& statement) const {
        Record record{};
        std::optional<SqliteError> failure;
        readColumns(statement, record, failure, std::index_sequence_for<Fields...>{});
        if (failure) {
            return std::unexpected(std::move(*failure));
        }
        return record;
    }

private:
    template <std::size_t... Index>
    void bindColumns(SqliteStatement& statement, const Record& record, std::index_sequence<Index...>) const {
        (SqliteCodec<Fields>::bind(statement, static_cast<int>(Index),
                                   record.*(std::get<Index>(m_columns).field)),
         ...);
    }

    template <std::size_t... Index>
    void readColumns(const SqliteStatement& statement, Record& record, std::optional<SqliteError>& failure,
                     std::index_sequence<Index...>) const {
        (readColumn<Fields>(statement, static_cast<int>(Index), std::get<Index>(m_columns), record, failure),
         ...);
    }

    template <class Field>
    void readColumn(const SqliteStatement& statement, int index, const SqliteColumn<Record, Field>& column,
                    Record& record, std::optional<SqliteError>& failure) const {
        if (failure) {
            return;
        }
        if constexpr (!isOptional<Field>) {
            if (statement.isNull(index)) {
                failure = SqliteError{0, QStringLiteral("Missing value in column %1.%2")
                                             .arg(QString::fromUtf8(m_name.data(), m_name.size()),
                                                  QString::fromUtf8(column.name.data(), column.name.size()))};
                return;
            }
        }
        auto value = SqliteCodec<Field>::read(statement, index);
        if (!value) {
            failure = std::move(value.error());
            return;
        }
        record.*(column.field) = std::move(*value);
    }

    std::string_view m_name;
    std::optional<std::string_view> m_primaryKey;
    std::tuple<SqliteColumn<Record, Fields>...> m_columns;
    std::array<std::string_view, sizeof...(Fields)> m_columnNames;
};

} // namespace vorla

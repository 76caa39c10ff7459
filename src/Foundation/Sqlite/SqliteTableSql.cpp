/*
 * Builds the SQL text for one table from its name and column names. Names go into the text in
 * quotes, while values stay as ? parameters to be bound later. One column order runs through the
 * select lists, the insert columns and the placeholders, which lets SqliteTable bind and read by
 * position.
 */
#include "Foundation/Sqlite/SqliteTableSql.h"

namespace vorla::sqliteTableSql {

namespace {

// The double quotes make SQLite take the name as an identifier, even when it is a keyword such as
// order.
std::string quoted(std::string_view identifier) {
    return '"' + std::string(identifier) + '"';
}

std::string columnList(std::span<const std::string_view> columns) {
    std::string list;
    for (const std::string_view column : columns) {
        list += (list.empty() ? "" : ", ") + quoted(column);
    }
    return list;
}

std::string placeholders(std::size_t count) {
    std::string list;
    for (std::size_t index = 0; index < count; ++index) {
        list += index == 0 ? "?" : ", ?";
    }
    return list;
}

} // namespace

std::string selectAll(std::string_view table, std::span<const std::string_view> columns) {
    return "SELECT " + columnList(columns) + " FROM " + quoted(table);
}

std::string selectAll(std::string_view table, std::span<const std::string_view> columns,
                      std::string_view orderBy) {
    return selectAll(table, columns) + " ORDER BY " + quoted(orderBy);
}

std::string selectWhere(std::string_view table, std::span<const std::string_view> columns,
                        std::string_view column, std::string_view orderBy) {
    return selectAll(table, columns) + " WHERE " + quoted(column) + " = ? ORDER BY " + quoted(orderBy);
}

std::string insert(std::string_view table, std::span<const std::string_view> columns) {
    return "INSERT INTO " + quoted(table) + " (" + columnList(columns) + ") VALUES (" +
           placeholders(columns.size()) + ")";
}

std::string upsert(std::string_view table, std::span<const std::string_view> columns,
                   std::string_view primaryKey) {
    std::string updates;
    for (const std::string_view column : columns) {
        // The key is left out because it already matches on a conflict. With columns id and name
        // and key id, the list is "name" = excluded."name", where excluded is the row that the
        // insert tried to add.
        if (column != primaryKey) {
            updates += (updates.empty() ? "" : ", ") + quoted(column) + " = excluded." + quoted(column);
        }
    }
    return insert(table, columns) + " ON CONFLICT (" + quoted(primaryKey) + ") DO UPDATE SET " + updates;
}

std::string deleteWhere(std::string_view table, std::string_view column) {
    return "DELETE FROM " + quoted(table) + " WHERE " + quoted(column) + " = ?";
}

} // namespace vorla::sqliteTableSql

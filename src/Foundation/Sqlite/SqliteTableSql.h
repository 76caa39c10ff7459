#pragma once

#include <span>
#include <string>
#include <string_view>

// The statements of one table, written from its name and its column names in order: the same text for
// every record type, so it is compiled once rather than once per table.
namespace vorla::sqliteTableSql {

std::string selectAll(std::string_view table, std::span<const std::string_view> columns);
std::string selectAll(std::string_view table, std::span<const std::string_view> columns,
                      std::string_view orderBy);
// The rows whose `column` equals the one parameter, ordered by `orderBy`.
std::string selectWhere(std::string_view table, std::span<const std::string_view> columns,
                        std::string_view column, std::string_view orderBy);
std::string insert(std::string_view table, std::span<const std::string_view> columns);
// Inserts the row, or updates every other column of the row with the same primary key.
std::string upsert(std::string_view table, std::span<const std::string_view> columns,
                   std::string_view primaryKey);
std::string deleteWhere(std::string_view table, std::string_view column);

} // namespace vorla::sqliteTableSql

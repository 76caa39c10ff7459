#pragma once

#include "Foundation/Sqlite/SqliteConnection.h"

#include <expected>
#include <type_traits>

namespace vorla {

// A write transaction, begun immediately (taking the write lock at once) and rolled back when it is
// destroyed without having been committed.
class SqliteTransaction {
public:
    [[nodiscard]] static std::expected<SqliteTransaction, SqliteError> begin(SqliteConnection& connection);

    ~SqliteTransaction();
    SqliteTransaction(SqliteTransaction&& other) noexcept;
    SqliteTransaction& operator=(SqliteTransaction&&) = delete;
    SqliteTransaction(const SqliteTransaction&) = delete;
    SqliteTransaction& operator=(const SqliteTransaction&) = delete;

    [[nodiscard]] std::expected<void, SqliteError> commit();

private:
    explicit SqliteTransaction(SqliteConnection& connection)
        : m_connection(&connection) {}

    SqliteConnection* m_connection;
};

// Runs `operation(connection)` inside one write transaction and returns its result after the commit.
// When the operation fails, or the commit does, the transaction is rolled back and the error returned.
// The operation returns std::expected<T, E>, where E can be made from a SqliteError.
template <class Operation>
auto inWriteTransaction(SqliteConnection& connection, Operation&& operation)
    -> std::invoke_result_t<Operation, SqliteConnection&> {
    using Result = std::invoke_result_t<Operation, SqliteConnection&>;
    using Error = typename Result::error_type;
    auto transaction = SqliteTransaction::begin(connection);
    if (!transaction) {
        return std::unexpected(Error(transaction.error()));
    }
    Result result = std::forward<Operation>(operation)(connection);
    if (!result) {
        return result;
    }
    if (auto committed = transaction->commit(); !committed) {
        return std::unexpected(Error(committed.error()));
    }
    return result;
}

} // namespace vorla

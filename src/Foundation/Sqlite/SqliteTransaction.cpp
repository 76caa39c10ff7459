/*
 * Ties a write transaction on a connection to the lifetime of one object, where a non-null
 * m_connection means that this object still has to end it.
 */
#include "Foundation/Sqlite/SqliteTransaction.h"

#include <utility>

namespace vorla {

std::expected<SqliteTransaction, SqliteError> SqliteTransaction::begin(SqliteConnection& connection) {
    if (auto begun = connection.execute("BEGIN IMMEDIATE"); !begun) {
        return std::unexpected(begun.error());
    }
    return SqliteTransaction(connection);
}

SqliteTransaction::~SqliteTransaction() {
    // A failed commit may already have ended the transaction; rolling back then would only fail.
    if (m_connection != nullptr && m_connection->isInTransaction()) {
        (void)m_connection->execute("ROLLBACK");
    }
}

// The emptied source skips the rollback in its destructor, leaving the transaction to the new
// object.
SqliteTransaction::SqliteTransaction(SqliteTransaction&& other) noexcept
    : m_connection(std::exchange(other.m_connection, nullptr)) {}

std::expected<void, SqliteError> SqliteTransaction::commit() {
    auto committed = m_connection->execute("COMMIT");
    // The pointer survives a failed COMMIT so that the destructor can still roll back.
    if (committed) {
        m_connection = nullptr;
    }
    return committed;
}

} // namespace vorla

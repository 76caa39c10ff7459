#pragma once

#include "Foundation/Sqlite/SqliteError.h"
#include "Foundation/Sqlite/SqliteStatement.h"

#include <QByteArray>
#include <QString>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

struct sqlite3;

namespace vorla {

class SqliteConnection;

// A statement borrowed from a connection's cache, reset and cleared again when the borrower is done.
class SqliteStatementLease {
public:
    explicit SqliteStatementLease(SqliteStatement& statement)
        : m_statement(&statement) {}
    ~SqliteStatementLease() {
        if (m_statement != nullptr) {
            m_statement->reset();
        }
    }
    SqliteStatementLease(SqliteStatementLease&& other) noexcept
        : m_statement(std::exchange(other.m_statement, nullptr)) {}
    SqliteStatementLease& operator=(SqliteStatementLease&&) = delete;
    SqliteStatementLease(const SqliteStatementLease&) = delete;
    SqliteStatementLease& operator=(const SqliteStatementLease&) = delete;

    SqliteStatement* operator->() const { return m_statement; }
    SqliteStatement& operator*() const { return *m_statement; }

private:
    SqliteStatement* m_statement;
};

// One connection to a SQLite database, with foreign-key enforcement on, used from one thread at a time: it
// takes no lock of its own on every call. Shared by whoever holds it; the database closes when the last
// holder lets it go.
class SqliteConnection {
public:
    // Creates the containing folder and the file when missing; write-ahead log, synchronous NORMAL.
    // A file that is not a database is reported, never overwritten.
    static std::expected<std::shared_ptr<SqliteConnection>, SqliteError> openFile(const QString& path);
    // A new, unnamed database private to this connection, lost when the connection closes.
    static std::expected<std::shared_ptr<SqliteConnection>, SqliteError> openInMemory();

    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    // Runs SQL text of one or more statements that take no parameters.
    [[nodiscard]] std::expected<void, SqliteError> execute(const QByteArray& sql);

    // The prepared statement for this SQL text, prepared on first use and kept for every later one.
    std::expected<SqliteStatementLease, SqliteError> statement(std::string_view sql);

    // Called with the SQL text of every statement that has run, as it finishes (for tests and diagnostics).
    using TraceHandler = std::function<void(std::string_view sql)>;
    void setTraceHandler(TraceHandler handler);

    // The file of the database; none for a private in-memory one, which no second connection can reach.
    std::optional<QString> filePath() const;

    // Whether a transaction is open (SQLite is not in autocommit mode).
    bool isInTransaction() const;

private:
    explicit SqliteConnection(sqlite3* database)
        : m_database(database) {}
    static std::expected<std::shared_ptr<SqliteConnection>, SqliteError> open(const QByteArray& name,
                                                                              int flags);
    SqliteError lastError() const;
    static int trace(unsigned type, void* context, void* statement, void* duration);

    struct TransparentHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const { return std::hash<std::string_view>{}(text); }
    };

    sqlite3* m_database;
    std::unordered_map<std::string, std::unique_ptr<SqliteStatement>, TransparentHash, std::equal_to<>>
        m_statements;
    TraceHandler m_traceHandler;
};

} // namespace vorla

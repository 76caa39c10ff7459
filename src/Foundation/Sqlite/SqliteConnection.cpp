#include "Foundation/Sqlite/SqliteConnection.h"

#include "Foundation/PrivateFiles.h"

#include <QFileInfo>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vorla {

namespace {

constexpr int busyTimeoutMilliseconds = 5000;

SqliteError errorOf(sqlite3* database, int code) {
    if (database == nullptr) {
        return {code, QString::fromUtf8(sqlite3_errstr(code))};
    }
    return {sqlite3_extended_errcode(database), QString::fromUtf8(sqlite3_errmsg(database))};
}

// Why a database file that SQLite could open only for reading cannot be written, in words the user can
// act on.
QString whyNotWritable(const QByteArray& path) {
    struct stat status {};
    if (stat(path.constData(), &status) == 0) {
        if (status.st_uid != geteuid()) {
            return QStringLiteral("it belongs to another user");
        }
        if ((status.st_mode & S_IWUSR) == 0) {
            return QStringLiteral("the file is read-only");
        }
    }
    // A read-only file system, for one.
    return QStringLiteral("the system allows reading it only");
}

} // namespace

std::expected<std::shared_ptr<SqliteConnection>, SqliteError> SqliteConnection::open(const QByteArray& name,
                                                                                     int flags) {
    sqlite3* database = nullptr;
    const int result = sqlite3_open_v2(name.constData(), &database,
                                       flags | SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE |
                                           SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE,
                                       nullptr);
    if (result != SQLITE_OK) {
        SqliteError error = errorOf(database, result);
        sqlite3_close_v2(database);
        return std::unexpected(std::move(error));
    }
    // A double-quoted name that matches no column must fail rather than quietly read as a text literal.
    sqlite3_db_config(database, SQLITE_DBCONFIG_DQS_DML, 0, nullptr);
    sqlite3_db_config(database, SQLITE_DBCONFIG_DQS_DDL, 0, nullptr);
    // A backup or a second copy of the app may hold the file for a moment; waiting beats failing.
    sqlite3_busy_timeout(database, busyTimeoutMilliseconds);
    auto connection = std::shared_ptr<SqliteConnection>(new SqliteConnection(database));
    if (auto enabled = connection->execute("PRAGMA foreign_keys = ON"); !enabled) {
        return std::unexpected(enabled.error());
    }
    return connection;
}

std::expected<std::shared_ptr<SqliteConnection>, SqliteError>
SqliteConnection::openFile(const QString& path) {
    if (auto folder = PrivateFiles::makeFolder(QFileInfo(path).absolutePath()); !folder) {
        return std::unexpected(SqliteError{SQLITE_CANTOPEN, folder.error()});
    }
    // SQLite gives its log and shared-memory files the database file's permissions, so a private database
    // file keeps all three private; files an earlier version left readable are closed off here.
    if (!QFile::exists(path)) {
        QFile created(path);
        if (!created.open(QIODevice::WriteOnly | QIODevice::NewOnly, PrivateFiles::filePermissions)) {
            return std::unexpected(SqliteError{
                SQLITE_CANTOPEN, QStringLiteral("Could not create %1: %2").arg(path, created.errorString())});
        }
    }
    for (const QString& file : {path, path + QStringLiteral("-wal"), path + QStringLiteral("-shm")}) {
        PrivateFiles::makePrivate(file);
    }
    auto connection = open(QFile::encodeName(path), 0);
    if (!connection) {
        return connection;
    }
    // SQLite opens a file it may not write read-only without a word, and every later save would fail.
    if (sqlite3_db_readonly((*connection)->m_database, "main") == 1) {
        return std::unexpected(
            SqliteError{SQLITE_READONLY, QStringLiteral("The database %1 cannot be written: %2.")
                                             .arg(path, whyNotWritable(QFile::encodeName(path)))});
    }
    // Switching to the write-ahead log reads the header first, so a file that is not a database
    // fails here before anything is written to it.
    auto journal = (*connection)->statement("PRAGMA journal_mode = WAL");
    if (!journal) {
        return std::unexpected(journal.error());
    }
    const auto stepped = (*journal)->step();
    if (!stepped) {
        return std::unexpected(stepped.error());
    }
    if (!*stepped || (*journal)->text(0) != u"wal") {
        return std::unexpected(SqliteError{
            SQLITE_ERROR, QStringLiteral("Could not switch the database to write-ahead logging.")});
    }
    if (auto synchronous = (*connection)->execute("PRAGMA synchronous = NORMAL"); !synchronous) {
        return std::unexpected(synchronous.error());
    }
    return connection;
}

std::expected<std::shared_ptr<SqliteConnection>, SqliteError> SqliteConnection::openInMemory() {
    return open(":memory:", SQLITE_OPEN_MEMORY);
}

SqliteConnection::~SqliteConnection() {
    m_statements.clear();
    sqlite3_close_v2(m_database);
}

std::expected<void, SqliteError> SqliteConnection::execute(const QByteArray& sql) {
    const int result = sqlite3_exec(m_database, sql.constData(), nullptr, nullptr, nullptr);
    if (result != SQLITE_OK) {
        return std::unexpected(lastError());
    }
    return {};
}

std::expected<SqliteStatementLease, SqliteError> SqliteConnection::statement(std::string_view sql) {
    auto cached = m_statements.find(sql);
    if (cached == m_statements.end()) {
        sqlite3_stmt* prepared = nullptr;
        const int result = sqlite3_prepare_v3(m_database, sql.data(), static_cast<int>(sql.size()),
                                              SQLITE_PREPARE_PERSISTENT, &prepared, nullptr);
        if (result != SQLITE_OK) {
            return std::unexpected(lastError());
        }
        cached = m_statements.emplace(std::string(sql), std::make_unique<SqliteStatement>(prepared)).first;
    }
    return SqliteStatementLease(*cached->second);
}

void SqliteConnection::setTraceHandler(TraceHandler handler) {
    m_traceHandler = std::move(handler);
    if (m_traceHandler) {
        // Reported when a statement finishes, once: the start of a statement is also reported for each
        // foreign-key cascade it sets off, which would count one DELETE as several.
        sqlite3_trace_v2(m_database, SQLITE_TRACE_PROFILE, &SqliteConnection::trace, this);
    } else {
        sqlite3_trace_v2(m_database, 0, nullptr, nullptr);
    }
}

int SqliteConnection::trace(unsigned /*type*/, void* context, void* statement, void* /*duration*/) {
    static_cast<SqliteConnection*>(context)->m_traceHandler(
        sqlite3_sql(static_cast<sqlite3_stmt*>(statement)));
    return 0;
}

std::optional<QString> SqliteConnection::filePath() const {
    const char* path = sqlite3_db_filename(m_database, "main");
    if (path == nullptr || *path == '\0') {
        return std::nullopt;
    }
    return QString::fromUtf8(path);
}

bool SqliteConnection::isInTransaction() const {
    return sqlite3_get_autocommit(m_database) == 0;
}

SqliteError SqliteConnection::lastError() const {
    return errorOf(m_database, SQLITE_ERROR);
}

} // namespace vorla

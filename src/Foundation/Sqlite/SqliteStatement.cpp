/*
 * Owns one prepared statement and carries values between Qt types and SQLite. Parameters are bound
 * first, `step` or `run` then executes, and columns can be read while `step` has returned true.
 * `reset` makes the statement ready for another round with new values. Parameters and columns both
 * count from 0 here.
 */
#include "Foundation/Sqlite/SqliteStatement.h"

#include <QStringDecoder>
#include <sqlite3.h>
#include <utility>

namespace vorla {

// Finalizing a null handle does nothing, so a moved-from statement can be destroyed.
SqliteStatement::~SqliteStatement() {
    sqlite3_finalize(m_statement);
}

SqliteStatement::SqliteStatement(SqliteStatement&& other) noexcept
    : m_statement(std::exchange(other.m_statement, nullptr)) {}

SqliteStatement& SqliteStatement::operator=(SqliteStatement&& other) noexcept {
    if (this != &other) {
        // The statement held so far is finalized before its handle is overwritten, or it would
        // leak; the self-assignment test keeps that from destroying the handle being moved.
        sqlite3_finalize(m_statement);
        m_statement = std::exchange(other.m_statement, nullptr);
    }
    return *this;
}

void SqliteStatement::bindNull(int index) {
    // SQLite numbers parameters from 1, so index 0 here is its parameter 1; column numbers need no
    // such shift.
    sqlite3_bind_null(m_statement, index + 1);
}

void SqliteStatement::bindInt64(int index, qint64 value) {
    sqlite3_bind_int64(m_statement, index + 1, value);
}

void SqliteStatement::bindDouble(int index, double value) {
    sqlite3_bind_double(m_statement, index + 1, value);
}

void SqliteStatement::bindText(int index, const QString& value) {
    // The UTF-8 copy is a temporary that dies with this call, which works because `bindUtf8` has
    // SQLite make its own copy.
    bindUtf8(index, value.toUtf8());
}

void SqliteStatement::bindUtf8(int index, QByteArrayView utf8) {
    // SQLite binds a null pointer as NULL: an empty text must stay an empty text.
    sqlite3_bind_text64(m_statement, index + 1, utf8.isNull() ? "" : utf8.data(),
                        static_cast<sqlite3_uint64>(utf8.size()), SQLITE_TRANSIENT, SQLITE_UTF8);
}

void SqliteStatement::bindBlob(int index, const QByteArray& value) {
    // An empty QByteArray may have no data pointer, and SQLite binds a null pointer as NULL: an
    // empty blob must stay an empty blob.
    static constexpr char empty = 0;
    const char* bytes = value.isEmpty() ? &empty : value.constData();
    sqlite3_bind_blob64(m_statement, index + 1, bytes, static_cast<sqlite3_uint64>(value.size()),
                        SQLITE_TRANSIENT);
}

std::expected<bool, SqliteError> SqliteStatement::step() {
    switch (sqlite3_step(m_statement)) {
    case SQLITE_ROW:
        return true;
    case SQLITE_DONE:
        return false;
    default:
        return std::unexpected(lastError());
    }
}

// Steps to the end and drops any rows, because a statement that returns rows has finished only
// once it reports done.
std::expected<void, SqliteError> SqliteStatement::run() {
    while (true) {
        const auto stepped = step();
        if (!stepped) {
            return std::unexpected(stepped.error());
        }
        if (!*stepped) {
            return {};
        }
    }
}

// Ask this before reading the column: a NULL reads as 0 or as empty, and SQLite leaves the type
// undefined after a read has converted the value.
bool SqliteStatement::isNull(int column) const {
    return sqlite3_column_type(m_statement, column) == SQLITE_NULL;
}

qint64 SqliteStatement::int64(int column) const {
    return sqlite3_column_int64(m_statement, column);
}

double SqliteStatement::real(int column) const {
    return sqlite3_column_double(m_statement, column);
}

// Decodes into a string of its own, which outlives the row, unlike the view from `utf8`.
QString SqliteStatement::text(int column) const {
    // A stored text may well start with U+FEFF: it is the user's character, not a byte order mark.
    QStringDecoder decoder(QStringDecoder::Utf8,
                           QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    return decoder.decode(utf8(column));
}

// The view points into SQLite's memory and ends with the next step, reset or converting read of
// the column. The text is fetched before its length, since fetching may convert the value and
// change its byte count.
QByteArrayView SqliteStatement::utf8(int column) const {
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(m_statement, column));
    return QByteArrayView(bytes, sqlite3_column_bytes(m_statement, column));
}

QByteArray SqliteStatement::blob(int column) const {
    const auto* bytes = static_cast<const char*>(sqlite3_column_blob(m_statement, column));
    return QByteArray(bytes, sqlite3_column_bytes(m_statement, column));
}

QString SqliteStatement::columnName(int column) const {
    return QString::fromUtf8(sqlite3_column_name(m_statement, column));
}

// Resetting alone keeps the bound values, so they are cleared too; a parameter left unbound next
// time is then NULL, not the previous value.
void SqliteStatement::reset() {
    sqlite3_reset(m_statement);
    sqlite3_clear_bindings(m_statement);
}

// The error belongs to the connection, so it must be read before another call on that connection
// replaces it.
SqliteError SqliteStatement::lastError() const {
    sqlite3* database = sqlite3_db_handle(m_statement);
    return {sqlite3_extended_errcode(database), QString::fromUtf8(sqlite3_errmsg(database))};
}

} // namespace vorla

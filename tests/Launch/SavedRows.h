#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <sqlite3.h>

namespace vorla {

// One column of a row as SQLite holds it: a number, a text, bytes, or a null QVariant for NULL.
inline QVariant savedValue(sqlite3_stmt& statement, int column) {
    switch (sqlite3_column_type(&statement, column)) {
    case SQLITE_NULL:
        return {};
    case SQLITE_INTEGER:
        return qint64(sqlite3_column_int64(&statement, column));
    case SQLITE_FLOAT:
        return sqlite3_column_double(&statement, column);
    case SQLITE_BLOB: {
        // The bytes are counted once the value is read, in the form it was read in.
        const auto* bytes = static_cast<const char*>(sqlite3_column_blob(&statement, column));
        return QByteArray(bytes, sqlite3_column_bytes(&statement, column));
    }
    default: {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(&statement, column));
        return QString::fromUtf8(text, sqlite3_column_bytes(&statement, column));
    }
    }
}

// The rows a query reads from the app's database, `arguments` bound to its parameters as texts. Read the
// way another program would: read-only, beside the running app. No rows when the database cannot be opened
// or the query cannot run.
inline QList<QVariantList> savedRows(const QString& path, const char* query,
                                     const QStringList& arguments = {}) {
    sqlite3* opened = nullptr;
    const int result = sqlite3_open_v2(path.toUtf8().constData(), &opened, SQLITE_OPEN_READONLY, nullptr);
    const std::unique_ptr<sqlite3, decltype(&sqlite3_close)> database(opened, &sqlite3_close);
    if (result != SQLITE_OK) {
        return {};
    }
    sqlite3_stmt* prepared = nullptr;
    sqlite3_prepare_v2(database.get(), query, -1, &prepared, nullptr);
    const std::unique_ptr<sqlite3_stmt, decltype(&sqlite3_finalize)> statement(prepared, &sqlite3_finalize);
    if (!statement) {
        return {};
    }
    for (int index = 0; index < arguments.size(); ++index) {
        const QByteArray text = arguments[index].toUtf8();
        if (sqlite3_bind_text(statement.get(), index + 1, text.constData(), int(text.size()),
                              SQLITE_TRANSIENT) != SQLITE_OK) {
            return {};
        }
    }
    QList<QVariantList> rows;
    while (sqlite3_step(statement.get()) == SQLITE_ROW) {
        QVariantList row;
        for (int column = 0; column < sqlite3_column_count(statement.get()); ++column) {
            row.append(savedValue(*statement, column));
        }
        rows.append(row);
    }
    return rows;
}

} // namespace vorla

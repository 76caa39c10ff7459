/*
 * Compares the names recorded in the database with the registered list, then runs what is missing
 * in registration order. An unknown recorded name stops everything before any migration runs. Each
 * migration's SQL, its record and the foreign-key check share one transaction, so a name is
 * recorded only together with its changes. Call `migrate` with no transaction open, since
 * enforcement could not be switched off inside one.
 */
#include "Foundation/Sqlite/SqliteMigrator.h"

#include "Foundation/Sqlite/SqliteTransaction.h"

#include <algorithm>
#include <sqlite3.h>

namespace vorla {

namespace {

std::expected<void, SqliteError> checkForeignKeys(SqliteConnection& connection) {
    auto check = connection.statement("PRAGMA foreign_key_check");
    if (!check) {
        return std::unexpected(check.error());
    }
    const auto violation = (*check)->step();
    if (!violation) {
        return std::unexpected(violation.error());
    }
    if (*violation) {
        return std::unexpected(SqliteError{
            SQLITE_CONSTRAINT_FOREIGNKEY,
            QStringLiteral("FOREIGN KEY constraint failed: a row of %1 refers to a missing row of %2")
                .arg((*check)->text(0), (*check)->text(2))});
    }
    return {};
}

} // namespace

void SqliteMigrator::registerMigration(QString name, QByteArray sql) {
    m_migrations.append({std::move(name), std::move(sql)});
}

// Needs the table to exist, which `migrate` ensures first. New rows get growing rowids, so sorting
// by rowid gives the order of application.
std::expected<QStringList, SqliteError> SqliteMigrator::appliedMigrations(SqliteConnection& connection) {
    auto select = connection.statement("SELECT identifier FROM appliedMigrations ORDER BY rowid");
    if (!select) {
        return std::unexpected(select.error());
    }
    QStringList names;
    while (true) {
        const auto row = (*select)->step();
        if (!row) {
            return std::unexpected(row.error());
        }
        if (!*row) {
            return names;
        }
        names.append((*select)->text(0));
    }
}

std::expected<void, SqliteError> SqliteMigrator::migrate(SqliteConnection& connection) const {
    if (auto created = connection.execute(
            "CREATE TABLE IF NOT EXISTS appliedMigrations (identifier TEXT NOT NULL PRIMARY KEY)");
        !created) {
        return created;
    }
    const auto applied = appliedMigrations(connection);
    if (!applied) {
        return std::unexpected(applied.error());
    }
    // A later version changed the schema in ways this one cannot know: writing would risk the user's
    // data, so the file is left exactly as it is.
    for (const QString& name : *applied) {
        // Names are compared exactly: renaming or dropping a migration that has been released
        // makes every database that recorded it fail here.
        if (std::ranges::none_of(m_migrations, [&](const Migration& known) { return known.name == name; })) {
            return std::unexpected(
                SqliteError{SQLITE_ERROR, QStringLiteral("The database was saved by a newer version of "
                                                         "Vorla. Update Vorla to open it.")});
        }
    }
    for (const Migration& migration : m_migrations) {
        // With A, B and C registered and A and B recorded, only C runs.
        if (applied->contains(migration.name)) {
            continue;
        }
        // The pragma is a no-op inside a transaction, so it is switched around the migration's one.
        if (auto suspended = connection.execute("PRAGMA foreign_keys = OFF"); !suspended) {
            // With enforcement on, dropping a parent table to rebuild it would first delete its
            // rows and could set off cascades.
            return suspended;
        }
        const auto result = apply(connection, migration);
        // Enforcement comes back before the result is looked at, so a failed migration does not
        // leave the connection without it. The migration's own error is reported first.
        const auto restored = connection.execute("PRAGMA foreign_keys = ON");
        if (!result) {
            return result;
        }
        if (!restored) {
            return restored;
        }
    }
    return {};
}

std::expected<void, SqliteError> SqliteMigrator::apply(SqliteConnection& connection,
                                                       const Migration& migration) {
    return inWriteTransaction(connection, [&](SqliteConnection& open) -> std::expected<void, SqliteError> {
        if (auto executed = open.execute(migration.sql); !executed) {
            return executed;
        }
        auto record = open.statement("INSERT INTO appliedMigrations (identifier) VALUES (?)");
        if (!record) {
            return std::unexpected(record.error());
        }
        (*record)->bindText(0, migration.name);
        if (auto recorded = (*record)->run(); !recorded) {
            return recorded;
        }
        // The check comes last, while the transaction is still open, so a violation is returned as
        // its failure and undoes both the schema change and the record.
        return checkForeignKeys(open);
    });
}

} // namespace vorla

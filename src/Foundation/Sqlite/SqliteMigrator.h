#pragma once

#include "Foundation/Sqlite/SqliteConnection.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <expected>

namespace vorla {

// Brings a schema up to date through an ordered list of named migrations. Each migration that is not
// yet recorded runs once, in its own transaction, with foreign-key enforcement suspended and the whole
// database's foreign keys checked before it commits. The first failure rolls that migration back and
// stops; the ones committed before it stay. Applied names are kept in the table `appliedMigrations`.
class SqliteMigrator {
public:
    void registerMigration(QString name, QByteArray sql);
    [[nodiscard]] std::expected<void, SqliteError> migrate(SqliteConnection& connection) const;

    // The names recorded in the database, in the order they were applied.
    static std::expected<QStringList, SqliteError> appliedMigrations(SqliteConnection& connection);

private:
    struct Migration {
        QString name;
        QByteArray sql;
    };

    [[nodiscard]] static std::expected<void, SqliteError> apply(SqliteConnection& connection,
                                                                const Migration& migration);

    QList<Migration> m_migrations;
};

} // namespace vorla

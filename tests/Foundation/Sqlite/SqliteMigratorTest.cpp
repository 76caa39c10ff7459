/*
 * Registers named SQL migrations on a SqliteMigrator and runs them against an in-memory database.
 * After each run the tests ask which names were recorded, which tables exist and whether foreign
 * keys are enforced again. Where it matters that nothing was written, a trace handler collects the
 * SQL and the tests look for BEGIN IMMEDIATE. Names are registered in the order in which they are
 * to run.
 */
#include "Foundation/Sqlite/SqliteMigrator.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace vorla {
namespace {

class SqliteMigratorTest : public ::testing::Test {
protected:
    void SetUp() override { m_connection = *SqliteConnection::openInMemory(); }

    // Gives the recorded names in order, so the tests compare whole lists and not just membership.
    QStringList applied() { return *SqliteMigrator::appliedMigrations(*m_connection); }

    // Looks in SQLite's own schema table, where the name can be bound as a value, which is not
    // possible for a table name in FROM.
    bool hasTable(const char* name) {
        auto statement = m_connection->statement("SELECT count(*) FROM sqlite_schema WHERE name = ?");
        (*statement)->bindText(0, QString::fromUtf8(name));
        (void)(*statement)->step();
        return (*statement)->int64(0) == 1;
    }

    // Gives 1 while the connection enforces foreign keys and 0 while it does not.
    qint64 foreignKeys() {
        auto statement = m_connection->statement("PRAGMA foreign_keys");
        (void)(*statement)->step();
        return (*statement)->int64(0);
    }

    std::shared_ptr<SqliteConnection> m_connection;
};

TEST_F(SqliteMigratorTest, AppliesMissingMigrationsOnceInOrder) {
    SqliteMigrator first;
    first.registerMigration(QStringLiteral("one"), "CREATE TABLE a (x INTEGER)");
    ASSERT_TRUE(first.migrate(*m_connection));

    // The copy brings along the migration already applied, as a later release with a longer list
    // would.
    SqliteMigrator later = first;
    later.registerMigration(QStringLiteral("two"), "CREATE TABLE b (x INTEGER);\nINSERT INTO b VALUES (1)");
    // Alters the table made by the migration before it, so it can succeed only if the two run in
    // the order of registration.
    later.registerMigration(QStringLiteral("three"), "ALTER TABLE b ADD COLUMN y TEXT");
    std::vector<std::string> statements;
    m_connection->setTraceHandler([&](std::string_view sql) { statements.emplace_back(sql); });
    ASSERT_TRUE(later.migrate(*m_connection));
    EXPECT_EQ(applied(), (QStringList{u"one"_qs, u"two"_qs, u"three"_qs}));
    EXPECT_EQ(std::ranges::count(statements, "CREATE TABLE a (x INTEGER)"), 0);

    statements.clear();
    ASSERT_TRUE(later.migrate(*m_connection));
    // With nothing left to apply, migrate() must not even open a write transaction, which would
    // take the lock from other connections.
    EXPECT_EQ(std::ranges::count(statements, "BEGIN IMMEDIATE"), 0);
}

TEST_F(SqliteMigratorTest, ADatabaseOfANewerVersionIsRefusedAndLeftUntouched) {
    SqliteMigrator newer;
    newer.registerMigration(QStringLiteral("one"), "CREATE TABLE a (x INTEGER)");
    newer.registerMigration(QStringLiteral("from the future"), "CREATE TABLE future (x INTEGER)");
    ASSERT_TRUE(newer.migrate(*m_connection));

    SqliteMigrator older;
    older.registerMigration(QStringLiteral("one"), "CREATE TABLE a (x INTEGER)");
    // The database holds a name this migrator does not know, and this one is missing from it. The
    // unknown name has to win: the missing migration is not applied.
    older.registerMigration(QStringLiteral("two"), "CREATE TABLE b (x INTEGER)");
    std::vector<std::string> statements;
    m_connection->setTraceHandler([&](std::string_view sql) { statements.emplace_back(sql); });
    const auto result = older.migrate(*m_connection);
    // Cleared before the helpers below run their own queries, so the list holds only what
    // migrate() ran.
    m_connection->setTraceHandler({});
    ASSERT_FALSE(result.has_value());
    EXPECT_TRUE(result.error().message.contains(u"newer version")) << result.error().message.toStdString();
    EXPECT_FALSE(hasTable("b"));
    EXPECT_EQ(applied(), (QStringList{u"one"_qs, u"from the future"_qs}));
    EXPECT_EQ(std::ranges::count(statements, "BEGIN IMMEDIATE"), 0);
}

TEST_F(SqliteMigratorTest, FailureRollsBackThatMigrationAndStops) {
    SqliteMigrator migrator;
    migrator.registerMigration(QStringLiteral("good"), "CREATE TABLE a (x INTEGER)");
    migrator.registerMigration(QStringLiteral("bad"),
                               "CREATE TABLE b (x INTEGER);\nINSERT INTO nowhere VALUES (1)");
    migrator.registerMigration(QStringLiteral("after"), "CREATE TABLE c (x INTEGER)");
    // The first statement of the second migration works and the next one fails. SQLite rolls back
    // schema changes too, so table b disappears, while table a from the earlier migration stays
    // and c is never made.
    const auto result = migrator.migrate(*m_connection);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(applied(), QStringList{u"good"_qs});
    EXPECT_TRUE(hasTable("a"));
    EXPECT_FALSE(hasTable("b"));
    EXPECT_FALSE(hasTable("c"));
    EXPECT_EQ(foreignKeys(), 1);
    EXPECT_FALSE(m_connection->isInTransaction());
}

TEST_F(SqliteMigratorTest, ForeignKeysAreSuspendedDuringAMigrationAndCheckedBeforeCommit) {
    SqliteMigrator migrator;
    migrator.registerMigration(QStringLiteral("parents"),
                               "CREATE TABLE parent (id INTEGER PRIMARY KEY);\n"
                               "CREATE TABLE child (parent INTEGER REFERENCES parent(id))");
    // Rows may point at a parent that the same migration creates later.
    migrator.registerMigration(QStringLiteral("reordered"),
                               "INSERT INTO child VALUES (1);\nINSERT INTO parent VALUES (1)");
    // With the keys enforced as usual, the child row would fail at its own insert because its
    // parent comes one statement later.
    ASSERT_TRUE(migrator.migrate(*m_connection));
    EXPECT_EQ(foreignKeys(), 1);

    migrator.registerMigration(QStringLiteral("dangling"), "INSERT INTO child VALUES (2)");
    // Only the new migration is left to run. Its parent 2 does not exist, so the check before the
    // commit fails, and the count of 1 below is the child row from the earlier migration.
    const auto result = migrator.migrate(*m_connection);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error().code, SQLITE_CONSTRAINT_FOREIGNKEY);
    EXPECT_EQ(applied(), (QStringList{u"parents"_qs, u"reordered"_qs}));
    auto count = m_connection->statement("SELECT count(*) FROM child");
    (void)(*count)->step();
    EXPECT_EQ((*count)->int64(0), 1);
    EXPECT_EQ(foreignKeys(), 1);
}

} // namespace
} // namespace vorla

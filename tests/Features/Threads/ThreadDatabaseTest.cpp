/*
 * Opens thread databases in memory, at a new path and from an older file, then checks the rules
 * their tables enforce. Opening applies the pending migrations, so the tests read schema, recorded
 * names and rows back through plain SQL. One helper flattens each row to text, which lets a whole
 * result be compared as a list of strings. The older file is prepared through a raw connection
 * that runs no migrations, whereas the constraint tests start from a migrated in-memory database
 * filled with a few linked rows.
 */
#include "Features/Threads/ThreadDatabase.h"

#include "Foundation/Sqlite/SqliteMigrator.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace vorla {
namespace {

// Compared element by element with the names read back, so order counts as well as spelling. A
// migration added without being named here fails the three tests that expect a fully migrated
// database.
const QStringList allMigrations{u"Create threads"_qs,
                                u"Allow untitled places"_qs,
                                u"Replace pace with deadlines"_qs,
                                u"Allow untitled threads"_qs,
                                u"Attach Places changes to updates"_qs,
                                u"Add thread snooze"_qs,
                                u"Link Places to threads"_qs};

// The file an early version of the application left behind: the first two migrations applied, as that
// version wrote them.
const QByteArray earlySchema = R"(
CREATE TABLE appliedMigrations (identifier TEXT NOT NULL PRIMARY KEY);
CREATE TABLE threads (
  id TEXT PRIMARY KEY NOT NULL,
  title TEXT NOT NULL CHECK (length(trim(title)) > 0),
  pace TEXT NOT NULL CHECK (pace IN ('fast', 'normal', 'slow')),
  position INTEGER NOT NULL CHECK (position >= 0)
) STRICT;
CREATE TABLE tags (
  id TEXT PRIMARY KEY NOT NULL,
  name TEXT NOT NULL UNIQUE CHECK (length(name) > 0),
  position INTEGER NOT NULL CHECK (position >= 0)
) STRICT;
CREATE TABLE threadTags (
  threadID TEXT NOT NULL REFERENCES threads(id) ON DELETE CASCADE,
  tagID TEXT NOT NULL REFERENCES tags(id) ON DELETE CASCADE,
  position INTEGER NOT NULL CHECK (position >= 0),
  PRIMARY KEY (threadID, tagID),
  UNIQUE (threadID, position)
) STRICT;
CREATE INDEX threadTags_tagID ON threadTags(tagID);
CREATE TABLE places (
  id TEXT PRIMARY KEY NOT NULL,
  threadID TEXT NOT NULL REFERENCES threads(id) ON DELETE CASCADE,
  label TEXT NOT NULL,
  notes TEXT,
  icon TEXT CHECK (icon IN ('document', 'conversation', 'design', 'code', 'folder', 'checklist', 'meeting')),
  addedAt REAL NOT NULL,
  position INTEGER NOT NULL CHECK (position >= 0),
  CHECK (length(trim(label)) > 0 OR length(trim(coalesce(notes, ''), char(9) || char(10) || char(13) || ' ')) > 0),
  UNIQUE (threadID, position)
) STRICT;
CREATE TABLE events (
  id TEXT PRIMARY KEY NOT NULL,
  threadID TEXT NOT NULL REFERENCES threads(id) ON DELETE CASCADE,
  timestamp REAL NOT NULL,
  text TEXT,
  turn TEXT CHECK (turn IN ('mine', 'theirs')),
  position INTEGER NOT NULL CHECK (position >= 0),
  CHECK ((text IS NULL AND turn IS NULL) OR (text IS NOT NULL AND length(trim(text)) > 0 AND turn IS NOT NULL)),
  CHECK (position != 0 OR text IS NOT NULL),
  UNIQUE (threadID, position)
) STRICT;
INSERT INTO appliedMigrations VALUES ('Create threads'), ('Allow untitled places');
INSERT INTO threads VALUES ('00000000-0000-4000-8000-000000000001', 'Ship it', 'fast', 0);
INSERT INTO threads VALUES ('00000000-0000-4000-8000-000000000002', 'Review', 'slow', 1);
INSERT INTO places VALUES ('00000000-0000-4000-8000-0000000000a1', '00000000-0000-4000-8000-000000000001',
  '', 'https://example.com', 'code', 12.5, 0);
INSERT INTO events VALUES ('00000000-0000-4000-8000-0000000000e1', '00000000-0000-4000-8000-000000000001',
  3.25, 'Started', 'mine', 0);
)";

// Returns one string per row with the columns joined by a bar. A null becomes the word NULL, while
// empty text leaves nothing between two bars, which is how the tests tell an empty label from a
// missing one.
QStringList strings(SqliteConnection& connection, std::string_view sql) {
    auto statement = connection.statement(sql);
    EXPECT_TRUE(statement.has_value()) << statement.error().message.toStdString();
    QStringList values;
    while ((*statement)->step() == true) {
        QStringList columns;
        // The number of columns is found by asking for names until one comes back empty, up to
        // eight. The widest query here, the one over places, reads exactly eight; a wider one
        // needs this bound raised or its last columns are left out of the comparison.
        for (int column = 0; column < 8 && !(*statement)->columnName(column).isEmpty(); ++column) {
            columns.append((*statement)->isNull(column) ? u"NULL"_qs : (*statement)->text(column));
        }
        values.append(columns.join(u'|'));
    }
    return values;
}

QStringList appliedNames(SqliteConnection& connection) {
    return *SqliteMigrator::appliedMigrations(connection);
}

// Passing no path gives an in-memory database, and the two opened here share no storage: a tag
// inserted through the first leaves the second's count at 0.
TEST(ThreadDatabaseOpen, InMemoryDatabaseIsFullyMigratedAndPrivate) {
    auto first = ThreadDatabase::open(std::nullopt);
    auto second = ThreadDatabase::open(std::nullopt);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(appliedNames(**first), allMigrations);
    // The name filter leaves out the indexes SQLite makes by itself for PRIMARY KEY and UNIQUE.
    // The rest sorts by byte value, which puts "threadTags_tagID" before "threads" because a
    // capital T comes before a small s.
    EXPECT_EQ(
        strings(**first, "SELECT type, name FROM sqlite_schema WHERE name NOT LIKE 'sqlite_%' ORDER BY name"),
        (QStringList{u"table|appliedMigrations"_qs, u"table|events"_qs, u"table|places"_qs, u"table|tags"_qs,
                     u"table|threadTags"_qs, u"index|threadTags_tagID"_qs, u"table|threads"_qs}));
    // Columns are listed in table order, so this also fixes where new ones land. The title stands
    // after the deadline columns here, not second as in the early schema, so an INSERT that relies
    // on column order cannot be carried over from the old layout.
    EXPECT_EQ(strings(**first, "SELECT name FROM pragma_table_info('threads')"),
              (QStringList{u"id"_qs, u"position"_qs, u"deadlineDate"_qs, u"deadlineTime"_qs, u"title"_qs,
                           u"snoozedUntil"_qs}));
    // SQLite keeps the text of a CREATE TABLE statement as it was written, so a change of spacing
    // or line breaks alone fails this comparison.
    EXPECT_EQ(strings(**first, "SELECT sql FROM sqlite_schema WHERE name = 'tags'"),
              QStringList{u"CREATE TABLE tags (\n"
                          u"  id TEXT PRIMARY KEY NOT NULL,\n"
                          u"  name TEXT NOT NULL UNIQUE CHECK (length(name) > 0),\n"
                          u"  position INTEGER NOT NULL CHECK (position >= 0)\n"
                          u") STRICT"_qs});
    EXPECT_EQ(strings(**first, "SELECT name FROM pragma_table_info('places')").last(), u"targetThreadID");
    // The constraint cases below insert events without naming columns, giving seven values with
    // this one last. A column added after it would break those statements as well as this check.
    EXPECT_EQ(strings(**first, "SELECT name FROM pragma_table_info('events')").last(), u"previousPlaces");

    ASSERT_TRUE(
        (*first)->execute("INSERT INTO tags VALUES ('00000000-0000-4000-8000-000000000001', 'a', 0)"));
    EXPECT_EQ(strings(**second, "SELECT count(*) FROM tags"), QStringList{u"0"_qs});
}

// The folders "one" and "two" do not exist beforehand, so opening has to create them along with
// the file.
TEST(ThreadDatabaseOpen, FileInMissingFoldersIsCreatedAndReopenedUnchanged) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("one/two/threads.sqlite"));
    {
        auto database = ThreadDatabase::open(path);
        ASSERT_TRUE(database) << database.error().message.toStdString();
        // The title can be left out because the column has a default, although an explicit NULL is
        // refused, as the constraint cases show.
        ASSERT_TRUE((*database)->execute(
            "INSERT INTO threads (id, position) VALUES ('00000000-0000-4000-8000-000000000001', 0)"));
        // The "-wal" file shows that the database uses write-ahead logging. SQLite normally
        // deletes that file when the last connection closes, so the check has to run inside this
        // block, while the database is still open.
        EXPECT_TRUE(QFile::exists(path + QStringLiteral("-wal")));
    }
    auto reopened = ThreadDatabase::open(path);
    ASSERT_TRUE(reopened);
    EXPECT_EQ(appliedNames(**reopened), allMigrations);
    // One row after the second opening means the data outlived the first connection and that
    // running the migrations again over a current file changed nothing.
    EXPECT_EQ(strings(**reopened, "SELECT count(*) FROM threads"), QStringList{u"1"_qs});
}

// Gives each test its own temporary folder with a file in the early layout, at a path the test
// then opens itself. The folder is a member so that it outlives the test body; it is removed with
// the fixture.
class EarlyDatabaseFile : public ::testing::Test {
protected:
    // A fatal assertion here keeps the test body from running, so the tests can rely on the file
    // holding two threads, one place and one event.
    void SetUp() override {
        m_path = m_folder.filePath(QStringLiteral("threads.sqlite"));
        auto early = SqliteConnection::openFile(m_path);
        ASSERT_TRUE(early);
        ASSERT_TRUE((*early)->execute(earlySchema));
    }

    QTemporaryDir m_folder;
    QString m_path;
};

TEST_F(EarlyDatabaseFile, IsBroughtForwardKeepingEveryRow) {
    auto database = ThreadDatabase::open(m_path);
    ASSERT_TRUE(database) << database.error().message.toStdString();
    EXPECT_EQ(appliedNames(**database), allMigrations);
    // The old pace values are dropped, not translated: "Ship it" was fast and "Review" slow, yet
    // both end up with null deadlines. Titles, ids and positions must survive the change of the
    // table.
    EXPECT_EQ(strings(**database,
                      "SELECT id, title, deadlineDate, deadlineTime, snoozedUntil, position FROM threads "
                      "ORDER BY position"),
              (QStringList{u"00000000-0000-4000-8000-000000000001|Ship it|NULL|NULL|NULL|0"_qs,
                           u"00000000-0000-4000-8000-000000000002|Review|NULL|NULL|NULL|1"_qs}));
    // The empty label shows up as two bars in a row before the notes. The link column did not
    // exist in the early file, so the old place reads NULL there.
    EXPECT_EQ(
        strings(**database, "SELECT id, threadID, label, notes, icon, addedAt, position, targetThreadID FROM "
                            "places"),
        QStringList{u"00000000-0000-4000-8000-0000000000a1|00000000-0000-4000-8000-000000000001||https://"
                    u"example.com|code|12.5|0|NULL"_qs});
    EXPECT_EQ(strings(**database, "SELECT text, previousPlaces FROM events"),
              QStringList{u"Started|NULL"_qs});
    EXPECT_EQ(strings(**database, "SELECT count(*) FROM pragma_table_info('threads') WHERE name = 'pace'"),
              QStringList{u"0"_qs});
}

TEST_F(EarlyDatabaseFile, FailedMigrationKeepsEarlierOnesAndTheRows) {
    // A Place whose thread is gone (written while foreign keys were off) makes the closing check of
    // the next migration fail.
    {
        auto early = SqliteConnection::openFile(m_path);
        // Removing the recorded name makes a migration that was already applied pending again, so
        // the next opening runs it over a table that holds the orphan. SQLite ignores the foreign
        // key switch inside a transaction, so these statements must not be wrapped in one. The
        // setting belongs to this connection and is not stored in the file.
        ASSERT_TRUE(
            (*early)->execute("DELETE FROM appliedMigrations WHERE identifier = 'Allow untitled places';\n"
                              "PRAGMA foreign_keys = OFF;\n"
                              "INSERT INTO places VALUES ('00000000-0000-4000-8000-0000000000a2', "
                              "'00000000-0000-4000-8000-000000000009', 'lost', NULL, NULL, 1, 0);"));
    }
    const auto failed = ThreadDatabase::open(m_path);
    ASSERT_FALSE(failed.has_value());
    // The error carries SQLite's extended result code, which tells a foreign key failure from the
    // other kinds of constraint failure.
    EXPECT_EQ(failed.error().code, SQLITE_CONSTRAINT_FOREIGNKEY);

    // The file is inspected through a raw connection, because opening it as a thread database
    // would try the failing migration again.
    auto file = SqliteConnection::openFile(m_path);
    ASSERT_TRUE(file);
    EXPECT_EQ(appliedNames(**file), QStringList{u"Create threads"_qs});
    EXPECT_EQ(strings(**file, "SELECT count(*) FROM threads"), QStringList{u"2"_qs});
    // The two places are the early one and the orphan: undoing the failed migration must not lose
    // even the row that caused the failure.
    EXPECT_EQ(strings(**file, "SELECT count(*) FROM places"), QStringList{u"2"_qs});
    // Neither the name of the failed migration nor a table called "updatedPlaces" may remain, so
    // the migration has to be undone as a whole while "Create threads" before it stays recorded.
    EXPECT_EQ(strings(**file, "SELECT count(*) FROM sqlite_schema WHERE name = 'updatedPlaces'"),
              QStringList{u"0"_qs});
    EXPECT_EQ(strings(**file, "PRAGMA integrity_check"), QStringList{u"ok"_qs});
}

// Starts each test from a fresh in-memory database with the current schema, so changes made by one
// test cannot reach another.
class ThreadSchema : public ::testing::Test {
protected:
    void SetUp() override {
        m_database = *ThreadDatabase::open(std::nullopt);
        // The cases below depend on which positions are taken. Thread t1 has tags at 0 and 1, a
        // place at 0 and an event at 0; t2 has one tag at 0, a place at 0 that links to t1, and no
        // events. Short ids work because the id columns accept any text.
        ASSERT_TRUE(m_database->execute(
            "INSERT INTO threads (id, position) VALUES ('t1', 0), ('t2', 1);\n"
            "INSERT INTO tags (id, name, position) VALUES ('g1', 'work', 0), ('g2', 'home', 1);\n"
            "INSERT INTO threadTags VALUES ('t1', 'g1', 0), ('t1', 'g2', 1), ('t2', 'g1', 0);\n"
            "INSERT INTO places (id, threadID, label, addedAt, position) VALUES ('p1', 't1', 'Doc', 0, 0);\n"
            "INSERT INTO places (id, threadID, label, addedAt, position, targetThreadID) "
            "VALUES ('p2', 't2', 'Link', 0, 0, 't1');\n"
            "INSERT INTO events (id, threadID, timestamp, text, turn, position) VALUES ('e1', 't1', 0, 'Go', "
            "'mine', 0);"));
    }

    // Runs any statement, deletions included, and turns the outcome into a plain result code, so
    // success and each kind of refusal can be compared in the same way.
    int insert(const QByteArray& sql) {
        const auto result = m_database->execute(sql);
        return result ? SQLITE_OK : result.error().code;
    }

    std::shared_ptr<SqliteConnection> m_database;
};

TEST_F(ThreadSchema, ConstraintsRefuseWhatTheyShould) {
    struct Case {
        const char* sql;
        int expected;
    };
    // Rows are built to meet one rule at a time. An event without text at position 0 is tried on
    // t2, where that position is free, so the refusal comes from the CHECK and not from UNIQUE;
    // the same event at position 3 of t1 passes, which also shows that positions may have gaps.
    // Likewise t2 with g1 at free position 1 breaks the primary key, while t2 with g2 at 0 breaks
    // the unique position.
    const Case cases[] = {
        {"INSERT INTO threads (id, position, deadlineDate, deadlineTime) VALUES ('t3', 2, '2025-03-07', 1.0)",
         SQLITE_CONSTRAINT_CHECK},
        {"INSERT INTO threads (id, position, title) VALUES ('t3', 2, '')", SQLITE_OK},
        {"INSERT INTO threads (id, position, title) VALUES ('t3', 2, NULL)", SQLITE_CONSTRAINT_NOTNULL},
        {"INSERT INTO threads (id, position) VALUES ('t3', -1)", SQLITE_CONSTRAINT_CHECK},
        {"INSERT INTO threads (id, position, deadlineTime) VALUES ('t3', 2, 'soon')",
         SQLITE_CONSTRAINT_DATATYPE},
        {"INSERT INTO events VALUES ('e2', 't2', 0, NULL, NULL, 0, NULL)", SQLITE_CONSTRAINT_CHECK},
        {"INSERT INTO events VALUES ('e2', 't1', 0, NULL, NULL, 3, NULL)", SQLITE_OK},
        {"INSERT INTO events VALUES ('e2', 't1', 0, '   ', 'mine', 3, NULL)", SQLITE_CONSTRAINT_CHECK},
        {"INSERT INTO events VALUES ('e2', 't1', 0, 'Next', NULL, 3, NULL)", SQLITE_CONSTRAINT_CHECK},
        {"INSERT INTO events VALUES ('e2', 't1', 0, 'Next', 'ours', 3, NULL)", SQLITE_CONSTRAINT_CHECK},
        {"INSERT INTO events VALUES ('e2', 't1', 0, 'Next', 'theirs', 0, NULL)", SQLITE_CONSTRAINT_UNIQUE},
        {"INSERT INTO events VALUES ('e2', 't9', 0, 'Next', 'theirs', 0, NULL)",
         SQLITE_CONSTRAINT_FOREIGNKEY},
        {"INSERT INTO places (id, threadID, label, notes, addedAt, position) VALUES ('p3', 't1', '', NULL, "
         "0, 1)",
         SQLITE_CONSTRAINT_CHECK},
        {"INSERT INTO places (id, threadID, label, notes, addedAt, position) VALUES ('p3', 't1', '', 'x', 0, "
         "1)",
         SQLITE_OK},
        {"INSERT INTO places (id, threadID, label, notes, addedAt, position) "
         "VALUES ('p3', 't1', '   ', ' ' || char(9) || char(10) || char(13), 0, 1)",
         SQLITE_CONSTRAINT_CHECK},
        {"INSERT INTO places (id, threadID, label, icon, addedAt, position) VALUES ('p3', 't1', 'a', 'star', "
         "0, 1)",
         SQLITE_CONSTRAINT_CHECK},
        {"INSERT INTO places (id, threadID, label, icon, addedAt, position) VALUES ('p3', 't1', 'a', NULL, "
         "0, 1)",
         SQLITE_OK},
        {"INSERT INTO places (id, threadID, label, addedAt, position) VALUES ('p3', 't1', 'a', 0, 0)",
         SQLITE_CONSTRAINT_UNIQUE},
        {"INSERT INTO places (id, threadID, label, addedAt, position) VALUES ('p3', 't9', 'a', 0, 0)",
         SQLITE_CONSTRAINT_FOREIGNKEY},
        {"INSERT INTO threadTags VALUES ('t2', 'g1', 1)", SQLITE_CONSTRAINT_PRIMARYKEY},
        {"INSERT INTO threadTags VALUES ('t2', 'g2', 0)", SQLITE_CONSTRAINT_UNIQUE},
        {"INSERT INTO threadTags VALUES ('t9', 'g2', 0)", SQLITE_CONSTRAINT_FOREIGNKEY},
        {"INSERT INTO threadTags VALUES ('t2', 'g9', 1)", SQLITE_CONSTRAINT_FOREIGNKEY},
        {"INSERT INTO tags VALUES ('g3', 'work', 2)", SQLITE_CONSTRAINT_UNIQUE},
        {"INSERT INTO tags VALUES ('g3', 'Work', 2)", SQLITE_OK},
        {"INSERT INTO tags VALUES ('g3', '', 2)", SQLITE_CONSTRAINT_CHECK},
    };
    for (const Case& testCase : cases) {
        // Several cases reuse the ids t3, e2, p3 and g3, so an accepted row must be undone or it
        // would make later cases fail for the wrong reason. ROLLBACK TO undoes the work but leaves
        // the savepoint open, hence the RELEASE after it.
        ASSERT_TRUE(m_database->execute("SAVEPOINT attempt"));
        EXPECT_EQ(insert(testCase.sql), testCase.expected) << testCase.sql;
        ASSERT_TRUE(m_database->execute("ROLLBACK TO attempt; RELEASE attempt"));
    }
}

TEST_F(ThreadSchema, DeletingAThreadCascadesButLinksFromOtherThreadsStay) {
    ASSERT_EQ(insert("DELETE FROM threads WHERE id = 't1'"), SQLITE_OK);
    EXPECT_EQ(strings(*m_database, "SELECT threadID, tagID FROM threadTags"), QStringList{u"t2|g1"_qs});
    // The target of a link is not a foreign key: p2 keeps pointing at t1 after t1 is gone. Code
    // that follows a link must therefore expect an id with no thread behind it.
    EXPECT_EQ(strings(*m_database, "SELECT id, targetThreadID FROM places"), QStringList{u"p2|t1"_qs});
    EXPECT_EQ(strings(*m_database, "SELECT count(*) FROM events"), QStringList{u"0"_qs});
}

TEST_F(ThreadSchema, DeletingATagRemovesOnlyItsLinks) {
    ASSERT_EQ(insert("DELETE FROM tags WHERE id = 'g1'"), SQLITE_OK);
    // Both links to g1 go, one from each thread. What is left is t1 with g2, still at position 1,
    // since a cascade renumbers nothing.
    EXPECT_EQ(strings(*m_database, "SELECT threadID, tagID FROM threadTags"), QStringList{u"t1|g2"_qs});
    EXPECT_EQ(strings(*m_database, "SELECT count(*) FROM threads"), QStringList{u"2"_qs});
}

} // namespace
} // namespace vorla

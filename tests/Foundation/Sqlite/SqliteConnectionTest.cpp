/*
 * Opens SQLite databases through SqliteConnection, on disk and in memory, and checks what a caller
 * gets back. The tests on files cover the settings of a new connection, the permissions of the
 * database with its side files, and the refusal of paths that hold something else or cannot be
 * written. The tests in memory cover binding, reading, quoting, tracing and errors. The last group
 * runs inserts inside SqliteTransaction and inWriteTransaction and counts the rows that remain. A
 * statement comes from statement(), then takes its bound values, and only then is run or stepped.
 */
#include "Foundation/Sqlite/SqliteConnection.h"

#include "Foundation/PrivateFiles.h"
#include "Foundation/Sqlite/SqliteTransaction.h"
#include "support/OrdinaryUser.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <chrono>
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <thread>

namespace vorla {
namespace {

QString pragma(SqliteConnection& connection, const char* name) {
    auto statement = connection.statement(std::string("PRAGMA ") + name);
    EXPECT_TRUE(statement.has_value());
    EXPECT_EQ((*statement)->step(), true);
    return (*statement)->text(0);
}

TEST(SqliteConnection, FileIsCreatedInMissingFoldersWithWriteAheadLogAndForeignKeys) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("a/b/data.sqlite"));
    auto connection = SqliteConnection::openFile(path);
    // The streamed message is evaluated only when the assertion fails, so error() is not called on
    // a connection that opened.
    ASSERT_TRUE(connection.has_value()) << connection.error().message.toStdString();
    EXPECT_TRUE(QFile::exists(path));
    EXPECT_EQ(pragma(**connection, "journal_mode"), u"wal");
    EXPECT_EQ(pragma(**connection, "synchronous"), u"1"); // NORMAL
    // SQLite keeps this setting per connection and not in the file, so it has to be set at each
    // open. The write-ahead log mode, in contrast, is stored in the database.
    EXPECT_EQ(pragma(**connection, "foreign_keys"), u"1");
}

TEST(SqliteConnection, TheFolderAndEveryFileOfADatabaseArePrivate) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("data/threads.sqlite"));
    // As an earlier version left them: readable by everyone.
    const auto everyone =
        QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther;
    const QString existing = folder.filePath(QStringLiteral("old/threads.sqlite"));
    {
        ASSERT_TRUE(SqliteConnection::openFile(existing));
        ASSERT_TRUE(QFile::setPermissions(existing, everyone));
        // A folder needs the execute bits to be entered at all: 0644 for everyone plus 0111 gives
        // 0755.
        ASSERT_TRUE(QFile::setPermissions(QFileInfo(existing).absolutePath(),
                                          everyone | QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                                              QFileDevice::ExeOther));
    }
    // The first path has neither file nor folder yet, the second has both with open permissions,
    // so creating and tightening go through the same checks.
    for (const QString& file : {path, existing}) {
        auto connection = SqliteConnection::openFile(file);
        ASSERT_TRUE(connection.has_value()) << connection.error().message.toStdString();
        ASSERT_TRUE(
            (*connection)->execute("CREATE TABLE notes (body TEXT); INSERT INTO notes VALUES ('mine')"));
        // Qt's permission flags hold one hex digit each for owner, current user, group and others.
        // The mask 0x7077 leaves out the digit for the current user, which depends on who runs the
        // test: 0644 is compared as 0x6044.
        EXPECT_EQ(QFileInfo(QFileInfo(file).absolutePath()).permissions() & 0x7077,
                  PrivateFiles::folderPermissions & 0x7077);
        // The connection has to stay open here: SQLite creates the -wal and -shm files while a
        // write-ahead log database is in use and normally removes them when the last connection
        // closes.
        for (const QString& written : {file, file + QStringLiteral("-wal"), file + QStringLiteral("-shm")}) {
            ASSERT_TRUE(QFile::exists(written)) << written.toStdString();
            EXPECT_EQ(QFile::permissions(written) & 0x7077, PrivateFiles::filePermissions & 0x7077)
                << written.toStdString();
        }
    }
}

TEST(SqliteConnection, FileThatIsNotADatabaseFailsAndStaysUntouched) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("notes.sqlite"));
    // 100 copies of a line of 36 bytes make 3600 bytes, well beyond the 100-byte header that
    // SQLite checks, so the file is judged by its content and not by being too short.
    const QByteArray content = QByteArray("These are my notes, not a database.\n").repeated(100);
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    auto connection = SqliteConnection::openFile(path);
    ASSERT_FALSE(connection.has_value());
    // An extended SQLite code carries the primary code in its low byte; the mask accepts any
    // variant of SQLITE_NOTADB.
    EXPECT_EQ(connection.error().code & 0xff, SQLITE_NOTADB);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), content);
    EXPECT_FALSE(QFile::exists(path + QStringLiteral("-wal")));
}

// Uses lstat, so for a link the answer is about the link and not its target. The mask drops the
// file type and keeps the permission bits.
mode_t modeOf(const QString& path) {
    struct stat status {};
    lstat(QFile::encodeName(path).constData(), &status);
    return status.st_mode & 07777;
}

// Making a database private changes nothing but the database's own files: not a file a link in its place
// points to, not a folder in its place.
TEST(SqliteConnection, WhatStandsInTheDatabasesPlaceKeepsItsPermissions) {
    QTemporaryDir folder;
    const QString victim = folder.filePath(QStringLiteral("notes.txt"));
    {
        QFile file(victim);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("These are my notes, not a database.\n");
    }
    // Set outright because the mode of a new file depends on the umask of the process.
    ASSERT_EQ(chmod(QFile::encodeName(victim).constData(), 0644), 0);
    const QString path = folder.filePath(QStringLiteral("data/threads.sqlite"));
    ASSERT_TRUE(QDir().mkpath(folder.filePath(QStringLiteral("data"))));
    ASSERT_TRUE(QFile::link(victim, path));
    EXPECT_FALSE(SqliteConnection::openFile(path).has_value());
    EXPECT_EQ(modeOf(victim), mode_t(0644));

    // Removes the link and not its target, which frees the name for the folder of the second half.
    ASSERT_TRUE(QFile::remove(path));
    ASSERT_TRUE(QDir().mkdir(path));
    ASSERT_EQ(chmod(QFile::encodeName(path).constData(), 0755), 0);
    EXPECT_FALSE(SqliteConnection::openFile(path).has_value());
    EXPECT_EQ(modeOf(path), mode_t(0755));
}

// SQLite opens a database the user may not write for reading alone, and every save would fail later: it
// is refused at once, saying why, and left as it was.
TEST(SqliteConnection, ADatabaseThatCannotBeWrittenIsRefusedWithTheReason) {
    // One way in which a database can be out of reach for writing: the owner and mode given to the
    // file, and the words expected at the end of the message.
    struct Case {
        const char* name;
        uid_t owner;
        mode_t mode;
        const char* reason;
    };
    QList<Case> cases{
        {"a read-only file", testing::OrdinaryUser::actingUser(), 0400, "the file is read-only"}};
    // Owner 0 is root, and 0644 lets others read but not write. The case needs the right to give
    // files away, so it is added only where that works.
    if (testing::OrdinaryUser::canPlantAnotherUsersFile()) {
        cases.append({"another user's file", 0, 0644, "it belongs to another user"});
    }
    for (const Case& each : cases) {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("data/threads.sqlite"));
        {
            // The connection ends with this block. On the last close SQLite moves the write-ahead
            // log into the main file, so the contents read below already include the inserted row.
            auto created = SqliteConnection::openFile(path);
            ASSERT_TRUE(created.has_value()) << created.error().message.toStdString();
            ASSERT_TRUE(
                (*created)->execute("CREATE TABLE notes (body TEXT); INSERT INTO notes VALUES ('mine')"));
        }
        testing::OrdinaryUser::hand(folder.path());
        testing::OrdinaryUser::hand(QFileInfo(path).absolutePath());
        ASSERT_EQ(chown(QFile::encodeName(path).constData(), each.owner, gid_t(-1)), 0);
        ASSERT_EQ(chmod(QFile::encodeName(path).constData(), each.mode), 0);
        // Opened before the attempt and kept open, so that the same handle can be rewound
        // afterwards to compare the contents.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray contents = file.readAll();

        // The lambda limits the life of acting to the one call: the result is built first, then
        // acting is destroyed, and the checks below run after that.
        const auto opened = [&] {
            const testing::OrdinaryUser acting;
            return SqliteConnection::openFile(path);
        }();
        ASSERT_FALSE(opened.has_value()) << each.name;
        // Compares code and text together. The two-argument arg() fills both places in one pass,
        // so a percent sign in the path is not taken for a placeholder.
        EXPECT_EQ(opened.error(),
                  (SqliteError{SQLITE_READONLY, QStringLiteral("The database %1 cannot be written: %2.")
                                                    .arg(path, QString::fromUtf8(each.reason))}))
            << each.name;
        EXPECT_EQ(modeOf(path), each.mode) << each.name;
        ASSERT_TRUE(file.seek(0));
        EXPECT_EQ(file.readAll(), contents) << each.name;
    }
}

TEST(SqliteConnection, FolderThatCannotBeCreatedFails) {
    QTemporaryDir folder;
    // A regular file where a folder is needed makes the creation fail for every user, even root,
    // which a folder without write permission would not.
    const QString blocker = folder.filePath(QStringLiteral("file"));
    QFile(blocker).open(QIODevice::WriteOnly);
    EXPECT_FALSE(SqliteConnection::openFile(blocker + QStringLiteral("/sub/data.sqlite")).has_value());
}

TEST(SqliteConnection, InMemoryDatabasesArePrivate) {
    auto first = SqliteConnection::openInMemory();
    auto second = SqliteConnection::openInMemory();
    ASSERT_TRUE(first && second);
    ASSERT_TRUE((*first)->execute("CREATE TABLE only (x INTEGER)"));
    EXPECT_TRUE((*first)->execute("SELECT x FROM only"));
    // Each call opens a database of its own, so the table made on the first connection does not
    // exist on the second.
    EXPECT_FALSE((*second)->execute("SELECT x FROM only"));
    EXPECT_EQ(pragma(**first, "foreign_keys"), u"1");
}

TEST(SqliteConnection, BoundTextIsNeverReadAsSql) {
    auto connection = SqliteConnection::openInMemory();
    ASSERT_TRUE((*connection)->execute("CREATE TABLE notes (body TEXT)"));
    // The quote would end a text literal if the value were pasted into the SQL. The accented
    // letter and the emoji, a surrogate pair in UTF-16, also test the conversion both ways.
    const QString hostile = QStringLiteral("x'); DROP TABLE notes; --\u00e9\U0001F600");
    {
        // Placeholders and result columns are counted from 0 here, while SQLite's own bind
        // functions count from 1.
        auto insert = (*connection)->statement("INSERT INTO notes (body) VALUES (?)");
        ASSERT_TRUE(insert);
        (*insert)->bindText(0, hostile);
        ASSERT_TRUE((*insert)->run());
    }
    auto select = (*connection)->statement("SELECT body FROM notes");
    ASSERT_EQ((*select)->step(), true);
    EXPECT_EQ((*select)->text(0), hostile);
}

TEST(SqliteConnection, TextIsReadBackExactlyAsWritten) {
    auto connection = SqliteConnection::openInMemory();
    ASSERT_TRUE((*connection)->execute("CREATE TABLE notes (body TEXT)"));
    // A leading U+FEFF is the user's own character, not a byte order mark to drop.
    const QString texts[] = {QStringLiteral("\uFEFF"), QStringLiteral("\uFEFFnote"),
                             QStringLiteral("\uFEFF\uFEFFtwo"), QStringLiteral("a\uFEFF"), QString()};
    for (const QString& text : texts) {
        auto insert = (*connection)->statement("INSERT INTO notes (body) VALUES (?)");
        ASSERT_TRUE(insert);
        (*insert)->bindText(0, text);
        ASSERT_TRUE((*insert)->run());
    }
    // The rows were added one by one to a new table, so rowid order is the order of the array and
    // each step can be matched with its text. QString() compares equal to an empty text.
    auto select = (*connection)->statement("SELECT body FROM notes ORDER BY rowid");
    for (const QString& text : texts) {
        ASSERT_EQ((*select)->step(), true);
        EXPECT_EQ((*select)->text(0), text) << text.toStdString();
    }
}

TEST(SqliteConnection, ADoubleQuotedNameIsNeverATextLiteral) {
    auto connection = SqliteConnection::openInMemory();
    ASSERT_TRUE((*connection)->execute("CREATE TABLE notes (body TEXT)"));
    // SQLite can be set to read an unknown name in double quotes as a text, which would turn a
    // misspelt column into a constant. It has separate switches for queries with changes and for
    // schema statements, hence the index as well.
    EXPECT_FALSE((*connection)->execute("SELECT \"missing\" FROM notes"));
    EXPECT_FALSE((*connection)->execute("INSERT INTO notes (body) VALUES (\"missing\")"));
    EXPECT_FALSE((*connection)->execute("CREATE INDEX notes_missing ON notes(\"missing\")"));
    EXPECT_TRUE((*connection)->execute("SELECT \"body\" FROM notes"));
}

TEST(SqliteConnection, AWriteWaitsForAnotherConnectionThatHoldsTheLockBriefly) {
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("data.sqlite"));
    auto writer = SqliteConnection::openFile(path);
    auto holder = SqliteConnection::openFile(path);
    ASSERT_TRUE(writer && holder);
    // Has to run before the other connection takes the lock. BEGIN IMMEDIATE then claims the write
    // lock at once instead of at the first write.
    ASSERT_TRUE((*writer)->execute("CREATE TABLE notes (body TEXT)"));
    ASSERT_TRUE((*holder)->execute("BEGIN IMMEDIATE"));
    // The lock is held for a moment, as a backup or a second copy of the app would hold it.
    std::thread release([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        EXPECT_TRUE((*holder)->execute("COMMIT"));
    });
    const auto written = (*writer)->execute("INSERT INTO notes (body) VALUES ('after the lock')");
    // Joined before the result is examined, since destroying a thread that is still joinable ends
    // the process. The insert has to outlast the 300 milliseconds and not fail at once as busy.
    release.join();
    EXPECT_TRUE(written) << written.error().message.toStdString();
}

TEST(SqliteConnection, TraceSeesEveryStatementThatRuns) {
    auto connection = SqliteConnection::openInMemory();
    // Filled by the handler, which copies each view into a string of its own. The texts keep the
    // question mark in place of the bound value, so both inserts look alike.
    std::vector<std::string> statements;
    (*connection)->setTraceHandler([&](std::string_view sql) { statements.emplace_back(sql); });
    ASSERT_TRUE((*connection)->execute("CREATE TABLE t (x INTEGER)"));
    for (int i = 0; i < 2; ++i) {
        auto insert = (*connection)->statement("INSERT INTO t (x) VALUES (?)");
        (*insert)->bindInt64(0, i);
        ASSERT_TRUE((*insert)->run());
    }
    (*connection)->setTraceHandler({});
    // Runs after the handler was cleared, so it must not appear in the list.
    ASSERT_TRUE((*connection)->execute("DELETE FROM t"));
    EXPECT_EQ(statements,
              (std::vector<std::string>{"CREATE TABLE t (x INTEGER)", "INSERT INTO t (x) VALUES (?)",
                                        "INSERT INTO t (x) VALUES (?)"}));
}

TEST(SqliteConnection, StatementWithAnErrorIsReported) {
    auto connection = SqliteConnection::openInMemory();
    // The unknown table is found while the statement is prepared, so the error comes from
    // statement() before any step.
    auto statement = (*connection)->statement("SELECT * FROM missing");
    ASSERT_FALSE(statement.has_value());
    EXPECT_NE(statement.error().message.indexOf(u"missing"), -1);
}

// Gives each test an in-memory table whose NOT NULL column provides a failure on demand: insert()
// with a number succeeds, with nullopt it breaks the constraint.
class SqliteTransactionTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_connection = *SqliteConnection::openInMemory();
        ASSERT_TRUE(m_connection->execute("CREATE TABLE t (x INTEGER NOT NULL)"));
    }

    // Returns a fixed 1 on success, which lets the tests see the result of the operation come out
    // of inWriteTransaction unchanged.
    std::expected<int, SqliteError> insert(SqliteConnection& connection, std::optional<qint64> value) {
        auto statement = connection.statement("INSERT INTO t (x) VALUES (?)");
        value ? (*statement)->bindInt64(0, *value) : (*statement)->bindNull(0);
        if (auto ran = (*statement)->run(); !ran) {
            return std::unexpected(ran.error());
        }
        return 1;
    }

    qint64 count() {
        auto statement = m_connection->statement("SELECT count(*) FROM t");
        (void)(*statement)->step();
        return (*statement)->int64(0);
    }

    std::shared_ptr<SqliteConnection> m_connection;
};

TEST_F(SqliteTransactionTest, CommitsWhenTheOperationSucceeds) {
    const auto result = inWriteTransaction(*m_connection, [&](SqliteConnection& open) {
        (void)insert(open, 1);
        return insert(open, 2);
    });
    ASSERT_EQ(result, 1);
    EXPECT_FALSE(m_connection->isInTransaction());
    EXPECT_EQ(count(), 2);
}

TEST_F(SqliteTransactionTest, RollsBackWhenTheOperationFails) {
    const auto result = inWriteTransaction(*m_connection, [&](SqliteConnection& open) {
        (void)insert(open, 1);
        return insert(open, std::nullopt);
    });
    ASSERT_FALSE(result.has_value());
    // The extended code is expected here without a mask, so the connection has to report more than
    // the plain SQLITE_CONSTRAINT.
    EXPECT_EQ(result.error().code, SQLITE_CONSTRAINT_NOTNULL);
    EXPECT_FALSE(m_connection->isInTransaction());
    // The first insert had succeeded; 0 rows show that it was undone together with the one that
    // failed.
    EXPECT_EQ(count(), 0);
}

TEST_F(SqliteTransactionTest, RollsBackWhenDroppedUncommitted) {
    {
        // Nothing commits it, so the end of the block destroys an open transaction, and that has
        // to roll back. The checks come after the block for this reason.
        auto transaction = SqliteTransaction::begin(*m_connection);
        ASSERT_TRUE(transaction);
        ASSERT_TRUE(insert(*m_connection, 1));
    }
    EXPECT_FALSE(m_connection->isInTransaction());
    EXPECT_EQ(count(), 0);
}

} // namespace
} // namespace vorla

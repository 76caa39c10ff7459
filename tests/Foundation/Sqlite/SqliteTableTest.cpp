/*
 * Maps a small record to a table with SqliteTable and checks both halves of that mapping: the SQL
 * text it builds and the values that pass through it. NoteRecord::table() is the single
 * description of the columns; write() binds a record to a statement built from it, and readAll()
 * turns the rows back into records. The order of columns in the description fixes the order of
 * placeholders, bound values and selected columns, so all of them have to come from the same
 * table().
 */
#include "Foundation/Sqlite/SqliteTable.h"

#include "Foundation/Sqlite/SqliteConnection.h"

#include <gtest/gtest.h>

namespace vorla {
namespace {

// An optional member stands for a column that may be NULL. The body is not optional although the
// SQL table below allows NULL there, which makes a row that cannot be decoded possible.
struct NoteRecord {
    QUuid id;
    QString body;
    std::optional<double> pinnedAt;
    std::optional<QByteArray> attachment;
    qint64 position = 0;

    static constexpr auto table() {
        return SqliteTable("notes", "id", sqliteColumn("id", &NoteRecord::id),
                           sqliteColumn("body", &NoteRecord::body),
                           sqliteColumn("pinnedAt", &NoteRecord::pinnedAt),
                           sqliteColumn("attachment", &NoteRecord::attachment),
                           sqliteColumn("position", &NoteRecord::position));
    }
};

class SqliteTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_connection = *SqliteConnection::openInMemory();
        // STRICT makes SQLite refuse a value that does not fit the declared type of the column,
        // where it would otherwise store it as it came.
        ASSERT_TRUE(
            m_connection->execute("CREATE TABLE notes (id TEXT PRIMARY KEY NOT NULL, body TEXT, pinnedAt "
                                  "REAL, attachment BLOB, position INTEGER NOT NULL) STRICT"));
    }

    // Works for any SQL with one placeholder per column in the order of table(), so for both the
    // insert and the upsert. A failure to prepare and a failure to run come back the same way.
    std::expected<void, SqliteError> write(const std::string& sql, const NoteRecord& note) {
        auto statement = m_connection->statement(sql);
        if (!statement) {
            return std::unexpected(statement.error());
        }
        NoteRecord::table().bind(**statement, note);
        return (*statement)->run();
    }

    // Keeps one result per row, so a row that cannot be decoded is reported in its place and does
    // not hide the others. The loop ends at the first step that gives no row.
    std::vector<std::expected<NoteRecord, SqliteError>> readAll() {
        std::vector<std::expected<NoteRecord, SqliteError>> rows;
        auto statement = m_connection->statement(NoteRecord::table().selectAllSql("position"));
        while ((*statement)->step() == true) {
            rows.push_back(NoteRecord::table().read(**statement));
        }
        return rows;
    }

    std::shared_ptr<SqliteConnection> m_connection;
};

TEST_F(SqliteTableTest, StatementsNameEveryColumnInOrder) {
    constexpr auto table = NoteRecord::table();
    EXPECT_EQ(
        table.selectAllSql("position"),
        R"(SELECT "id", "body", "pinnedAt", "attachment", "position" FROM "notes" ORDER BY "position")");
    EXPECT_EQ(
        table.insertSql(),
        R"(INSERT INTO "notes" ("id", "body", "pinnedAt", "attachment", "position") VALUES (?, ?, ?, ?, ?))");
    // The key is named as the conflict target and left out of the SET list: a row that is replaced
    // keeps its id.
    EXPECT_EQ(table.upsertSql(), table.insertSql() +
                                     R"( ON CONFLICT ("id") DO UPDATE SET "body" = excluded."body", )"
                                     R"("pinnedAt" = excluded."pinnedAt", "attachment" = )"
                                     R"(excluded."attachment", "position" = excluded."position")");
    EXPECT_EQ(table.deleteByPrimaryKeySql(), R"(DELETE FROM "notes" WHERE "id" = ?)");
}

TEST_F(SqliteTableTest, RecordsRoundTripAndUpsertReplacesTheRow) {
    // Given in capitals on purpose; the last check expects small letters without braces in the
    // database.
    const QUuid id = QUuid::fromString(u"6F1B2A3C-1111-4222-8333-944455556666");
    const NoteRecord first{id, QStringLiteral("first"), std::nullopt, QByteArray(), 1};
    ASSERT_TRUE(write(NoteRecord::table().insertSql(), first));
    // The same id a second time breaks the primary key, which is what sets the plain insert apart
    // from the upsert below.
    EXPECT_FALSE(write(NoteRecord::table().insertSql(), first).has_value());

    // Changes the optional values both ways: pinnedAt goes from nothing to 12.5 and the attachment
    // from an empty blob to nothing. A value left over from the first row would show.
    const NoteRecord changed{id, QStringLiteral("changed"), 12.5, std::nullopt, 0};
    ASSERT_TRUE(write(NoteRecord::table().upsertSql(), changed));
    const auto rows = readAll();
    ASSERT_EQ(rows.size(), 1u);
    ASSERT_TRUE(rows[0]);
    EXPECT_EQ(rows[0]->id, id);
    EXPECT_EQ(rows[0]->body, u"changed");
    EXPECT_EQ(rows[0]->pinnedAt, 12.5);
    EXPECT_EQ(rows[0]->attachment, std::nullopt);

    auto stored = m_connection->statement("SELECT id FROM notes");
    (void)(*stored)->step();
    EXPECT_EQ((*stored)->text(0), u"6f1b2a3c-1111-4222-8333-944455556666");
}

TEST_F(SqliteTableTest, EmptyBlobStaysAnEmptyBlob) {
    ASSERT_TRUE(write(NoteRecord::table().insertSql(), {QUuid::createUuid(), {}, {}, QByteArray(), 0}));
    const auto rows = readAll();
    ASSERT_TRUE(rows[0]);
    // SQLite binds a blob with a null pointer as NULL, so an empty array needs care on the way in.
    // An optional without a value does not equal an empty array, so the check tells the two apart.
    EXPECT_EQ(rows[0]->attachment, QByteArray());
}

TEST_F(SqliteTableTest, RowsThatCannotBeDecodedFail) {
    // A row as SQL values and the start of the expected message, or a null pointer where the row
    // has to decode. Capitals are accepted; a last group of 11 digits instead of 12, braces around
    // the id and a NULL body are not.
    struct Case {
        const char* row;
        const char* failure;
    };
    const Case cases[] = {
        {"('6F1B2A3C-1111-4222-8333-944455556666', 'x', NULL, NULL, 0)", nullptr},
        {"('6f1b2a3c-1111-4222-8333-94445555666', 'x', NULL, NULL, 0)", "Invalid UUID"},
        {"('{6f1b2a3c-1111-4222-8333-944455556666}', 'x', NULL, NULL, 0)", "Invalid UUID"},
        {"('6f1b2a3c-1111-4222-8333-944455556666', NULL, NULL, NULL, 0)",
         "Missing value in column notes.body"},
    };
    for (const Case& testCase : cases) {
        // Leaves just the row of this case in the table, as the checks look at the first row
        // alone.
        ASSERT_TRUE(m_connection->execute("DELETE FROM notes"));
        ASSERT_TRUE(m_connection->execute(QByteArray("INSERT INTO notes VALUES ") + testCase.row));
        const auto rows = readAll();
        ASSERT_EQ(rows.size(), 1u);
        if (testCase.failure == nullptr) {
            EXPECT_TRUE(rows[0].has_value()) << testCase.row;
        } else {
            ASSERT_FALSE(rows[0].has_value()) << testCase.row;
            EXPECT_TRUE(rows[0].error().message.startsWith(QString::fromUtf8(testCase.failure)))
                << rows[0].error().message.toStdString();
        }
    }
}

} // namespace
} // namespace vorla

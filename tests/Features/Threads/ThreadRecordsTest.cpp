/*
 * Checks the reading and writing of single thread columns: the reminder a record builds from its
 * two reminder fields, the day text written for the database, and the texts a codec turns into
 * enum values. The reminder tests fill a record by hand and compare what `reminder()` returns. The
 * column test selects literals from an in-memory database, so the codecs read real column values
 * without any table.
 */
#include "Features/Threads/ThreadRecords.h"

#include "Foundation/Sqlite/SqliteConnection.h"

#include <gtest/gtest.h>

namespace vorla {
namespace {

TEST(ThreadRecordReminder, DayTextGivesThreeIntegersOrNoReminder) {
    struct Case {
        const char* text;
        std::optional<ThreadReminder> expected;
    };
    const auto march7 = ThreadReminder::day(2025, 3, 7);
    // Pieces between hyphens that are no integer drop out, and exactly three integers must remain.
    // "2025-x-03-07" loses only the x and still gives March 7, while "2025-03-07 " loses "07 " and
    // is left with two. Month and day are not range-checked, so 13 and 45 pass through.
    const Case cases[] = {
        {"2025-03-07", march7},
        {"2025-3-7", march7},
        {"2025--03-07", march7},
        {"2025-x-03-07", march7},
        {"2025-+3-07", march7},
        {"2025-13-45", ThreadReminder::day(2025, 13, 45)},
        {"0007-03-05", ThreadReminder::day(7, 3, 5)},
        {"2025-03", std::nullopt},
        {"2025-03-07-01", std::nullopt},
        {"2025-03-07 ", std::nullopt},
        {"2025-03-٧", std::nullopt},
        {"2025-03-99999999999999999999", std::nullopt},
        {"", std::nullopt},
    };
    for (const Case& testCase : cases) {
        ThreadRecord record;
        record.reminderDate = QString::fromUtf8(testCase.text);
        EXPECT_EQ(record.reminder(), testCase.expected) << testCase.text;
    }
}

TEST(ThreadRecordReminder, MomentWinsOverDay) {
    ThreadRecord record;
    // Zero is a stored moment and must not be taken for an unset field.
    record.reminderTime = 0;
    EXPECT_EQ(record.reminder(), ThreadReminder::time(Date(0)));
    record.reminderDate = QStringLiteral("2025-03-07");
    EXPECT_EQ(record.reminder(), ThreadReminder::time(Date(0)));
    EXPECT_EQ(ThreadRecord().reminder(), std::nullopt);
}

TEST(ThreadRecordReminder, DatabaseDayPadsAndReadsBack) {
    EXPECT_EQ(databaseDay(ThreadReminder::day(2025, 3, 7)), u"2025-03-07"_qs);
    EXPECT_EQ(databaseDay(ThreadReminder::day(7, 3, 5)), u"0007-03-05"_qs);
    EXPECT_EQ(databaseDay(ThreadReminder::time(Date(5))), std::nullopt);
    // Years under 1000 need padding to four digits, and reading must undo it: 99 is written as
    // 0099 and comes back as 99.
    for (const qint64 year : {0, 1, 99, 2025, 9999}) {
        ThreadRecord record;
        record.reminderDate = databaseDay(ThreadReminder::day(year, 12, 31));
        EXPECT_EQ(record.reminder(), ThreadReminder::day(year, 12, 31));
    }
}

TEST(ThreadRecordColumns, TurnAndIconTextsThatNameNoCaseAreCorrupted) {
    auto connection = *SqliteConnection::openInMemory();
    auto statement = connection->statement(
        "SELECT 'theirs', 'ours', 'meeting', 'star', 'mine ', 'Mine', 'min' || char(232), 'code' || char(0)");
    // The statement has to stand on its row before a column can be read.
    ASSERT_EQ((*statement)->step(), true);
    EXPECT_EQ(SqliteCodec<ThreadTurn>::read(**statement, 0), ThreadTurn::theirs);
    EXPECT_FALSE(SqliteCodec<ThreadTurn>::read(**statement, 1).has_value());
    EXPECT_EQ(SqliteCodec<PlaceIcon>::read(**statement, 2), PlaceIcon::meeting);
    EXPECT_TRUE(SqliteCodec<PlaceIcon>::read(**statement, 3).error().message.startsWith(u"Corrupted data"));
    // Matching is exact: a trailing space, a capital letter and an accented last letter each make
    // the text unknown.
    for (const int column : {4, 5, 6}) {
        EXPECT_FALSE(SqliteCodec<ThreadTurn>::read(**statement, column).has_value()) << column;
    }
    // The text goes on past "code" with a NUL, so a reader that stopped there would accept it.
    EXPECT_FALSE(SqliteCodec<PlaceIcon>::read(**statement, 7).has_value());
}

} // namespace
} // namespace vorla

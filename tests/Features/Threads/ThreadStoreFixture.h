/*
 * Gives the store tests a ThreadStore to work on, a fixed moment as `now`, and two snapshots to
 * compare: what the store shows and what its database holds. A test calls open() first, since
 * stored() and execute() work through the connection obtained there.
 */
#pragma once

#include "Features/Threads/ThreadDatabase.h"
#include "Features/Threads/ThreadStore.h"
#include "support/TestCalendar.h"
#include "support/TestStores.h"
#include "support/TestThreads.h"

#include <gtest/gtest.h>
#include <memory>

namespace vorla::testing {

// A store on a private in-memory database whose connection the test keeps, to read back what was written
// and to install triggers that make writes fail.
class ThreadStoreFixture : public ::testing::Test {
protected:
    std::unique_ptr<ThreadStore> open(const ThreadList& threads = {}, const QList<WorkTag>& tags = {}) {
        return openInMemoryStore(m_connection, threads, tags);
    }

    std::unique_ptr<ThreadStore> openFailed() {
        return std::make_unique<ThreadStore>(
            []() -> std::expected<std::shared_ptr<SqliteConnection>, SqliteError> {
                return std::unexpected(SqliteError{14, QStringLiteral("unable to open database file")});
            },
            ThreadList{}, QList<WorkTag>{}, berlinCalendar());
    }

    // Uses EXPECT because the ASSERT macros need a function returning void; a failed read is
    // reported and yields an empty snapshot.
    ThreadSnapshot stored() const {
        auto snapshot = ThreadSnapshot::fetch(*m_connection);
        EXPECT_TRUE(snapshot.has_value());
        return snapshot.value_or(ThreadSnapshot{});
    }

    static ThreadSnapshot current(const ThreadStore& store) {
        return ThreadSnapshot{store.threads(), store.tags()};
    }

    // A failed assertion leaves only this function; the calling test runs on unless it checks for
    // fatal failures.
    void execute(const char* sql) {
        const auto executed = m_connection->execute(sql);
        ASSERT_TRUE(executed.has_value()) << executed.error().message.toStdString();
    }

    const Date now = berlin(2026, 3, 10, 9);
    std::shared_ptr<SqliteConnection> m_connection;
};

// Drops the value and keeps the error, so that operations with different result types fit one
// function type.
template <class T>
std::expected<void, ThreadStoreError> discardValue(const std::expected<T, ThreadStoreError>& result) {
    if (!result) {
        return std::unexpected(result.error());
    }
    return {};
}

} // namespace vorla::testing

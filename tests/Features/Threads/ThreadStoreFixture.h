#pragma once

#include "Features/Threads/ThreadDatabase.h"
#include "Features/Threads/ThreadStore.h"
#include "support/TestCalendar.h"

#include <gtest/gtest.h>
#include <memory>

namespace vorla::testing {

inline QUuid fixedID(int number) {
    return QUuid(QStringLiteral("00000000-0000-4000-8000-%1").arg(number, 12, 10, QChar(u'0')));
}

inline ThreadEvent update(const QUuid& id, Date timestamp, const QString& text,
                          ThreadTurn turn = ThreadTurn::mine,
                          std::optional<QList<ThreadReference>> previousPlaces = std::nullopt) {
    return ThreadEvent{ThreadEvent::Update{id, timestamp, text, turn, std::move(previousPlaces)}};
}

inline ThreadEvent resolution(const QUuid& id, Date timestamp) {
    return ThreadEvent{ThreadEvent::Resolved{id, timestamp}};
}

inline ThreadReference place(const QUuid& id, const QString& label, const QString& value) {
    return ThreadReference(id, label, value, PlaceIcon::document, std::nullopt, Date(100));
}

// A store on a private in-memory database whose connection the test keeps, to read back what was written
// and to install triggers that make writes fail.
class ThreadStoreFixture : public ::testing::Test {
protected:
    std::unique_ptr<ThreadStore> open(const ThreadList& threads = {}, const QList<WorkTag>& tags = {}) {
        return std::make_unique<ThreadStore>(
            [this]() {
                auto database = ThreadDatabase::open(std::nullopt);
                if (database) {
                    m_connection = *database;
                }
                return database;
            },
            threads, tags, berlinCalendar());
    }

    std::unique_ptr<ThreadStore> openFailed() {
        return std::make_unique<ThreadStore>(
            []() -> std::expected<std::shared_ptr<SqliteConnection>, SqliteError> {
                return std::unexpected(SqliteError{14, QStringLiteral("unable to open database file")});
            },
            ThreadList{}, QList<WorkTag>{}, berlinCalendar());
    }

    ThreadSnapshot stored() const {
        auto snapshot = ThreadSnapshot::fetch(*m_connection);
        EXPECT_TRUE(snapshot.has_value());
        return snapshot.value_or(ThreadSnapshot{});
    }

    static ThreadSnapshot current(const ThreadStore& store) {
        return ThreadSnapshot{store.threads(), store.tags()};
    }

    void execute(const char* sql) {
        const auto executed = m_connection->execute(sql);
        ASSERT_TRUE(executed.has_value()) << executed.error().message.toStdString();
    }

    const Date now = berlin(2026, 3, 10, 9);
    std::shared_ptr<SqliteConnection> m_connection;
};

template <class T>
std::expected<void, ThreadStoreError> discardValue(const std::expected<T, ThreadStoreError>& result) {
    if (!result) {
        return std::unexpected(result.error());
    }
    return {};
}

} // namespace vorla::testing

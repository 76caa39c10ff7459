#pragma once

#include "Features/Threads/ThreadSnapshot.h"
#include "Foundation/Sqlite/SqliteConnection.h"

#include <QSet>
#include <QString>
#include <QUuid>
#include <expected>
#include <functional>
#include <future>
#include <memory>

namespace vorla {

class ThreadSearchCache;

// The whole database read on a thread of its own, through a connection of its own, while the store answers
// from the first part: every thread, checked against the loading rules, with the search of those beyond the
// first part prepared.
class ThreadRestLoad {
public:
    struct Rest {
        // Every thread in stored order, the first part's too, as the database held them, and every tag.
        ThreadSnapshot snapshot;
        // The search prepared for every thread beyond the first part, against these tags.
        std::unique_ptr<ThreadSearchCache> search;
    };
    // What failed is kept as the text the user sees.
    using Result = std::expected<Rest, QString>;

    // `connection` has begun a read transaction and read from it, so it reads the database as it was
    // then, whatever is saved meanwhile. `done` is called on the loading thread once the result is ready.
    ThreadRestLoad(std::shared_ptr<SqliteConnection> connection, QSet<QUuid> firstIDs,
                   std::function<void()> done);
    // Waits for the loading thread.
    ~ThreadRestLoad();
    ThreadRestLoad(const ThreadRestLoad&) = delete;
    ThreadRestLoad& operator=(const ThreadRestLoad&) = delete;

    // Waits for the result; once only.
    Result take();

private:
    std::future<Result> m_result;
};

} // namespace vorla

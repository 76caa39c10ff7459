#pragma once

#include "Features/Threads/ThreadDatabase.h"
#include "Features/Threads/ThreadStore.h"
#include "support/TestCalendar.h"

#include <memory>

namespace vorla::testing {

// A store on a private in-memory database. `connection` is handed the store's connection, for the test to
// read back what was written and to make writes fail; it must outlive the store, which may reopen.
template <typename Store = ThreadStore>
std::unique_ptr<Store> openInMemoryStore(std::shared_ptr<SqliteConnection>& connection,
                                         const ThreadList& threads = {}, const QList<WorkTag>& tags = {}) {
    return std::make_unique<Store>(
        [&connection] {
            auto database = ThreadDatabase::open(std::nullopt);
            if (database) {
                connection = *database;
            }
            return database;
        },
        threads, tags, berlinCalendar());
}

} // namespace vorla::testing

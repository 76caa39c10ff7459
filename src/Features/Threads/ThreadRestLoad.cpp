/*
 * Loads every thread and tag in the background, validates them and prepares search for the threads
 * outside `firstIDs`. Construction starts the work at once, and the result or error text travels
 * through a future that take() empties.
 */
#include "Features/Threads/ThreadRestLoad.h"

#include "Features/Threads/ThreadSearchCache.h"

#include <utility>

namespace vorla {

namespace {

ThreadRestLoad::Result loadRest(SqliteConnection& connection, const QSet<QUuid>& firstIDs) {
    auto fetched = ThreadSnapshot::fetch(connection);
    // Only read, so nothing is lost when the end of the transaction fails.
    (void)connection.execute("COMMIT");
    if (!fetched) {
        return std::unexpected(fetched.error().message);
    }
    if (std::optional<QString> broken = fetched->brokenRule()) {
        return std::unexpected(std::move(*broken));
    }
    // Narrows only the search preparation; the returned snapshot keeps all threads.
    ThreadList rest;
    for (const WorkThread& thread : fetched->threads) {
        if (!firstIDs.contains(thread.id)) {
            rest.append(thread);
        }
    }
    auto search = std::make_unique<ThreadSearchCache>();
    search->prepareAll(rest, fetched->tags);
    return ThreadRestLoad::Rest{std::move(*fetched), std::move(search)};
}

} // namespace

// std::launch::async forces a separate thread; a deferred task would not start until someone
// waited on it.
ThreadRestLoad::ThreadRestLoad(std::shared_ptr<SqliteConnection> connection, QSet<QUuid> firstIDs,
                               std::function<void()> done)
    : m_result(
          std::async(std::launch::async, [connection = std::move(connection), firstIDs = std::move(firstIDs),
                                          done = std::move(done)]() mutable {
              Result result = loadRest(*connection, firstIDs);
              // The connection is closed here, on the thread that used it.
              connection.reset();
              // The future becomes ready only after this lambda returns, so calling take() inside
              // `done` would wait forever.
              done();
              return result;
          })) {}

ThreadRestLoad::~ThreadRestLoad() {
    // After take() the future is no longer valid, and waiting on it would be undefined.
    if (m_result.valid()) {
        m_result.wait();
    }
}

ThreadRestLoad::Result ThreadRestLoad::take() {
    return m_result.get();
}

} // namespace vorla

#include "Features/Threads/ThreadDatabase.h"
#include "Features/Threads/ThreadStore.h"
#include "Foundation/Sqlite/SqliteTransaction.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <malloc.h>
#include <sqlite3.h>

using namespace vorla;

namespace {

constexpr int threadCount = 10000;
constexpr int tagCount = 20;

ThreadEvent update(double timestamp, const QString& text,
                   std::optional<QList<ThreadReference>> previousPlaces) {
    return {ThreadEvent::Update{QUuid::createUuid(), Date(timestamp), text, ThreadTurn::mine,
                                std::move(previousPlaces)}};
}

// 10,000 threads of ten events, two Places and two tags each.
ThreadSnapshot seed() {
    ThreadSnapshot snapshot;
    for (int index = 0; index < tagCount; ++index) {
        snapshot.tags.append({QUuid::createUuid(), QStringLiteral("tag-%1").arg(index)});
    }
    for (int index = 0; index < threadCount; ++index) {
        WorkThread thread;
        thread.id = QUuid::createUuid();
        thread.title = QStringLiteral("Thread number %1 about something worth doing").arg(index);
        thread.tagIDs = {snapshot.tags[index % tagCount].id, snapshot.tags[(index + 7) % tagCount].id};
        thread.references = {ThreadReference(QUuid::createUuid(), QStringLiteral("Design document"),
                                             QStringLiteral("https://example.com/docs/%1").arg(index),
                                             PlaceIcon::document, std::nullopt, Date(1000)),
                             ThreadReference(QUuid::createUuid(), QStringLiteral("Ticket"),
                                             QStringLiteral("ABC-%1").arg(index), std::nullopt, std::nullopt,
                                             Date(2000))};
        for (int event = 0; event < 10; ++event) {
            thread.timeline.append(update(3000 + event,
                                          QStringLiteral("Status update %1 of the work").arg(event),
                                          event == 5 ? std::optional(thread.references) : std::nullopt));
        }
        snapshot.threads.append(thread);
    }
    return snapshot;
}

// The bytes the process holds on its heap outside SQLite, whose page cache grows with whatever is read.
qint64 heapBytesOutsideSqlite() {
    return static_cast<qint64>(mallinfo2().uordblks) - sqlite3_memory_used();
}

// A store loaded from a file written beforehand, with the connection kept for the bare insert.
struct LoadedStore {
    QTemporaryDir folder;
    std::shared_ptr<SqliteConnection> database;
    std::unique_ptr<ThreadStore> store;
    qint64 snapshotBytes = 0;

    LoadedStore() {
        const QString path = folder.filePath(QStringLiteral("threads.sqlite"));
        {
            const ThreadSnapshot written = seed();
            ThreadStore writer(path, written.threads, written.tags, Calendar::current());
            if (writer.loadError()) {
                std::fprintf(stderr, "could not write the database: %s\n", qPrintable(*writer.loadError()));
                std::abort();
            }
        }
        const qint64 before = heapBytesOutsideSqlite();
        store = std::make_unique<ThreadStore>(
            [&]() {
                auto opened = ThreadDatabase::open(path);
                if (opened) {
                    database = *opened;
                }
                return opened;
            },
            ThreadList{}, QList<WorkTag>{}, Calendar::current());
        snapshotBytes = heapBytesOutsideSqlite() - before;
        if (store->loadError() || store->threads().size() != threadCount ||
            !database->execute("CREATE TABLE benchRows (value INTEGER NOT NULL) STRICT")) {
            std::fprintf(stderr, "could not load the database\n");
            std::abort();
        }
    }
};

// The floor any saved change pays: one write transaction of one row on the same database.
std::expected<void, SqliteError> insertOneRow(SqliteConnection& database, qint64 value) {
    return inWriteTransaction(
        database, [&](SqliteConnection& connection) -> std::expected<void, SqliteError> {
            auto statement = connection.statement("INSERT INTO benchRows (value) VALUES (?)");
            if (!statement) {
                return std::unexpected(statement.error());
            }
            (*statement)->bindInt64(0, value);
            return (*statement)->run();
        });
}

// Each iteration times one status update through the store (validation, copy, diff-save in one
// transaction, publication, history) and, right after it, one bare insert, so both see the same cache and
// the same write-ahead log. The reported time is the update's; `ratio` is update over insert.
void statusUpdateAgainstBareInsert(benchmark::State& state) {
    static LoadedStore loaded;
    using Clock = std::chrono::steady_clock;
    Clock::duration updateTime{};
    Clock::duration insertTime{};
    qint64 step = 0;
    for (auto _ : state) {
        const QUuid id = loaded.store->threads()[(++step * 7919) % threadCount].id;
        const auto updateStart = Clock::now();
        const auto updated =
            loaded.store->update(id, QStringLiteral("Another step"), ThreadTurn::theirs, std::nullopt,
                                 std::nullopt, Date(9000 + static_cast<double>(step)));
        const auto insertStart = Clock::now();
        const auto inserted = insertOneRow(*loaded.database, step);
        const auto end = Clock::now();
        if (!updated || !inserted) {
            state.SkipWithError("write failed");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(insertStart - updateStart).count());
        updateTime += insertStart - updateStart;
        insertTime += end - insertStart;
    }
    state.counters["bareInsert_us"] = benchmark::Counter(
        std::chrono::duration<double, std::micro>(insertTime).count(), benchmark::Counter::kAvgIterations);
    state.counters["ratio"] = std::chrono::duration<double>(updateTime).count() /
                              std::max(std::chrono::duration<double>(insertTime).count(), 1e-12);
}
// The machine's disk and neighbours make single runs noisy: the median of five is the figure to read.
BENCHMARK(statusUpdateAgainstBareInsert)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The heap that 100 undo steps of single-thread changes add, against the loaded snapshot's own size. The
// changed threads lie far apart, so no two steps share a copied chunk.
void undoHistoryMemory(benchmark::State& state) {
    LoadedStore loaded;
    qint64 added = 0;
    for (auto _ : state) {
        const qint64 before = heapBytesOutsideSqlite();
        for (int step = 0; step < 100; ++step) {
            const QUuid id = loaded.store->threads()[(step * 97) % threadCount].id;
            if (!loaded.store->update(id, QStringLiteral("Another step"), ThreadTurn::theirs, std::nullopt,
                                      std::nullopt, Date(9000 + step))) {
                state.SkipWithError("write failed");
                return;
            }
        }
        added = heapBytesOutsideSqlite() - before;
    }
    state.counters["snapshot_MB"] = static_cast<double>(loaded.snapshotBytes) / 1e6;
    state.counters["undo100_MB"] = static_cast<double>(added) / 1e6;
    state.counters["undo100_percent"] =
        100.0 * static_cast<double>(added) / static_cast<double>(loaded.snapshotBytes);
}
BENCHMARK(undoHistoryMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

#include "Features/Threads/ThreadDatabase.h"
#include "Features/Threads/ThreadSnapshot.h"
#include "Foundation/Sqlite/SqliteTransaction.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <map>
#include <memory>
#include <random>
#include <sqlite3.h>
#include <string>
#include <vector>

using namespace vorla;

namespace {

ThreadEvent update(double timestamp, const QString& text,
                   std::optional<QList<ThreadReference>> previousPlaces) {
    return {ThreadEvent::Update{QUuid::createUuid(), Date(timestamp), text, ThreadTurn::mine,
                                std::move(previousPlaces)}};
}

// Threads of ten events, two Places and two tags each, saved in one file database. Each thread was begun
// at its own moment in the last sixty days and updated every few hours since, as a store's threads are.
struct StoredThreads {
    QTemporaryDir folder;
    std::shared_ptr<SqliteConnection> database;
    ThreadSnapshot snapshot;
    int threadCount = 0;

    explicit StoredThreads(int count)
        : threadCount(count) {
        for (int index = 0; index < 20; ++index) {
            snapshot.tags.append({QUuid::createUuid(), QStringLiteral("tag-%1").arg(index)});
        }
        std::mt19937 random(3);
        const Date now = Date::now();
        for (int index = 0; index < threadCount; ++index) {
            WorkThread thread;
            thread.id = QUuid::createUuid();
            thread.title = QStringLiteral("Thread number %1 about something worth doing").arg(index);
            thread.tagIDs = {snapshot.tags[index % 20].id, snapshot.tags[(index + 7) % 20].id};
            Date at = now.addingSeconds(-double(random() % (86400 * 60)));
            thread.references = {ThreadReference(QUuid::createUuid(), QStringLiteral("Design document"),
                                                 QStringLiteral("https://example.com/docs/%1").arg(index),
                                                 PlaceIcon::document, std::nullopt, at),
                                 ThreadReference(QUuid::createUuid(), QStringLiteral("Ticket"),
                                                 QStringLiteral("ABC-%1").arg(index), std::nullopt,
                                                 std::nullopt, at.addingSeconds(60))};
            for (int event = 0; event < 10; ++event) {
                at = at.addingSeconds(600 + double(random() % 14400));
                thread.timeline.append(update(at.secondsSinceReferenceDate(),
                                              QStringLiteral("Status update %1 of the work").arg(event),
                                              event == 5 ? std::optional(thread.references) : std::nullopt));
            }
            snapshot.threads.append(thread);
        }
        database = *ThreadDatabase::open(folder.filePath(QStringLiteral("threads.sqlite")));
        const auto saved = inWriteTransaction(
            *database, [&](SqliteConnection& connection) { return snapshot.save({}, connection); });
        if (!saved || !database->execute("CREATE TABLE benchRows (value INTEGER NOT NULL) STRICT")) {
            std::fprintf(stderr, "could not prepare the database\n");
            std::abort();
        }
    }
};

StoredThreads& storedThreads(int count) {
    static std::map<int, std::unique_ptr<StoredThreads>> stored;
    std::unique_ptr<StoredThreads>& found = stored[count];
    if (!found) {
        found = std::make_unique<StoredThreads>(count);
    }
    return *found;
}

// The floor of a load: every row and column of the five tables read as SQLite returns them, with nothing
// decoded, on a connection of its own to the same file.
std::size_t selectEverything(sqlite3* connection) {
    std::size_t bytes = 0;
    for (const char* table : {"tags", "threadTags", "places", "events", "threads"}) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(connection, (std::string("SELECT * FROM ") + table).c_str(), -1, &statement,
                           nullptr);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            for (int column = 0; column < sqlite3_column_count(statement); ++column) {
                benchmark::DoNotOptimize(sqlite3_column_blob(statement, column));
                bytes += std::size_t(sqlite3_column_bytes(statement, column));
            }
        }
        sqlite3_finalize(statement);
    }
    return bytes;
}

double median(std::vector<double> values) {
    std::ranges::sort(values);
    return values.empty() ? 0 : values[values.size() / 2];
}

// Loading the snapshot against the bare SELECT of the same rows, one right after the other in every
// iteration, so that the host's drift during the run enters both sides of the ratio alike.
void loadAgainstBareSelect(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    StoredThreads& stored = storedThreads(int(state.range(0)));
    sqlite3* connection = nullptr;
    const QByteArray path = stored.folder.filePath(QStringLiteral("threads.sqlite")).toUtf8();
    if (sqlite3_open_v2(path.constData(), &connection, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        state.SkipWithError("could not open the database");
        return;
    }
    std::vector<double> loads;
    std::vector<double> selects;
    for (auto _ : state) {
        const auto start = Clock::now();
        auto snapshot = inWriteTransaction(*stored.database, ThreadSnapshot::fetch);
        const auto loaded = Clock::now();
        benchmark::DoNotOptimize(selectEverything(connection));
        const auto selected = Clock::now();
        benchmark::DoNotOptimize(snapshot);
        loads.push_back(std::chrono::duration<double, std::milli>(loaded - start).count());
        selects.push_back(std::chrono::duration<double, std::milli>(selected - loaded).count());
        state.SetIterationTime(loads.back() / 1e3);
    }
    sqlite3_close(connection);
    state.counters["fetch_median_ms"] = median(loads);
    state.counters["bareSelect_median_ms"] = median(selects);
    state.counters["ratio"] = median(loads) / std::max(median(selects), 1e-9);
}
// The machine's disk and neighbours make single runs noisy: medians of several are the figures.
BENCHMARK(loadAgainstBareSelect)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(7)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// One status update appended to one thread, saved as the store saves a change of one thread.
void saveOneChange(benchmark::State& state) {
    StoredThreads& stored = storedThreads(10000);
    const int threadCount = stored.threadCount;
    qsizetype changed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        changed = (changed + 7919) % threadCount;
        WorkThread thread = stored.snapshot.threads[changed];
        thread.timeline.append(update(9000, QStringLiteral("Another step"), std::nullopt));
        state.ResumeTiming();
        const auto saved = inWriteTransaction(*stored.database, [&](SqliteConnection& connection) {
            return stored.snapshot.saveThreadChange(changed, thread, stored.snapshot.tags, connection);
        });
        if (!saved) {
            state.SkipWithError("save failed");
            break;
        }
        state.PauseTiming();
        stored.snapshot.threads.replace(changed, thread);
        state.ResumeTiming();
    }
}
BENCHMARK(saveOneChange)->Unit(benchmark::kMicrosecond);

// The comparison pass alone: a save that finds nothing to write.
void saveNoChange(benchmark::State& state) {
    StoredThreads& stored = storedThreads(10000);
    ThreadSnapshot copy = stored.snapshot;
    copy.threads = ThreadList(copy.threads.toList());
    for (auto _ : state) {
        const auto saved = copy.save(stored.snapshot, *stored.database);
        benchmark::DoNotOptimize(saved);
    }
}
BENCHMARK(saveNoChange)->Unit(benchmark::kMicrosecond);

// The floor any save pays: one write transaction of one row on the same database.
void bareInsert(benchmark::State& state) {
    StoredThreads& stored = storedThreads(10000);
    qint64 value = 0;
    for (auto _ : state) {
        const auto inserted = inWriteTransaction(
            *stored.database, [&](SqliteConnection& connection) -> std::expected<void, SqliteError> {
                auto statement = connection.statement("INSERT INTO benchRows (value) VALUES (?)");
                if (!statement) {
                    return std::unexpected(statement.error());
                }
                (*statement)->bindInt64(0, ++value);
                return (*statement)->run();
            });
        if (!inserted) {
            state.SkipWithError("insert failed");
            break;
        }
    }
}
BENCHMARK(bareInsert)->Unit(benchmark::kMicrosecond);

// Keeps each benchmark's time per iteration so that the run can report the save's cost against the floor.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.run_type == Run::RT_Iteration || run.aggregate_name == "median") {
                m_nanoseconds[run.run_name.function_name + run.run_name.args] =
                    run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit) * 1e9;
            }
        }
        ConsoleReporter::ReportRuns(runs);
    }

    std::optional<double> nanoseconds(const std::string& name) const {
        const auto found = m_nanoseconds.find(name);
        return found == m_nanoseconds.end() ? std::nullopt : std::optional(found->second);
    }

private:
    std::map<std::string, double> m_nanoseconds;
};

} // namespace

int main(int argc, char** argv) {
    QCoreApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto save = reporter.nanoseconds("saveOneChange");
    const auto insert = reporter.nanoseconds("bareInsert");
    if (save && insert) {
        // Means, checkpoints included; the store's benchmark measures the goal per call, checkpoints apart.
        std::printf("saveOneChange / bareInsert = %.2f (means, with checkpoints)\n", *save / *insert);
    }
    benchmark::Shutdown();
    return 0;
}

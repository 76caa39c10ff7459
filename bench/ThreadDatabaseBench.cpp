#include "Features/Threads/ThreadDatabase.h"
#include "Features/Threads/ThreadSnapshot.h"
#include "Foundation/Sqlite/SqliteTransaction.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <map>

using namespace vorla;

namespace {

constexpr int threadCount = 10000;

ThreadEvent update(double timestamp, const QString& text,
                   std::optional<QList<ThreadReference>> previousPlaces) {
    return {ThreadEvent::Update{QUuid::createUuid(), Date(timestamp), text, ThreadTurn::mine,
                                std::move(previousPlaces)}};
}

// 10,000 threads of ten events, two Places and two tags each, saved in one file database.
struct StoredThreads {
    QTemporaryDir folder;
    std::shared_ptr<SqliteConnection> database;
    ThreadSnapshot snapshot;

    StoredThreads() {
        for (int index = 0; index < 20; ++index) {
            snapshot.tags.append({QUuid::createUuid(), QStringLiteral("tag-%1").arg(index)});
        }
        for (int index = 0; index < threadCount; ++index) {
            WorkThread thread;
            thread.id = QUuid::createUuid();
            thread.title = QStringLiteral("Thread number %1 about something worth doing").arg(index);
            thread.tagIDs = {snapshot.tags[index % 20].id, snapshot.tags[(index + 7) % 20].id};
            thread.references = {ThreadReference(QUuid::createUuid(), QStringLiteral("Design document"),
                                                 QStringLiteral("https://example.com/docs/%1").arg(index),
                                                 PlaceIcon::document, std::nullopt, Date(1000)),
                                 ThreadReference(QUuid::createUuid(), QStringLiteral("Ticket"),
                                                 QStringLiteral("ABC-%1").arg(index), std::nullopt,
                                                 std::nullopt, Date(2000))};
            for (int event = 0; event < 10; ++event) {
                thread.timeline.append(update(3000 + event,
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

StoredThreads& storedThreads() {
    static StoredThreads stored;
    return stored;
}

void loadSnapshot(benchmark::State& state) {
    StoredThreads& stored = storedThreads();
    for (auto _ : state) {
        auto snapshot = inWriteTransaction(*stored.database, ThreadSnapshot::fetch);
        benchmark::DoNotOptimize(snapshot);
    }
}
BENCHMARK(loadSnapshot)->Unit(benchmark::kMillisecond);

// One status update appended to one thread, saved against the whole snapshot, as the store saves it.
void saveOneChange(benchmark::State& state) {
    StoredThreads& stored = storedThreads();
    qsizetype changed = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ThreadSnapshot next = stored.snapshot;
        changed = (changed + 7919) % threadCount;
        next.threads.mutableAt(changed).timeline.append(
            update(9000, QStringLiteral("Another step"), std::nullopt));
        state.ResumeTiming();
        const auto saved = inWriteTransaction(*stored.database, [&](SqliteConnection& connection) {
            return next.save(stored.snapshot, connection);
        });
        if (!saved) {
            state.SkipWithError("save failed");
            break;
        }
        state.PauseTiming();
        stored.snapshot = std::move(next);
        state.ResumeTiming();
    }
}
BENCHMARK(saveOneChange)->Unit(benchmark::kMicrosecond);

// The comparison pass alone: a save that finds nothing to write.
void saveNoChange(benchmark::State& state) {
    StoredThreads& stored = storedThreads();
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
    StoredThreads& stored = storedThreads();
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
            m_nanoseconds[run.run_name.function_name] =
                run.real_accumulated_time / static_cast<double>(run.iterations) * 1e9;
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
        std::printf("saveOneChange / bareInsert = %.2f (goal: under 3)\n", *save / *insert);
    }
    benchmark::Shutdown();
    return 0;
}

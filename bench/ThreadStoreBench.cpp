#include "Features/Threads/ThreadDatabase.h"
#include "Features/Threads/ThreadStore.h"
#include "Foundation/Sqlite/SqliteTransaction.h"
#include "OffscreenBenchmark.h"
#include "RealisticCorpus.h"
#include "RunningOverlay.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <malloc.h>
#include <map>
#include <memory>
#include <numeric>
#include <random>
#include <sqlite3.h>
#include <vector>

using namespace vorla;

namespace {

constexpr int tagCount = 20;

ThreadEvent update(double timestamp, const QString& text,
                   std::optional<QList<ThreadReference>> previousPlaces) {
    return {ThreadEvent::Update{QUuid::createUuid(), Date(timestamp), text, ThreadTurn::mine,
                                std::move(previousPlaces)}};
}

// Threads of ten events, two Places and two tags each, each begun at its own moment in the last sixty days
// and updated every few hours since.
ThreadSnapshot seed(int threadCount) {
    ThreadSnapshot snapshot;
    for (int index = 0; index < tagCount; ++index) {
        snapshot.tags.append({QUuid::createUuid(), QStringLiteral("tag-%1").arg(index)});
    }
    std::mt19937 random(3);
    const Date now = Date::now();
    for (int index = 0; index < threadCount; ++index) {
        WorkThread thread;
        thread.id = QUuid::createUuid();
        thread.title = QStringLiteral("Thread number %1 about something worth doing").arg(index);
        thread.tagIDs = {snapshot.tags[index % tagCount].id, snapshot.tags[(index + 7) % tagCount].id};
        Date at = now.addingSeconds(-double(random() % (86400 * 60)));
        thread.references = {ThreadReference(QUuid::createUuid(), QStringLiteral("Design document"),
                                             QStringLiteral("https://example.com/docs/%1").arg(index),
                                             PlaceIcon::document, std::nullopt, at),
                             ThreadReference(QUuid::createUuid(), QStringLiteral("Ticket"),
                                             QStringLiteral("ABC-%1").arg(index), std::nullopt, std::nullopt,
                                             at.addingSeconds(60))};
        for (int event = 0; event < 10; ++event) {
            at = at.addingSeconds(600 + double(random() % 14400));
            thread.timeline.append(update(at.secondsSinceReferenceDate(),
                                          QStringLiteral("Status update %1 of the work").arg(event),
                                          event == 5 ? std::optional(thread.references) : std::nullopt));
        }
        snapshot.threads.append(thread);
    }
    return snapshot;
}

ThreadSnapshot realisticSnapshot(int threadCount) {
    bench::RealisticCorpus corpus = bench::realisticCorpus(threadCount, Date::now());
    ThreadSnapshot snapshot;
    snapshot.threads = std::move(corpus.threads);
    snapshot.tags = std::move(corpus.tags);
    return snapshot;
}

// The bytes the process holds on its heap outside SQLite, whose page cache grows with whatever is read.
qint64 heapBytesOutsideSqlite() {
    return static_cast<qint64>(mallinfo2().uordblks) - sqlite3_memory_used();
}

// A database file of that many threads, written once per run.
struct StoreFile {
    QTemporaryDir folder;
    QString path = folder.filePath(QStringLiteral("threads.sqlite"));

    explicit StoreFile(const ThreadSnapshot& written) {
        ThreadStore writer(path, written.threads, written.tags, Calendar::current());
        if (writer.loadError()) {
            std::fprintf(stderr, "could not write the database: %s\n", qPrintable(*writer.loadError()));
            std::abort();
        }
    }

    // A copy that a benchmark may change.
    QString copy(const QTemporaryDir& into) const {
        const QString target = into.filePath(QStringLiteral("threads.sqlite"));
        QFile::copy(path, target);
        return target;
    }
};

enum class Corpus { uniform, realistic };

const StoreFile& storeFile(int threadCount, Corpus corpus = Corpus::uniform) {
    static std::map<std::pair<int, Corpus>, std::unique_ptr<StoreFile>> files;
    std::unique_ptr<StoreFile>& found = files[{threadCount, corpus}];
    if (!found) {
        found = std::make_unique<StoreFile>(corpus == Corpus::uniform ? seed(threadCount)
                                                                      : realisticSnapshot(threadCount));
    }
    return *found;
}

// A store loaded from a copy of the file, with the connection kept for the bare insert.
struct LoadedStore {
    QTemporaryDir folder;
    std::shared_ptr<SqliteConnection> database;
    std::unique_ptr<ThreadStore> store;
    qint64 snapshotBytes = 0;
    qint64 searchBytes = 0; // what the store keeps for searching beside the snapshot
    int threadCount = 0;

    explicit LoadedStore(int count)
        : threadCount(count) {
        const QString path = storeFile(count).copy(folder);
        {
            auto reader = ThreadDatabase::open(path);
            const qint64 before = heapBytesOutsideSqlite();
            const auto snapshot = inWriteTransaction(**reader, ThreadSnapshot::fetch);
            snapshotBytes = heapBytesOutsideSqlite() - before;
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
        store->finishLoading();
        searchBytes = heapBytesOutsideSqlite() - before - snapshotBytes;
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

double median(std::vector<double> values) {
    std::ranges::sort(values);
    return values.empty() ? 0 : values[values.size() / 2];
}

// Each iteration times one status update through the store (validation, copy, diff-save in one
// transaction, publication, history) and, right after it, one bare insert, so both see the same cache and
// the same write-ahead log. `ratio` compares the medians per call; the means also carry the checkpoints
// that every thousand pages of log cost whichever write happens to cross them, reported apart.
void statusUpdateAgainstBareInsert(benchmark::State& state) {
    LoadedStore loaded(int(state.range(0)));
    using Clock = std::chrono::steady_clock;
    std::vector<double> updates;
    std::vector<double> inserts;
    qint64 step = 0;
    for (auto _ : state) {
        const QUuid id = loaded.store->threads()[(++step * 7919) % loaded.threadCount].id;
        const auto updateStart = Clock::now();
        const auto updated = loaded.store->update(id, QStringLiteral("Another step"), ThreadTurn::theirs,
                                                  std::nullopt, std::nullopt, Date::now());
        const auto insertStart = Clock::now();
        const auto inserted = insertOneRow(*loaded.database, step);
        const auto end = Clock::now();
        if (!updated || !inserted) {
            state.SkipWithError("write failed");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(insertStart - updateStart).count());
        updates.push_back(std::chrono::duration<double, std::micro>(insertStart - updateStart).count());
        inserts.push_back(std::chrono::duration<double, std::micro>(end - insertStart).count());
    }
    const double updateMedian = median(updates);
    const double insertMedian = median(inserts);
    const double updateMean = std::accumulate(updates.begin(), updates.end(), 0.0) / double(updates.size());
    const double insertMean = std::accumulate(inserts.begin(), inserts.end(), 0.0) / double(inserts.size());
    state.counters["update_median_us"] = updateMedian;
    state.counters["bareInsert_median_us"] = insertMedian;
    state.counters["ratio"] = updateMedian / std::max(insertMedian, 1e-9);
    state.counters["checkpoints_us_per_call"] = (updateMean - updateMedian) + (insertMean - insertMedian);
}
BENCHMARK(statusUpdateAgainstBareInsert)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Iterations(2000)
    ->Unit(benchmark::kMicrosecond);

// The realistic corpus in a database file with the overlay open on its list, as the app runs it, and the
// connection kept for the bare insert. Built once per size: storing 100,000 threads takes longer than any
// figure here.
struct OverlayOverFile {
    QTemporaryDir folder;
    std::shared_ptr<SqliteConnection> database;
    std::unique_ptr<bench::RunningOverlay> overlay;

    explicit OverlayOverFile(int threadCount) {
        overlay =
            std::make_unique<bench::RunningOverlay>(bench::realisticCorpus(threadCount, Date::now()), [this] {
                auto opened = ThreadDatabase::open(folder.filePath(QStringLiteral("threads.sqlite")));
                if (opened) {
                    database = *opened;
                }
                return opened;
            });
        if (overlay->store.loadError() ||
            !database->execute("CREATE TABLE benchRows (value INTEGER NOT NULL) STRICT")) {
            std::fprintf(stderr, "could not store the corpus\n");
            std::abort();
        }
        overlay->summon();
    }
};

OverlayOverFile& overlayOverFile(int threadCount) {
    static std::map<int, std::unique_ptr<OverlayOverFile>> built;
    if (built.empty()) {
        bench::releaseBeforeExit([] { built.clear(); });
    }
    std::unique_ptr<OverlayOverFile>& found = built[threadCount];
    if (!found) {
        found = std::make_unique<OverlayOverFile>(threadCount);
    }
    return *found;
}

// The status update with the overlay open: what the overlay attaches to the store (its list, its snooze
// wake-up, its views) answers inside the update. The list is repainted on a later turn of the event loop,
// reported apart as the time from the update to the repainted panel, the bench's own insert left out.
void statusUpdateWithOverlayOpen(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const int threadCount = int(state.range(0));
    OverlayOverFile& open = overlayOverFile(threadCount);
    bench::RunningOverlay& overlay = *open.overlay;
    std::vector<double> updates;
    std::vector<double> inserts;
    std::vector<double> repaints;
    qint64 step = 0;
    for (auto _ : state) {
        const QUuid id = overlay.store.threads()[(++step * 7919) % threadCount].id;
        const auto updateStart = Clock::now();
        const auto updated = overlay.store.update(id, QStringLiteral("Another step"), ThreadTurn::theirs,
                                                  std::nullopt, std::nullopt, Date::now());
        const auto insertStart = Clock::now();
        const auto inserted = insertOneRow(*open.database, step);
        const auto insertEnd = Clock::now();
        QApplication::processEvents();
        overlay.controller.panel()->repaint();
        const auto repainted = Clock::now();
        if (!updated || !inserted) {
            state.SkipWithError("write failed");
            break;
        }
        state.SetIterationTime(std::chrono::duration<double>(insertStart - updateStart).count());
        updates.push_back(std::chrono::duration<double, std::micro>(insertStart - updateStart).count());
        inserts.push_back(std::chrono::duration<double, std::micro>(insertEnd - insertStart).count());
        repaints.push_back(
            std::chrono::duration<double, std::milli>((insertStart - updateStart) + (repainted - insertEnd))
                .count());
    }
    state.counters["update_median_us"] = median(updates);
    state.counters["bareInsert_median_us"] = median(inserts);
    state.counters["ratio"] = median(updates) / std::max(median(inserts), 1e-9);
    state.counters["repainted_median_ms"] = median(repaints);
}
BENCHMARK(statusUpdateWithOverlayOpen)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Iterations(300)
    ->Unit(benchmark::kMicrosecond);

// The resident memory of the whole process, which the allocator does not always give back.
double residentMegabytes() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return 0;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:")) {
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024;
        }
    }
    return 0;
}

// The processor time this thread has used: on a busy machine the wall clock also counts the waits for a core.
double threadCpuMilliseconds() {
    timespec time{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &time);
    return double(time.tv_sec) * 1e3 + double(time.tv_nsec) / 1e6;
}

// From opening the database of the realistic corpus to the answer of the first keystroke: the store ready
// for it (the first part fetched, validated and its search prepared), then the list for "a" and the details
// of its first screenful. Then the rest, which arrives through the event loop: when it is merged in
// (counted from the start), the longest the event loop was held by one event meanwhile (the merge), and the
// answer for "a" once every thread is listed.
void openToFirstAnswer(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    using Milliseconds = std::chrono::duration<double, std::milli>;
    const StoreFile& file = storeFile(int(state.range(0)), Corpus::realistic);
    std::vector<double> readies;
    std::vector<double> answers;
    std::vector<double> wholes;
    std::vector<double> blocks;
    std::vector<double> answersAgain;
    std::vector<double> readyCpus;
    const auto answer = [](const ThreadStore& store) {
        const ListedThreads rows =
            store.matches({.text = QStringLiteral("a"), .now = Date::now(), .calendar = Calendar::current()});
        for (const ListedThread& row : rows.first(std::min<qsizetype>(20, rows.size()))) {
            benchmark::DoNotOptimize(store.matchDetails(row, QStringLiteral("a")));
        }
    };
    for (auto _ : state) {
        const auto start = Clock::now();
        const double startCpu = threadCpuMilliseconds();
        ThreadStore store(file.path, {}, {}, Calendar::current());
        const auto ready = Clock::now();
        readyCpus.push_back(threadCpuMilliseconds() - startCpu);
        answer(store);
        const auto answered = Clock::now();
        double longestBlock = 0;
        while (store.isLoadingRest()) {
            const auto before = Clock::now();
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 5);
            longestBlock = std::max(longestBlock, Milliseconds(Clock::now() - before).count());
        }
        const auto whole = Clock::now();
        answer(store);
        const auto answeredAgain = Clock::now();
        // Closing the store is no part of the wait.
        state.SetIterationTime(std::chrono::duration<double>(answered - start).count());
        readies.push_back(Milliseconds(ready - start).count());
        answers.push_back(Milliseconds(answered - ready).count());
        wholes.push_back(Milliseconds(whole - start).count());
        blocks.push_back(longestBlock);
        answersAgain.push_back(Milliseconds(answeredAgain - whole).count());
    }
    state.counters["ready_ms"] = median(readies);
    state.counters["readyCpu_ms"] = median(readyCpus);
    state.counters["answer_ms"] = median(answers);
    state.counters["whole_ms"] = median(wholes);
    state.counters["longestBlock_ms"] = median(blocks);
    state.counters["answerAgain_ms"] = median(answersAgain);
}
BENCHMARK(openToFirstAnswer)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond);

// What the store keeps for searching, per thread and against the snapshot's own size.
void searchMemory(benchmark::State& state) {
    LoadedStore loaded(int(state.range(0)));
    for (auto _ : state) {
        benchmark::DoNotOptimize(loaded.store->threads().size());
    }
    state.counters["snapshot_MB"] = static_cast<double>(loaded.snapshotBytes) / 1e6;
    state.counters["index_B_per_thread"] = static_cast<double>(loaded.searchBytes) / loaded.threadCount;
    state.counters["index_percent_of_snapshot"] =
        100.0 * static_cast<double>(loaded.searchBytes) / static_cast<double>(loaded.snapshotBytes);
    // Meaningful for a run of one size alone, in a process of its own.
    state.counters["rss_MB"] = residentMegabytes();
    state.counters["rss_per_snapshot"] =
        residentMegabytes() * 1e6 / static_cast<double>(loaded.snapshotBytes);
}
BENCHMARK(searchMemory)->Arg(1000)->Arg(10000)->Arg(100000)->Iterations(1);

// The heap that 100 undo steps of single-thread changes add, against the loaded snapshot's own size. The
// changed threads lie far apart, so no two steps share a copied chunk.
void undoHistoryMemory(benchmark::State& state) {
    LoadedStore loaded(10000);
    qint64 added = 0;
    for (auto _ : state) {
        const qint64 before = heapBytesOutsideSqlite();
        for (int step = 0; step < 100; ++step) {
            const QUuid id = loaded.store->threads()[(step * 97) % loaded.threadCount].id;
            if (!loaded.store->update(id, QStringLiteral("Another step"), ThreadTurn::theirs, std::nullopt,
                                      std::nullopt, Date::now())) {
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

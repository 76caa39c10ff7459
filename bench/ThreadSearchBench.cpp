#include "Features/Threads/ThreadList.h"
#include "Features/Threads/ThreadMatching.h"
#include "Features/Threads/ThreadSearchCache.h"
#include "Foundation/Calendar.h"
#include "RealisticCorpus.h"

#include <QStringList>
#include <QThread>
#include <benchmark/benchmark.h>
#include <chrono>
#include <malloc.h>
#include <map>
#include <optional>
#include <time.h>
#include <vector>

using namespace vorla;
using namespace Qt::Literals::StringLiterals;

namespace {

struct Fixture {
    ThreadList threads;
    QList<WorkTag> tags;
    qint64 heapBytes = 0; // what the threads and tags take on the heap
};

// The heap the process holds.
qint64 heapBytes() {
    return static_cast<qint64>(mallinfo2().uordblks);
}

Date referenceNow() {
    return bench::corpusNow();
}

const Fixture& fixture(qsizetype count) {
    static std::map<qsizetype, Fixture> fixtures;
    auto found = fixtures.find(count);
    if (found == fixtures.end()) {
        const qint64 before = heapBytes();
        bench::RealisticCorpus made = bench::realisticCorpus(count);
        const qint64 bytes = heapBytes() - before;
        found = fixtures.emplace(count, Fixture{std::move(made.threads), std::move(made.tags), bytes}).first;
    }
    return found->second;
}

// The baseline: the ids of the open, unsnoozed threads any of whose texts contains the query, ignoring case.
QList<QUuid> naiveScan(const Fixture& fixture, const QString& query, Date now) {
    QList<QUuid> found;
    for (const WorkThread& thread : fixture.threads) {
        if (thread.isResolved() || (thread.snoozedUntil && *thread.snoozedUntil > now)) {
            continue;
        }
        auto has = [&](const QString& text) { return text.contains(query, Qt::CaseInsensitive); };
        bool matches = query.isEmpty() || has(thread.title);
        for (const ThreadEvent& event : thread.timeline) {
            matches = matches || (event.update() && has(event.update()->text));
        }
        for (const WorkTag& tag : fixture.tags) {
            matches = matches || (thread.tagIDs.contains(tag.id) && has(tag.name));
        }
        for (const ThreadReference& place : thread.references) {
            matches = matches || has(place.label) || has(place.value.value_or(QString()));
        }
        if (matches) {
            found.append(thread.id);
        }
    }
    return found;
}

template <typename Work> double meanMilliseconds(Work work) {
    using Clock = std::chrono::steady_clock;
    int runs = 0;
    const Clock::time_point start = Clock::now();
    Clock::duration elapsed{};
    do {
        benchmark::DoNotOptimize(work());
        ++runs;
        elapsed = Clock::now() - start;
    } while (elapsed < std::chrono::milliseconds(200) && runs < 1000);
    return std::chrono::duration<double, std::milli>(elapsed).count() / runs;
}

// The rows a list shows at once, whose details it asks for.
constexpr qsizetype screenful = 20;

// What the list needs for one query: every row in order, and the details of the first screenful.
qsizetype answer(const Fixture& threads, const QString& query, ThreadSearchCache* cache) {
    const ThreadQuery listQuery{
        .text = query, .now = referenceNow(), .calendar = Calendar(u"Europe/Berlin"_s, u"en_US"_s)};
    const ListedThreads rows = listThreads(threads.threads, threads.tags, listQuery, cache);
    for (const ListedThread& row : rows.first(std::min(screenful, rows.size()))) {
        benchmark::DoNotOptimize(matchDetails(row, threads.tags, query));
    }
    return rows.size();
}

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The CPU time of every thread of the process, in milliseconds.
double processCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

void reportAgainstNaive(benchmark::State& state, const Fixture& threads, const QString& query,
                        double milliseconds) {
    const double naive = meanMilliseconds([&] { return naiveScan(threads, query, referenceNow()); });
    state.counters["naive_ms"] = naive;
    state.counters["x_naive"] = milliseconds / naive;
}

// The same query again and again: after the first time, threads that missed it are passed over unscored,
// as when a key only lengthens the query. What the cache keeps is measured here too.
void repeated(benchmark::State& state, const QString& query) {
    const Fixture& threads = fixture(state.range(0));
    ThreadSearchCache cache;
    const qint64 before = heapBytes();
    const qsizetype matches = answer(threads, query, &cache);
    const qint64 cacheBytes = heapBytes() - before;

    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        benchmark::DoNotOptimize(answer(threads, query, &cache));
    }
    reportAgainstNaive(state, threads, query, millisecondsSince(start) / double(state.iterations()));
    state.counters["matches"] = double(matches);
    state.counters["index_B_per_thread"] = double(cacheBytes) / double(threads.threads.size());
    state.counters["index_percent_of_snapshot"] = 100.0 * double(cacheBytes) / double(threads.heapBytes);
}

// The query computed afresh, as a pasted query or a backspace to an empty field gives it: the search
// before it had no text, so nothing is known of which threads miss it.
void afresh(benchmark::State& state, const QString& query) {
    const Fixture& threads = fixture(state.range(0));
    ThreadSearchCache cache;
    cache.prepareAll(threads.threads, threads.tags);
    std::vector<double> times;
    for (auto _ : state) {
        answer(threads, QString(), &cache);
        const Clock::time_point start = Clock::now();
        benchmark::DoNotOptimize(answer(threads, query, &cache));
        times.push_back(millisecondsSince(start));
        state.SetIterationTime(times.back() / 1e3);
    }
    std::ranges::sort(times);
    reportAgainstNaive(state, threads, query, times[times.size() / 2]);
    state.counters["median_ms"] = times[times.size() / 2];
}

// The first search of a store: every thread's texts prepared as the store prepares them on load, then the
// answer. The wall time is the figure; `cpu_ms` counts every worker's time, `cores` how many the process
// may run on.
void firstSearch(benchmark::State& state) {
    const Fixture& threads = fixture(state.range(0));
    double cpu = 0;
    std::optional<ThreadSearchCache> cache;
    for (auto _ : state) {
        const double cpuStart = processCpuMilliseconds();
        cache.emplace();
        cache->prepareAll(threads.threads, threads.tags);
        benchmark::DoNotOptimize(answer(threads, u"a"_s, &*cache));
        cpu += processCpuMilliseconds() - cpuStart;
        state.PauseTiming();
        cache.reset();
        state.ResumeTiming();
    }
    state.counters["cpu_ms"] = cpu / double(state.iterations());
    state.counters["cores"] = QThread::idealThreadCount();
}

// Each answer of a sequence of queries timed on its own: the slowest key and the mean per key are the
// figures beside the whole sequence's time.
void sequence(benchmark::State& state, const QStringList& queries, const QString& before) {
    const Fixture& threads = fixture(state.range(0));
    // The store prepares the search as it loads, so the first key finds it ready.
    ThreadSearchCache cache;
    cache.prepareAll(threads.threads, threads.tags);
    std::vector<double> keys;
    for (auto _ : state) {
        answer(threads, before, &cache);
        double total = 0;
        for (const QString& query : queries) {
            const Clock::time_point start = Clock::now();
            benchmark::DoNotOptimize(answer(threads, query, &cache));
            keys.push_back(millisecondsSince(start));
            total += keys.back();
        }
        state.SetIterationTime(total / 1e3);
    }
    std::ranges::sort(keys);
    state.counters["median_key_ms"] = keys[keys.size() / 2];
    state.counters["slowest_key_ms"] = keys.back();
    state.counters["answers"] = double(queries.size());
}

const QString typedQuery = u"finance report"_s;

// "finance report" typed one letter at a time: fifteen answers, the time being for all of them.
void typing(benchmark::State& state) {
    QStringList queries;
    for (qsizetype length = 0; length <= typedQuery.size(); ++length) {
        queries.append(typedQuery.first(length));
    }
    sequence(state, queries, QString());
}

// "finance report" taken back one backspace at a time down to the empty field: fifteen answers, each
// widening the last, so none can pass over the threads that missed it.
void backspacing(benchmark::State& state) {
    QStringList queries;
    for (qsizetype length = typedQuery.size() - 1; length >= 0; --length) {
        queries.append(typedQuery.first(length));
    }
    sequence(state, queries, typedQuery);
}

} // namespace

#define SEARCH_SIZES(registered) registered->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)
#define SEARCH_BENCHMARK(name, query)                                                                        \
    SEARCH_SIZES(BENCHMARK_CAPTURE(repeated, name, u##query##_s));                                           \
    SEARCH_SIZES(BENCHMARK_CAPTURE(afresh, name, u##query##_s))->UseManualTime()

SEARCH_SIZES(BENCHMARK_CAPTURE(repeated, emptyQuery, u""_s));
SEARCH_BENCHMARK(oneLetter, "a");
SEARCH_BENCHMARK(twoLetters_re, "re");
SEARCH_BENCHMARK(twoLetters_fi, "fi");
SEARCH_BENCHMARK(threeLetterPrefix, "rep");
SEARCH_BENCHMARK(twoWords, "finance report");
SEARCH_BENCHMARK(typo, "finanse");
SEARCH_BENCHMARK(nothingMatches, "zz");
SEARCH_SIZES(BENCHMARK(firstSearch))->Iterations(3);
SEARCH_SIZES(BENCHMARK(typing))->UseManualTime();
SEARCH_SIZES(BENCHMARK(backspacing))->UseManualTime();

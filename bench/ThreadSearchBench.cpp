#include "Features/Threads/ThreadList.h"
#include "Features/Threads/ThreadMatching.h"
#include "Features/Threads/ThreadSearchCache.h"
#include "Foundation/Calendar.h"

#include <QStringList>
#include <benchmark/benchmark.h>
#include <chrono>
#include <malloc.h>
#include <map>
#include <random>

using namespace vorla;
using namespace Qt::Literals::StringLiterals;

namespace {

// Everyday work vocabulary with some accented, non-Latin and emoji words mixed in.
const QStringList vocabulary =
    u"report review finance budget quarterly release launch design spec api "
    u"migration database server client customer contract invoice payment deadline "
    u"meeting agenda notes draft feedback approval legal security audit onboarding "
    u"hiring interview candidate roadmap planning sprint backlog ticket bug fix test "
    u"deploy staging production rollout metrics dashboard analytics marketing "
    u"campaign newsletter website landing page copy translation vendor supplier "
    u"order shipment warehouse inventory pricing proposal partner integration "
    u"login timeout performance latency cache index search mobile android ios "
    u"Café Müller Zürich naïve résumé Ångström Straße façade São Paulo Kraków "
    u"東京 Ελλάδα Москва 🎉 ✅ jalapeño smörgåsbord"_s.split(u' ');
const QStringList fillers = u"the a to for with and from on of in about waiting asked sent after before "
                            u"still need check call Anna Ben Chris Dana Eli Fay team"_s.split(u' ');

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
    return Date(750000000);
}

Fixture makeFixture(qsizetype count) {
    std::mt19937 random(42);
    auto pick = [&](const QStringList& words) { return words[int(random() % words.size())]; };
    auto sentence = [&](int minimum, int maximum) {
        QStringList words;
        const int length = minimum + int(random() % (maximum - minimum + 1));
        for (int index = 0; index < length; ++index) {
            words.append(random() % 3 == 0 ? pick(vocabulary) : pick(fillers));
        }
        return words.join(u' ');
    };
    Fixture fixture;
    for (int index = 0; index < 30; ++index) {
        fixture.tags.append({QUuid::createUuidV5(QUuid(), u"tag%1"_s.arg(index)),
                             pick(vocabulary).toLower() + u'-' + QString::number(index)});
    }
    const Date now = referenceNow();
    for (qsizetype number = 0; number < count; ++number) {
        WorkThread thread;
        thread.id = QUuid::createUuidV5(QUuid(), u"thread%1"_s.arg(number));
        if (random() % 10 != 0) {
            QStringList words;
            const int length = 2 + int(random() % 4);
            for (int index = 0; index < length; ++index) {
                QString word = pick(vocabulary);
                word[0] = word[0].toUpper();
                words.append(word);
            }
            thread.title = words.join(u' ');
        }
        Date at = now.addingSeconds(-double(random() % (86400 * 60)));
        const int updates = 8 + int(random() % 5);
        for (int index = 0; index < updates; ++index) {
            at = at.addingSeconds(600 + double(random() % 7200));
            thread.timeline.append(ThreadEvent{ThreadEvent::Update{
                QUuid::createUuidV5(thread.id, QString::number(index)), at, sentence(6, 16),
                random() % 2 == 0 ? ThreadTurn::mine : ThreadTurn::theirs, std::nullopt}});
        }
        if (random() % 7 == 0) {
            thread.timeline.append(
                ThreadEvent{ThreadEvent::Resolved{QUuid::createUuidV5(thread.id, u"done"_s), at}});
        }
        if (random() % 10 == 0) {
            thread.reminder =
                ThreadReminder::time(now.addingSeconds(double(random() % (86400 * 6)) - 86400 * 3));
        }
        if (random() % 20 == 0) {
            thread.snoozedUntil = now.addingSeconds(86400);
        }
        for (int tag = int(random() % 4); tag > 0; --tag) {
            thread.tagIDs.append(fixture.tags[int(random() % fixture.tags.size())].id);
        }
        for (int place = int(random() % 4); place > 0; --place) {
            const bool hasValue = random() % 4 != 0;
            thread.references.append(ThreadReference(
                QUuid::createUuidV5(thread.id, u"place%1"_s.arg(place)), sentence(2, 4),
                hasValue
                    ? std::optional(u"https://example.com/%1/%2"_s.arg(pick(vocabulary).toLower()).arg(place))
                    : std::nullopt,
                std::nullopt, std::nullopt, at));
        }
        fixture.threads.append(thread);
    }
    return fixture;
}

const Fixture& fixture(qsizetype count) {
    static std::map<qsizetype, Fixture> fixtures;
    auto found = fixtures.find(count);
    if (found == fixtures.end()) {
        const qint64 before = heapBytes();
        Fixture made = makeFixture(count);
        made.heapBytes = heapBytes() - before;
        found = fixtures.emplace(count, std::move(made)).first;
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
    const QList<ListedThread> rows = listThreads(threads.threads, threads.tags, listQuery, cache);
    for (const ListedThread& row : rows.first(std::min(screenful, rows.size()))) {
        benchmark::DoNotOptimize(matchDetails(row, threads.tags, query));
    }
    return rows.size();
}

void search(benchmark::State& state, const QString& query) {
    const Fixture& threads = fixture(state.range(0));
    ThreadSearchCache cache;
    const qint64 before = heapBytes();
    const qsizetype matches = answer(threads, query, &cache);
    const qint64 cacheBytes = heapBytes() - before;

    using Clock = std::chrono::steady_clock;
    const Clock::time_point start = Clock::now();
    for (auto _ : state) {
        benchmark::DoNotOptimize(answer(threads, query, &cache));
    }
    const double milliseconds =
        std::chrono::duration<double, std::milli>(Clock::now() - start).count() / double(state.iterations());

    const double naive = meanMilliseconds([&] { return naiveScan(threads, query, referenceNow()); });
    state.counters["matches"] = double(matches);
    state.counters["naive_ms"] = naive;
    state.counters["x_naive"] = milliseconds / naive;
    state.counters["index_B_per_thread"] = double(cacheBytes) / double(threads.threads.size());
    state.counters["index_percent_of_snapshot"] = 100.0 * double(cacheBytes) / double(threads.heapBytes);
}

// The first search of a store: every thread's texts prepared as the store prepares them on load, then the
// answer.
void firstSearch(benchmark::State& state) {
    const Fixture& threads = fixture(state.range(0));
    for (auto _ : state) {
        ThreadSearchCache cache;
        cache.prepareAll(threads.threads, threads.tags);
        benchmark::DoNotOptimize(answer(threads, u"a"_s, &cache));
    }
}

// "finance report" typed one letter at a time: fifteen answers, the time being for all of them.
void typing(benchmark::State& state) {
    const Fixture& threads = fixture(state.range(0));
    const QString typed = u"finance report"_s;
    // The store prepares the search as it loads, so the first letter finds it ready.
    ThreadSearchCache cache;
    cache.prepareAll(threads.threads, threads.tags);
    for (auto _ : state) {
        for (qsizetype length = 0; length <= typed.size(); ++length) {
            benchmark::DoNotOptimize(answer(threads, typed.first(length), &cache));
        }
    }
}

} // namespace

#define SEARCH_SIZES(registered) registered->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)
#define SEARCH_BENCHMARK(name, query) SEARCH_SIZES(BENCHMARK_CAPTURE(search, name, u##query##_s))

SEARCH_BENCHMARK(emptyQuery, "");
SEARCH_BENCHMARK(oneLetter, "a");
SEARCH_BENCHMARK(twoLetters_re, "re");
SEARCH_BENCHMARK(twoLetters_fi, "fi");
SEARCH_BENCHMARK(threeLetterPrefix, "rep");
SEARCH_BENCHMARK(twoWords, "finance report");
SEARCH_BENCHMARK(typo, "finanse");
SEARCH_SIZES(BENCHMARK(firstSearch))->Iterations(3);
SEARCH_SIZES(BENCHMARK(typing));

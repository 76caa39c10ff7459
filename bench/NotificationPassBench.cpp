#include "App/ThreadNotificationController.h"
#include "Features/Notifications/ThreadNotificationLedgerStore.h"
#include "Features/Settings/AppPreferences.h"
#include "Features/Settings/JsonFileUserDefaults.h"
#include "Features/Threads/ThreadDatabase.h"
#include "Features/Threads/ThreadStore.h"
#include "Platform/NotificationCenter.h"
#include "RealisticCorpus.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

using namespace vorla;

namespace {

// A centre that answers at once and keeps its requests in memory, so the pass is all the time there is. It
// delivers a request once the given clock reaches its moment, as a desktop would.
class InstantNotificationCenter final : public NotificationCenter {
public:
    explicit InstantNotificationCenter(const Date& now)
        : m_now(now) {}

    void requestAuthorization(AuthorizationHandler handler) override { handler(true); }
    void authorizationStatus(StatusHandler handler) override {
        handler(NotificationAuthorization::authorized);
    }
    QList<PendingNotification> pendingRequests() const override {
        m_pending.removeIf([&](const PendingNotification& request) { return request.delivery <= m_now; });
        return m_pending;
    }
    void removePendingRequests(const QStringList& identifiers) override {
        m_pending.removeIf(
            [&](const PendingNotification& request) { return identifiers.contains(request.identifier); });
    }
    std::expected<void, QString> add(const QString& identifier, const NotificationContent& content,
                                     double interval) override {
        removePendingRequests({identifier});
        m_pending.append({identifier, content, m_now.addingSeconds(interval)});
        return {};
    }

private:
    const Date& m_now;
    mutable QList<PendingNotification> m_pending;
};

// The pass the notification controller makes when a minute has passed and nothing else changed, with
// reminder and stale-thread notifications on, over the realistic corpus, keeping what it must keep where the
// app keeps it: the preferences in their file and the ledger in its database. The controller's clock moves on
// a whole minute between passes, so reminders come due between them as they would.
void minutePass(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    Date minute = Date::now();
    const bench::RealisticCorpus corpus = bench::realisticCorpus(state.range(0), minute);
    ThreadStore store([] { return ThreadDatabase::open(std::nullopt); }, corpus.threads, corpus.tags);
    const QTemporaryDir folder;
    JsonFileUserDefaults defaults(folder.filePath(QStringLiteral("preferences.json")));
    AppPreferences preferences(&defaults);
    ThreadNotificationLedgerStore ledger(ThreadNotificationLedgerStore::filePath(folder.path()), &defaults);
    preferences.setReminderNotifications(true);
    preferences.setStaleNotifications(true);
    InstantNotificationCenter center(minute);
    ThreadNotificationController controller(store, preferences, &center, &ledger, nullptr, {},
                                            {.now = [&minute] { return minute; }});
    // A pass adds its requests one per turn of the event loop, at most 48.
    const auto pass = [&] {
        minute = minute.addingSeconds(60);
        controller.refresh();
        for (int turn = 0; turn <= 48; ++turn) {
            QCoreApplication::processEvents();
        }
    };
    // The first pass posts what is due and the next minute delivers its catch-up; the minutes after it find
    // the rest posted, but for the reminders that come due and leave room for more.
    pass();
    pass();
    std::vector<double> times;
    std::vector<double> writes;
    for (auto _ : state) {
        const auto start = Clock::now();
        pass();
        const auto passed = Clock::now();
        times.push_back(std::chrono::duration<double, std::milli>(passed - start).count());
        state.SetIterationTime(times.back() / 1e3);
        // The ledger is written on a thread of its own while the pass goes on; what is left of it after the
        // pass is reported apart.
        benchmark::DoNotOptimize(ledger.waitForSaves());
        writes.push_back(std::chrono::duration<double, std::milli>(Clock::now() - passed).count());
    }
    std::ranges::sort(times);
    std::ranges::sort(writes);
    state.counters["median_ms"] = times[times.size() / 2];
    state.counters["ledgerWrittenAfter_ms"] = writes[writes.size() / 2];
}
BENCHMARK(minutePass)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Iterations(9)
    ->Unit(benchmark::kMillisecond);

} // namespace

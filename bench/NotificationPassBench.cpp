#include "App/ThreadNotificationController.h"
#include "Features/Settings/AppPreferences.h"
#include "Features/Threads/ThreadDatabase.h"
#include "Features/Threads/ThreadStore.h"
#include "Platform/NotificationCenter.h"
#include "RealisticCorpus.h"

#include <QCoreApplication>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

using namespace vorla;

namespace {

// A centre that answers at once and keeps its requests in memory, so the pass is all the time there is.
class InstantNotificationCenter final : public NotificationCenter {
public:
    void requestAuthorization(AuthorizationHandler handler) override { handler(true); }
    void authorizationStatus(StatusHandler handler) override {
        handler(NotificationAuthorization::authorized);
    }
    QList<PendingNotification> pendingRequests() const override { return m_pending; }
    void removePendingRequests(const QStringList& identifiers) override {
        m_pending.removeIf(
            [&](const PendingNotification& request) { return identifiers.contains(request.identifier); });
    }
    std::expected<void, QString> add(const QString& identifier, const NotificationContent& content,
                                     double) override {
        removePendingRequests({identifier});
        m_pending.append({identifier, content, Date()});
        return {};
    }

private:
    QList<PendingNotification> m_pending;
};

// The pass the notification controller makes when a minute has passed and nothing else changed, with
// reminder and stale-thread notifications on, over the realistic corpus.
void minutePass(benchmark::State& state) {
    using Clock = std::chrono::steady_clock;
    const bench::RealisticCorpus corpus = bench::realisticCorpus(state.range(0), Date::now());
    ThreadStore store([] { return ThreadDatabase::open(std::nullopt); }, corpus.threads, corpus.tags);
    AppPreferences preferences;
    preferences.setReminderNotifications(true);
    preferences.setStaleNotifications(true);
    InstantNotificationCenter center;
    ThreadNotificationController controller(store, preferences, &center, nullptr, nullptr, {});
    const auto pass = [&] {
        controller.refresh();
        QCoreApplication::processEvents();
    };
    // The first pass posts what is due; the minutes after it find it posted.
    pass();
    std::vector<double> times;
    for (auto _ : state) {
        const auto start = Clock::now();
        pass();
        times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        state.SetIterationTime(times.back() / 1e3);
    }
    std::ranges::sort(times);
    state.counters["median_ms"] = times[times.size() / 2];
}
BENCHMARK(minutePass)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Iterations(9)
    ->Unit(benchmark::kMillisecond);

} // namespace

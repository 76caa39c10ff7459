#include "OffscreenBenchmark.h"
#include "RunningOverlay.h"

#include <QClipboard>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <map>
#include <memory>
#include <vector>

using namespace vorla;
using namespace vorla::bench;
using namespace Qt::Literals::StringLiterals;

namespace {

// The one overlay of each size, built once: storing 100,000 threads takes longer than any figure here.
RunningOverlay& runningOverlay(qsizetype count) {
    static std::map<qsizetype, std::unique_ptr<RunningOverlay>> overlays;
    if (overlays.empty()) {
        releaseBeforeExit([] { overlays.clear(); });
    }
    std::unique_ptr<RunningOverlay>& found = overlays[count];
    if (!found) {
        found = std::make_unique<RunningOverlay>(realisticCorpus(count, Date::now()));
    }
    return *found;
}

// The hot key pressed more than a minute after the last dismissal: the controller renews the session and
// builds a fresh overlay view, measured until the panel has painted the list's first frame.
void summonWithRenewedSession(benchmark::State& state) {
    RunningOverlay& overlay = runningOverlay(state.range(0));
    std::vector<double> times;
    for (auto _ : state) {
        overlay.dismissForAMinute();
        const Clock::time_point start = Clock::now();
        overlay.summon();
        times.push_back(millisecondsSince(start));
        state.SetIterationTime(times.back() / 1e3);
    }
    overlay.dismissForAMinute();
    std::ranges::sort(times);
    state.counters["median_ms"] = times[times.size() / 2];
}

const QString typedQuery = u"finance report"_s;

enum class Keys { typed, pasted, backspacing };

// Each key of a query in the real overlay, from the key event to the repainted panel, in a freshly
// summoned overlay: typed letter by letter, pasted at once, or taken back one backspace at a time.
void keyToRepaintedPanel(benchmark::State& state, Keys keys) {
    RunningOverlay& overlay = runningOverlay(state.range(0));
    QApplication::clipboard()->setText(typedQuery);
    std::vector<double> times;
    for (auto _ : state) {
        overlay.dismissForAMinute();
        overlay.summon();
        if (!overlay.searchFieldHasKeyboard()) {
            state.SkipWithError("the search field does not have the keyboard");
            return;
        }
        double total = 0;
        auto timed = [&](auto key) {
            const Clock::time_point start = Clock::now();
            key();
            times.push_back(millisecondsSince(start));
            total += times.back();
        };
        switch (keys) {
        case Keys::typed:
            for (const QChar letter : typedQuery) {
                timed([&] { overlay.press(letter.toUpper().unicode(), QString(letter)); });
            }
            break;
        case Keys::pasted:
            timed([&] { overlay.press(Qt::Key_V, {}, Qt::ControlModifier); });
            break;
        case Keys::backspacing:
            overlay.press(Qt::Key_V, {}, Qt::ControlModifier);
            for (qsizetype left = typedQuery.size(); left > 0; --left) {
                timed([&] { overlay.press(Qt::Key_Backspace); });
            }
            break;
        }
        state.SetIterationTime(total / 1e3);
    }
    overlay.dismissForAMinute();
    std::ranges::sort(times);
    state.counters["median_key_ms"] = times[times.size() / 2];
    state.counters["p90_key_ms"] = times[times.size() * 9 / 10];
    state.counters["slowest_key_ms"] = times.back();
}

} // namespace

#define OVERLAY_SIZES(registered)                                                                            \
    registered->Arg(1000)->Arg(10000)->Arg(100000)->UseManualTime()->Unit(benchmark::kMillisecond)

OVERLAY_SIZES(BENCHMARK(summonWithRenewedSession))->Iterations(7);
OVERLAY_SIZES(BENCHMARK_CAPTURE(keyToRepaintedPanel, typed, Keys::typed))->Iterations(5);
OVERLAY_SIZES(BENCHMARK_CAPTURE(keyToRepaintedPanel, pasted, Keys::pasted))->Iterations(7);
OVERLAY_SIZES(BENCHMARK_CAPTURE(keyToRepaintedPanel, backspacing, Keys::backspacing))->Iterations(5);

#include "App/OverlayController.h"
#include "App/OverlayPanel.h"
#include "Features/Places/PlacePageTitles.h"
#include "Features/Settings/AppPreferences.h"
#include "Features/Threads/ThreadDatabase.h"
#include "Features/Threads/ThreadStore.h"
#include "Platform/DesktopWindows.h"
#include "RealisticCorpus.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QWindow>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <map>
#include <memory>
#include <vector>

using namespace vorla;
using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

// The offscreen platform has no window manager: every window is active and on screen once shown.
class OffscreenDesktop final : public DesktopWindows {
public:
    std::optional<QRect> activeWindowFrame() const override { return std::nullopt; }
    void activate(QWindow& window, std::optional<quint32>) override { window.requestActivate(); }
    bool isOnScreen(const QWindow& window) const override { return window.isVisible(); }
};

// The app as the hot key finds it: a store of the realistic corpus around this moment and the overlay's
// controller, which builds the full view with its reactions.
struct RunningOverlay {
    bench::RealisticCorpus corpus;
    ThreadStore store;
    PlacePageTitles pageTitles{std::nullopt, {}};
    AppPreferences preferences;
    OffscreenDesktop desktop;
    MonotonicClock::Instant now = 1000s;
    OverlayController controller;

    explicit RunningOverlay(qsizetype count)
        : corpus(bench::realisticCorpus(count, Date::now()))
        , store([] { return ThreadDatabase::open(std::nullopt); }, corpus.threads, corpus.tags)
        , controller({
              .store = store,
              .pageTitles = pageTitles,
              .preferences = preferences,
              .desktop = &desktop,
              .isEnabled = true,
              .onSound = [](SoundCue) {},
              .onOpenSettings = [] {},
              .canCheckForUpdates = [] { return false; },
              .onCheckForUpdates = [] {},
              .openURL = [](const QUrl&) { return false; },
              .clock = {[this] { return now; }},
          }) {}

    // Shows the overlay and waits until the panel has painted its first frame.
    void summon() {
        controller.show(false);
        QApplication::processEvents();
        controller.panel()->repaint();
    }

    void dismissForAMinute() {
        controller.dismiss(false);
        QApplication::processEvents();
        now += 61s;
    }

    // One key to the widget with the keyboard, answered as the event loop answers it, until the panel has
    // repainted.
    void press(int key, const QString& text = {}, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* focused = QApplication::focusWidget();
        QKeyEvent pressed(QEvent::KeyPress, key, modifiers, text);
        QKeyEvent released(QEvent::KeyRelease, key, modifiers, text);
        QApplication::sendEvent(focused, &pressed);
        QApplication::sendEvent(focused, &released);
        QApplication::processEvents();
        controller.panel()->repaint();
    }

    bool searchFieldHasKeyboard() const {
        return qobject_cast<QLineEdit*>(QApplication::focusWidget()) != nullptr;
    }
};

// The one overlay of each size, built once: storing 100,000 threads takes longer than any figure here.
RunningOverlay& runningOverlay(qsizetype count) {
    static std::map<qsizetype, std::unique_ptr<RunningOverlay>> overlays;
    std::unique_ptr<RunningOverlay>& found = overlays[count];
    if (!found) {
        found = std::make_unique<RunningOverlay>(count);
    }
    return *found;
}

using Clock = std::chrono::steady_clock;

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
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

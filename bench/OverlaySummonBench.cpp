#include "App/OverlayController.h"
#include "App/OverlayPanel.h"
#include "Features/Places/PlacePageTitles.h"
#include "Features/Settings/AppPreferences.h"
#include "Features/Threads/ThreadDatabase.h"
#include "Features/Threads/ThreadStore.h"
#include "OpenThreadsCorpus.h"
#include "Platform/DesktopWindows.h"

#include <QApplication>
#include <QWindow>
#include <benchmark/benchmark.h>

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

// The hot key pressed more than a minute after the last dismissal: the controller renews the session and
// builds a fresh overlay view, measured until the panel has painted the list's first frame.
void summonWithRenewedSession(benchmark::State& state) {
    ThreadStore store([] { return ThreadDatabase::open(std::nullopt); },
                      ThreadList(bench::openThreads(static_cast<int>(state.range(0)), Date::now(), 11)));
    PlacePageTitles pageTitles(std::nullopt, {});
    AppPreferences preferences;
    OffscreenDesktop desktop;
    MonotonicClock::Instant now = 1000s;
    OverlayController controller({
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
        .clock = {[&now] { return now; }},
    });
    for (auto _ : state) {
        controller.show(false);
        controller.panel()->repaint();
        state.PauseTiming();
        QApplication::processEvents();
        controller.dismiss(false);
        now += 61s;
        state.ResumeTiming();
    }
}
BENCHMARK(summonWithRenewedSession)->Arg(100)->Arg(10'000)->Unit(benchmark::kMillisecond);

} // namespace

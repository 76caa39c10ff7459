#include "App/OverlayController.h"
#include "App/OverlayPanel.h"
#include "Features/Places/PlacePageTitles.h"
#include "Features/Settings/AppPreferences.h"
#include "Features/Threads/ThreadDatabase.h"
#include "Features/Threads/ThreadStore.h"
#include "Platform/DesktopWindows.h"

#include <QApplication>
#include <QStringList>
#include <QWindow>
#include <benchmark/benchmark.h>
#include <random>

using namespace vorla;
using namespace Qt::Literals::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QStringList words = u"report review finance budget quarterly release launch design api migration database "
                          u"customer contract invoice payment deadline meeting agenda draft feedback approval "
                          u"security audit hiring roadmap sprint backlog ticket deploy staging metrics vendor "
                          u"pricing proposal partner login cache search mobile Café Zürich résumé"_s.split(u' ');

// The offscreen platform has no window manager: every window is active and on screen once shown.
class OffscreenDesktop final : public DesktopWindows {
public:
    std::optional<QRect> activeWindowFrame() const override { return std::nullopt; }
    void activate(QWindow& window, std::optional<quint32>) override { window.requestActivate(); }
    bool isOnScreen(const QWindow& window) const override { return window.isVisible(); }
};

QList<WorkThread> threads(int count, Date now) {
    std::mt19937 random(11);
    std::uniform_int_distribution<qsizetype> word(0, words.size() - 1);
    std::uniform_int_distribution<int> age(0, 60 * 24 * 3600);
    const auto phrase = [&](int length) {
        QStringList parts;
        for (int index = 0; index < length; ++index) {
            parts.append(words.at(word(random)));
        }
        return parts.join(u' ');
    };
    QList<WorkThread> result;
    for (int index = 0; index < count; ++index) {
        WorkThread thread;
        thread.id = QUuid::createUuid();
        thread.title = phrase(4);
        const ThreadTurn turn = index % 3 == 0 ? ThreadTurn::theirs : ThreadTurn::mine;
        thread.timeline.append(ThreadEvent{ThreadEvent::Update{QUuid::createUuid(),
                                                               now.addingSeconds(-age(random)), phrase(12), turn,
                                                               std::nullopt}});
        result.append(thread);
    }
    return result;
}

// The hot key pressed more than a minute after the last dismissal: the controller renews the session and
// builds a fresh overlay view, measured until the panel has painted the list's first frame.
void summonWithRenewedSession(benchmark::State& state) {
    ThreadStore store([] { return ThreadDatabase::open(std::nullopt); },
                      ThreadList(threads(static_cast<int>(state.range(0)), Date::now())));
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

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

/*
 * Benchmarks searching a list of 10,000 open threads. The store, session and view are built once,
 * before the timed loop, so their setup cost is left out. Each iteration hands the session's list
 * the next query, then has the view paint on the spot.
 */
#include "Features/Overlay/Commands/OverlayCommands.h"
#include "Features/Overlay/Commands/OverlayFocus.h"
#include "Features/Overlay/Session/List/OverlayList.h"
#include "Features/Overlay/Session/OverlayScene.h"
#include "Features/Overlay/Session/OverlaySession.h"
#include "Features/Overlay/Session/Pasteboard.h"
#include "Features/Overlay/Views/List/ThreadListView.h"
#include "Features/Places/PlacePageTitles.h"
#include "Features/Settings/AppPreferences.h"
#include "Features/Threads/ThreadDatabase.h"
#include "Features/Threads/ThreadStore.h"
#include "OpenThreadsCorpus.h"

#include <QCoreApplication>
#include <QStringList>
#include <benchmark/benchmark.h>

using namespace vorla;
using namespace Qt::Literals::StringLiterals;

namespace {

// Keeps the run off the system clipboard: reads find no text and writes report failure.
class NoPasteboard final : public Pasteboard {
public:
    std::optional<QString> text() const override { return std::nullopt; }
    bool setText(const QString&) override { return false; }
};

// One typed character in the search field, measured until the list has painted its new rows.
void keystrokeToRepaint(benchmark::State& state) {
    // One fixed moment feeds the corpus, the session's clock and the view, so time cannot move
    // between iterations.
    const Date now = Date::now();
    ThreadStore store([] { return ThreadDatabase::open(std::nullopt); },
                      ThreadList(bench::openThreads(10'000, now, 7)));
    PlacePageTitles pageTitles(std::nullopt, {});
    NoPasteboard pasteboard;
    AppPreferences preferences;
    OverlaySession session(OverlaySessionServices{
        .store = store,
        .pageTitles = pageTitles,
        .pasteboard = pasteboard,
        .preferences = preferences,
        .clock = {[now] { return now; }, &Calendar::current},
        .onSound = [](SoundCue) {},
        .onDismiss = [](bool) {},
        .onOpenSettings = [] {},
        .canCheckForUpdates = [] { return false; },
        .onCheckForUpdates = [] {},
        .openURL = [](const QUrl&) { return true; },
    });
    OverlayFocus focus;
    const OverlayScene scene(session);
    const OverlayCommands commands(session, focus);
    // Built last from the objects above, and so destroyed before them.
    ThreadListView view(scene, session.list(), commands, focus, preferences);
    view.setNow(now);
    view.resize(680, 900);
    view.show();
    const QStringList queries{u"b"_s, u"bu"_s, u"bud"_s, u"budg"_s, u"budge"_s, u"budget"_s, u"r"_s, u"re"_s};
    qsizetype next = 0;
    for (auto _ : state) {
        // Counter 5 gives "budget", 6 replaces it with "r", and 8 wraps round to "b".
        const QString query = queries.at(next++ % queries.size());
        session.list().setSearchInput({query, {query.size(), 0}});
        // Unlike update(), repaint() paints before returning, which keeps the painting inside the
        // measured iteration.
        view.repaint();
        benchmark::DoNotOptimize(view.size());
    }
}
BENCHMARK(keystrokeToRepaint)->Unit(benchmark::kMillisecond);

} // namespace

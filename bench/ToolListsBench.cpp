#include "Features/Overlay/Session/Flows/NavigationFlows.h"
#include "Features/Overlay/Session/Navigation/ThreadNavigation.h"
#include "Features/Overlay/Session/OverlaySession.h"
#include "RunningOverlay.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <functional>
#include <vector>

using namespace vorla;
using namespace vorla::bench;
using namespace Qt::Literals::StringLiterals;

namespace {

// The realistic store of a thousand threads, its first thread open in the overlay and carrying `count`
// Places as a long-lived thread gathers them: mostly links, some with a label, some plain values, some
// links to the other threads.
RealisticCorpus manyPlaces(qsizetype count) {
    RealisticCorpus corpus = realisticCorpus(1000, Date::now());
    WorkThread thread = corpus.threads.first();
    thread.references.clear();
    for (qsizetype index = 0; index < count; ++index) {
        const QUuid id = QUuid::createUuidV5(thread.id, u"many-place%1"_s.arg(index));
        const Date added = Date::now().addingSeconds(-double(index));
        if (index % 10 == 9) {
            const WorkThread& target = corpus.threads.at(1 + index % (corpus.threads.size() - 1));
            thread.references.append(
                ThreadReference(id, QString(), target.displayTitle(), std::nullopt, target.id, added));
        } else if (index % 10 == 8) {
            thread.references.append(ThreadReference(id, u"Note %1"_s.arg(index), u"room %1"_s.arg(index),
                                                     std::nullopt, std::nullopt, added));
        } else {
            thread.references.append(
                ThreadReference(id, index % 3 == 0 ? u"Spec %1"_s.arg(index) : QString(),
                                u"https://site%1.example/doc/%2"_s.arg(index % 97).arg(index), std::nullopt,
                                std::nullopt, added));
        }
    }
    corpus.threads.replace(0, thread);
    return corpus;
}

// The same store with `count` tags, the open thread carrying three of them.
RealisticCorpus manyTags(qsizetype count) {
    RealisticCorpus corpus = realisticCorpus(1000, Date::now());
    corpus.tags.clear();
    for (qsizetype index = 0; index < count; ++index) {
        corpus.tags.append(
            {QUuid::createUuidV5(QUuid(), u"many-tag%1"_s.arg(index)), u"tag-%1"_s.arg(index)});
    }
    for (qsizetype index = 0; index < corpus.threads.size(); ++index) {
        WorkThread thread = corpus.threads.at(index);
        thread.tagIDs.clear();
        if (index == 0) {
            thread.tagIDs = {corpus.tags.at(7).id, corpus.tags.at(700).id, corpus.tags.at(count - 1).id};
        }
        corpus.threads.replace(index, thread);
    }
    return corpus;
}

// Down-arrow presses in a tool the overlay shows over the first thread, each from the key event to the
// repainted panel: the tool's list is rebuilt and repainted on every one.
void arrowKeysInTool(benchmark::State& state, const std::function<RealisticCorpus(qsizetype)>& makeCorpus,
                     const OverlayTool& tool) {
    RunningOverlay overlay(makeCorpus(state.range(0)));
    overlay.summon();
    OverlaySession& session = *overlay.controller.session();
    session.navigationFlows().openThread(overlay.corpus.threads.first().id);
    session.setTool(tool);
    QApplication::processEvents();
    overlay.controller.panel()->repaint();
    std::vector<double> times;
    for (auto _ : state) {
        double total = 0;
        for (int key = 0; key < 10; ++key) {
            const Clock::time_point start = Clock::now();
            overlay.press(Qt::Key_Down);
            times.push_back(millisecondsSince(start));
            total += times.back();
        }
        state.SetIterationTime(total / 1e3);
    }
    std::ranges::sort(times);
    state.counters["median_key_ms"] = times[times.size() / 2];
    state.counters["slowest_key_ms"] = times.back();
}

void placesListArrowKeys(benchmark::State& state) {
    arrowKeysInTool(state, manyPlaces, OverlayTool::places());
}

void tagPickerArrowKeys(benchmark::State& state) {
    arrowKeysInTool(state, manyTags, OverlayTool::tags());
}

} // namespace

BENCHMARK(placesListArrowKeys)->Arg(5000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(tagPickerArrowKeys)->Arg(5000)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

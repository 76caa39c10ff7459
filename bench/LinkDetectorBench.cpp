#include "Features/Places/LinkDetector.h"

#include <benchmark/benchmark.h>

namespace {

// A long paste with a link every few hundred characters: the scan must stay linear in the text's length.
void BM_LinksInLongPaste(benchmark::State& state) {
    QString text;
    const QString block = QString(300, u'x') + QStringLiteral(" https://example.com/page ");
    while (text.size() < state.range(0)) {
        text += block;
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(vorla::LinkDetector::links(text));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_LinksInLongPaste)->RangeMultiplier(4)->Range(1 << 14, 1 << 20)->Complexity()->Unit(benchmark::kMillisecond);

} // namespace

#include "Features/Places/LinkDetector.h"
#include "Features/Places/PlaceURLs.h"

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
BENCHMARK(BM_LinksInLongPaste)
    ->RangeMultiplier(4)
    ->Range(1 << 14, 1 << 20)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

// A paste that is nothing but links, each a different one: collecting them must stay linear too.
void BM_PlaceLinksOfAListOfLinks(benchmark::State& state) {
    QString text;
    for (int index = 0; index < state.range(0); ++index) {
        text += QStringLiteral("https://example.com/page/%1\n").arg(index);
    }
    for (auto _ : state) {
        benchmark::DoNotOptimize(vorla::PlaceURLs::links(text));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_PlaceLinksOfAListOfLinks)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 14)
    ->Complexity()
    ->Unit(benchmark::kMillisecond);

} // namespace

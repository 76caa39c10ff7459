#include "DesignSystem/InlineMarkdown.h"
#include "DesignSystem/SearchHighlight.h"

#include <benchmark/benchmark.h>

// A list row renders its title and status on every paint, and the thread screen renders every status it
// shows: each must stay linear in the text's length, well under a frame per ten thousand characters.

namespace {

// A long title after typing "w": the search reports every one of its thousands of "w"s.
void BM_HighlightEveryWordOfALongTitle(benchmark::State& state) {
    const QString title = QStringLiteral("w ").repeated(state.range(0) / 2);
    QList<vorla::TextRange> ranges;
    for (qsizetype location = 0; location < title.size(); location += 2) {
        ranges.append({location, 1});
    }
    const bool markdown = state.range(1) != 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(vorla::SearchHighlight::text(title, ranges, markdown));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_HighlightEveryWordOfALongTitle)
    ->ArgNames({"characters", "markdown"})
    ->ArgsProduct({{10'000, 30'000, 100'000}, {0, 1}})
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

// Strikethrough markers that never close: each one once looked for its partner to the end of the text.
void BM_RenderUnclosedStrikethroughs(benchmark::State& state) {
    const QString status = QStringLiteral("~~a ").repeated(state.range(0) / 4);
    for (auto _ : state) {
        benchmark::DoNotOptimize(vorla::InlineMarkdown::render(status));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RenderUnclosedStrikethroughs)
    ->RangeMultiplier(10)
    ->Range(1'000, 100'000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

// Thousands of closed spans: each becomes a run of its own.
void BM_RenderManyStrikethroughs(benchmark::State& state) {
    const QString status = QStringLiteral("~~a~~ ").repeated(state.range(0) / 6);
    for (auto _ : state) {
        benchmark::DoNotOptimize(vorla::InlineMarkdown::render(status));
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_RenderManyStrikethroughs)
    ->RangeMultiplier(10)
    ->Range(1'000, 100'000)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

} // namespace

/*
 * Times a day difference and a month-and-day format, each with its calendar and fixed moment built
 * before the loop so that setup stays unmeasured.
 */
#include "Foundation/Calendar.h"

#include <benchmark/benchmark.h>

using namespace vorla;

// The list computes reminder and age texts for every visible row on each refresh.
static void calendarDayDifference(benchmark::State& state) {
    const Calendar calendar(QStringLiteral("Europe/Berlin"), QStringLiteral("en_US"));
    const Date start(800000000);
    for (auto _ : state) {
        // 86400 * 12.5 is 1,080,000 seconds, twelve and a half days, so the two moments differ in
        // time of day too.
        benchmark::DoNotOptimize(calendar.dayDifference(start, start.addingSeconds(86400 * 12.5)));
    }
}
BENCHMARK(calendarDayDifference);

static void calendarMonthDayFormat(benchmark::State& state) {
    const Calendar calendar(QStringLiteral("Europe/Berlin"), QStringLiteral("en_US"));
    const Date moment(800000000);
    for (auto _ : state) {
        benchmark::DoNotOptimize(calendar.format(moment, QStringLiteral("MMMd")));
    }
}
BENCHMARK(calendarMonthDayFormat);

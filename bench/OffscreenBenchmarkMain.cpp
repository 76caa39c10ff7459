#include "OffscreenBenchmark.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <vector>

namespace {

std::vector<std::function<void()>>& releases() {
    static std::vector<std::function<void()>> waiting;
    return waiting;
}

} // namespace

void vorla::bench::releaseBeforeExit(std::function<void()> release) {
    releases().push_back(std::move(release));
}

// The entry point of the benchmarks that build widgets: a QApplication without a display.
int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const std::function<void()>& release : releases()) {
        release();
    }
    return 0;
}

#include "Platform/TerminationSignals.h"

#include <QSignalSpy>
#include <QTest>
#include <csignal>
#include <gtest/gtest.h>

namespace vorla {
namespace {

// A signal becomes a request on the event loop, however many arrive before it runs; the process lives on
// to quit as it does from its menu.
TEST(TerminationSignalsTest, TheSessionsAndTheTerminalsStopSignalsBecomeOneRequestEach) {
    TerminationSignals termination;
    QSignalSpy requested(&termination, &TerminationSignals::terminationRequested);
    for (const int signal : {SIGTERM, SIGINT}) {
        ASSERT_EQ(std::raise(signal), 0);
        ASSERT_EQ(std::raise(signal), 0);
        EXPECT_TRUE(requested.isEmpty()) << "nothing happens inside the handler";
        ASSERT_TRUE(QTest::qWaitFor([&] { return !requested.isEmpty(); }, 5000)) << signal;
        QCoreApplication::processEvents();
        EXPECT_EQ(requested.size(), 1) << signal;
        requested.clear();
    }
}

} // namespace
} // namespace vorla

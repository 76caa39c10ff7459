/*
 * Runs a table of dismissal times through the renewal rule: a session that was never dismissed
 * stays, one dismissed for a minute or longer is renewed, and unfinished work keeps it however
 * long ago that was.
 */
#include "App/OverlaySessionReuse.h"

#include <gtest/gtest.h>

namespace vorla {
namespace {

using namespace std::chrono_literals;

TEST(OverlaySessionReuseTest, ASessionIsRenewedAfterAWholeMinuteUnlessItHoldsUnfinishedWork) {
    const MonotonicClock::Instant dismissed = 1000s;
    struct Case {
        std::optional<MonotonicClock::Instant> dismissedAt;
        MonotonicClock::Instant now;
        bool unfinishedWork;
        bool renews;
    };
    // The limit is inclusive: 59'999 ms after dismissal still keeps the session, and exactly
    // 60'000 ms renews it.
    const Case cases[] = {
        {std::nullopt, 5000s, false, false},
        {dismissed, dismissed, false, false},
        {dismissed, dismissed + 59'999ms, false, false},
        {dismissed, dismissed + 60'000ms, false, true},
        {dismissed, dismissed + 24h, false, true},
        {dismissed, dismissed + 60s, true, false},
        {dismissed, dismissed + 10min, true, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(overlaySessionReuse::renews(c.dismissedAt, c.now, c.unfinishedWork), c.renews)
            << (c.now - dismissed).count() << "ns, unfinished " << c.unfinishedWork;
    }
}

} // namespace
} // namespace vorla

/*
 * Checks the timing curves and the animation that runs along them. The curve tests read progress
 * off the easing at chosen moments, without a clock. The motion tests start a real run, record its
 * progress or its end callbacks, and where a run takes time let QTest::qWaitFor() turn the event
 * loop. Reduce motion is shared by the whole process, so the tests that switch it on must switch
 * it off again.
 */
#include "DesignSystem/Motion.h"

#include "DesignSystem/ReduceMotion.h"

#include <QScopeGuard>
#include <QTest>
#include <gtest/gtest.h>

namespace vorla::testing {
namespace {

using namespace std::chrono_literals;

qreal progressAt(const MotionCurve& curve, std::chrono::milliseconds elapsed) {
    // The easing takes a fraction of the duration, not a time: 240 ms of 353 is about 0.68.
    // Dividing whole numbers would cut that to 0.
    return curve.easing().valueForProgress(double(elapsed.count()) / double(curve.duration().count()));
}

// A spring without bounce is the critically damped one: one response in, 1 − (1 + 2π)·e^(−2π) of the way
// (less the thousandth it never covers) is done, whatever the response; it never passes its target on the
// way.
TEST(MotionCurveTest, ASpringIsAsFarAlongAfterOneResponseWhateverItsLengthAndNeverOvershoots) {
    for (const std::chrono::milliseconds response : {240ms, 500ms}) {
        const MotionCurve spring = MotionCurve::spring(response);
        // The curve stops where about a thousandth of the way is left, which is after 1.47
        // responses: some 353 ms for 240 and 735 ms for 500. The tolerance leaves room for
        // rounding to whole milliseconds.
        EXPECT_NEAR(double(spring.duration().count()) / double(response.count()), 1.47, 0.01);
        EXPECT_NEAR(progressAt(spring, response), 0.9874, 0.002) << response.count();
        // A quarter is 60 or 125 ms, both exact. There 1 − (1 + π/2)·e^(−π/2) is 0.4656, and
        // dividing by 0.999 for the missing thousandth gives 0.4660.
        EXPECT_NEAR(progressAt(spring, response / 4), 0.4660, 0.002) << response.count();
        qreal last = 0;
        // 101 samples stand for the whole curve. The last must be on the target, or a change would
        // stop short of it.
        for (int step = 0; step <= 100; ++step) {
            const qreal progress = spring.easing().valueForProgress(step / 100.0);
            EXPECT_GE(progress, last);
            EXPECT_LE(progress, 1.0);
            last = progress;
        }
        EXPECT_DOUBLE_EQ(last, 1.0);
    }
}

TEST(MotionCurveTest, EaseCurvesTakeTheirTimeAndBendAsNamed) {
    const MotionCurve inOut = MotionCurve::easeInOut(160ms);
    const MotionCurve out = MotionCurve::easeOut(160ms);
    EXPECT_EQ(inOut.duration(), 160ms);
    EXPECT_NEAR(inOut.easing().valueForProgress(0.5), 0.5, 0.001);
    EXPECT_LT(inOut.easing().valueForProgress(0.1), 0.05) << "starts slowly";
    EXPECT_GT(out.easing().valueForProgress(0.1), 0.1) << "starts at once";
    EXPECT_GT(out.easing().valueForProgress(0.9), 0.97) << "slows into its end";
}

TEST(MotionTest, ARunStepsAlongTheCurveToItsEndThenEndsOnce) {
    QObject owner;
    QList<qreal> steps;
    int ends = 0;
    Motion motion(
        MotionCurve::easeOut(100ms), [&](qreal progress) { steps.append(progress); }, &owner);
    motion.run([&] { ++ends; });
    EXPECT_TRUE(motion.state() == QAbstractAnimation::Running);
    // Steps need the event loop to run; 5000 ms is a ceiling for a slow machine, not the expected
    // length.
    EXPECT_TRUE(QTest::qWaitFor([&] { return ends == 1; }, 5000));
    // How many steps fit into 100 ms depends on the machine, so their order and their ends are
    // checked, not their exact number.
    ASSERT_GE(steps.size(), 2);
    EXPECT_TRUE(std::ranges::is_sorted(steps));
    EXPECT_LT(steps.first(), 0.5);
    EXPECT_DOUBLE_EQ(steps.last(), 1.0);
}

TEST(MotionTest, WithReduceMotionAChangeLandsAtOnce) {
    reduceMotion::setOn(true);
    // Turns the setting off however the test ends; left on, later runs in this process would land
    // at once.
    const auto restore = qScopeGuard([] { reduceMotion::setOn(false); });
    QObject owner;
    QList<qreal> steps;
    int ends = 0;
    Motion motion(
        MotionCurve::spring(500ms), [&](qreal progress) { steps.append(progress); }, &owner);
    motion.run([&] { ++ends; });
    // Nothing waits in between, so run() itself has to make the single step to 1 and call the end
    // before it returns.
    EXPECT_EQ(steps, QList<qreal>{1.0});
    EXPECT_EQ(ends, 1);
    EXPECT_TRUE(motion.state() == QAbstractAnimation::Stopped);
}

TEST(MotionTest, WithReduceMotionAFadeStillRuns) {
    reduceMotion::setOn(true);
    const auto restore = qScopeGuard([] { reduceMotion::setOn(false); });
    QObject owner;
    QList<qreal> steps;
    Motion fade(
        MotionCurve::easeInOut(100ms), [&](qreal progress) { steps.append(progress); }, &owner,
        Motion::Kind::fade);
    fade.run();
    EXPECT_EQ(fade.state(), QAbstractAnimation::Running);
    EXPECT_TRUE(QTest::qWaitFor([&] { return fade.state() == QAbstractAnimation::Stopped; }, 5000));
    EXPECT_GE(steps.size(), 2);
    EXPECT_DOUBLE_EQ(steps.last(), 1.0);
}

TEST(MotionTest, AChangeStartedMidwayReplacesTheOneUnderWayWhoseEndNeverRuns) {
    QObject owner;
    QList<QString> ends;
    Motion motion(
        MotionCurve::easeInOut(100ms), [](qreal) {}, &owner);
    motion.run([&] { ends.append(QStringLiteral("first")); });
    // No event is handled between the two calls, so the first run is still under way here and its
    // end has to be dropped.
    motion.run([&] { ends.append(QStringLiteral("second")); });
    EXPECT_TRUE(QTest::qWaitFor([&] { return motion.state() == QAbstractAnimation::Stopped; }, 5000));
    EXPECT_EQ(ends, QStringList{QStringLiteral("second")});
}

} // namespace
} // namespace vorla::testing

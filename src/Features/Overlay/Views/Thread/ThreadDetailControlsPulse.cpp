/*
 * Runs three animations of a chip's scale property one after another, 500 milliseconds in total.
 * The group is a child of the chip it animates, so it is deleted with it.
 */
#include "Features/Overlay/Views/Thread/ThreadDetailControlsPulse.h"

#include "DesignSystem/ReduceMotion.h"
#include "Features/Overlay/Views/Thread/ThreadDetailControlsChip.h"

#include <QPropertyAnimation>
#include <cmath>

namespace vorla {

namespace {

// The largest size the bounce reaches, with the little the overshooting curve adds to 1.18.
constexpr qreal largestScale = 1.22;

struct Keyframe {
    qreal scale;
    int milliseconds;
    QEasingCurve::Type curve;
};

} // namespace

ThreadDetailControlsPulse::ThreadDetailControlsPulse(ThreadDetailControlsChip& chip)
    : QSequentialAnimationGroup(&chip)
    , m_chip(chip) {
    for (const Keyframe& keyframe :
         {Keyframe{0.94, 60, QEasingCurve::InOutCubic}, Keyframe{1.18, 160, QEasingCurve::OutBack},
          Keyframe{1.0, 280, QEasingCurve::OutCubic}}) {
        // No start value is set, so a step begins at the scale the one before it left.
        auto* step = new QPropertyAnimation(&chip, "scale", this);
        step->setEndValue(keyframe.scale);
        step->setDuration(keyframe.milliseconds);
        step->setEasingCurve(keyframe.curve);
        addAnimation(step);
    }
}

QMargins ThreadDetailControlsPulse::room(const QSize& body) {
    const auto grown = [](int length) {
        // Half of the growth falls on each side and is rounded up so nothing is cut: a length of
        // 50 grows by 11, which gives 5.5 and so 6.
        return static_cast<int>(std::ceil(length * (largestScale - 1) / 2));
    };
    return {grown(body.width()), grown(body.height()), grown(body.width()), grown(body.height())};
}

void ThreadDetailControlsPulse::restart() {
    // Stopping leaves the chip at whatever scale it had reached, so the resting size is set
    // afterwards. With Reduce Motion on, the chip simply stays at that size.
    stop();
    m_chip.setScale(1.0);
    if (!reduceMotion::isOn()) {
        start();
    }
}

} // namespace vorla

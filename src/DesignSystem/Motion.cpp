#include "DesignSystem/Motion.h"

#include "DesignSystem/ReduceMotion.h"

#include <QPointF>
#include <cmath>
#include <numbers>
#include <utility>

namespace vorla {

namespace {

// A critically damped spring's way to its target, 1 − (1 + ωt)·e^(−ωt), is the same shape for every
// response: only ω = 2π / response scales it in time. It runs until less than a thousandth is left, at
// ωt = 9.2335; its share of the way there is rescaled so that it ends exactly at 1.
constexpr double settledPhase = 9.2335;

double springWay(double phase) {
    return 1 - (1 + phase) * std::exp(-phase);
}

qreal criticallyDampedSpring(qreal progress) {
    return springWay(progress * settledPhase) / springWay(settledPhase);
}

QEasingCurve cubicBezier(QPointF first, QPointF second) {
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(first, second, QPointF(1, 1));
    return curve;
}

} // namespace

MotionCurve::MotionCurve(std::chrono::milliseconds duration, QEasingCurve easing)
    : m_duration(duration)
    , m_easing(std::move(easing)) {}

MotionCurve MotionCurve::spring(std::chrono::milliseconds response) {
    QEasingCurve easing;
    easing.setCustomType(&criticallyDampedSpring);
    const double settling = settledPhase / (2 * std::numbers::pi);
    return {std::chrono::milliseconds(std::lround(double(response.count()) * settling)), easing};
}

MotionCurve MotionCurve::easeInOut(std::chrono::milliseconds duration) {
    return {duration, cubicBezier({0.42, 0}, {0.58, 1})};
}

MotionCurve MotionCurve::easeOut(std::chrono::milliseconds duration) {
    return {duration, cubicBezier({0, 0}, {0.58, 1})};
}

Motion::Motion(const MotionCurve& curve, std::function<void(qreal)> step, QObject* parent, Kind kind)
    : QVariantAnimation(parent)
    , m_kind(kind)
    , m_step(std::move(step)) {
    setStartValue(0.0);
    setEndValue(1.0);
    setDuration(static_cast<int>(curve.duration().count()));
    setEasingCurve(curve.easing());
    connect(this, &QAbstractAnimation::finished, this, [this] {
        if (const std::function<void()> atEnd = std::exchange(m_atEnd, nullptr)) {
            atEnd();
        }
    });
}

void Motion::run(std::function<void()> atEnd) {
    m_atEnd = nullptr;
    stop();
    if (reduceMotion::isOn() && m_kind == Kind::movement) {
        m_step(1);
        if (atEnd) {
            atEnd();
        }
        return;
    }
    m_atEnd = std::move(atEnd);
    start();
}

void Motion::updateCurrentValue(const QVariant& value) {
    // Only a change under way moves the view: setting the curve's values before the first run does not.
    if (state() != QAbstractAnimation::Stopped) {
        m_step(value.toReal());
    }
}

namespace motion {

qreal between(qreal from, qreal to, qreal progress) {
    return from + (to - from) * progress;
}

QRectF between(const QRectF& from, const QRectF& to, qreal progress) {
    return {between(from.x(), to.x(), progress), between(from.y(), to.y(), progress),
            between(from.width(), to.width(), progress), between(from.height(), to.height(), progress)};
}

} // namespace motion

} // namespace vorla

#pragma once

#include <QEasingCurve>
#include <QRectF>
#include <QVariantAnimation>
#include <chrono>
#include <functional>

namespace vorla {

// The curve a change of a view moves along, and how long it takes to settle.
class MotionCurve {
public:
    // A spring that settles without bouncing (damping fraction 1). `response` is the period it would swing
    // with undamped: one response after the change began, nearly 99 % of the way is done; it settles within
    // about one and a half responses.
    static MotionCurve spring(std::chrono::milliseconds response);
    // Slow at both ends, as the desktop's standard "ease in and out".
    static MotionCurve easeInOut(std::chrono::milliseconds duration);
    // Fast at first, slowing into its end.
    static MotionCurve easeOut(std::chrono::milliseconds duration);

    std::chrono::milliseconds duration() const { return m_duration; }
    const QEasingCurve& easing() const { return m_easing; }

private:
    MotionCurve(std::chrono::milliseconds duration, QEasingCurve easing);

    std::chrono::milliseconds m_duration;
    QEasingCurve m_easing;
};

// One animated change of a view. Run, it hands `step` the progress along its curve, from 0 to 1, once a
// frame, and then runs what it was given to do at the end. While Reduce Motion is on a movement lands at
// once: a single step at 1, then the end; a fade, which Reduce Motion keeps, still runs (the view leaves
// out whatever movement goes with it). A change started while another runs replaces it where it stands
// (the view carries on from what it shows) and the replaced one's end never runs.
class Motion final : public QVariantAnimation {
    Q_OBJECT

public:
    enum class Kind { movement, fade };

    Motion(const MotionCurve& curve, std::function<void(qreal progress)> step, QObject* parent,
           Kind kind = Kind::movement);

    void run(std::function<void()> atEnd = {});

protected:
    void updateCurrentValue(const QVariant& value) override;

private:
    const Kind m_kind;
    std::function<void(qreal)> m_step;
    std::function<void()> m_atEnd;
};

// What a view draws part of the way through a change: from what it showed to what it will show.
namespace motion {
qreal between(qreal from, qreal to, qreal progress);
QRectF between(const QRectF& from, const QRectF& to, qreal progress);
} // namespace motion

} // namespace vorla

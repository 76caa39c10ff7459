/*
 * Animates a widget's height by pinning it: run stores both ends, step sets minimum and maximum
 * height together at each progress report, and the end callback opens both limits again.
 */
#include "DesignSystem/HeightMotion.h"

#include "DesignSystem/Motion.h"

#include <QWidget>

namespace vorla {

HeightMotion::HeightMotion(QWidget& widget, const MotionCurve& curve)
    : QObject(&widget)
    , m_widget(&widget)
    , m_motion(new Motion(
          curve, [this](qreal progress) { step(progress); }, this)) {}

void HeightMotion::run(int from, std::optional<int> to, std::function<void()> atEnd) {
    m_from = from;
    m_to = to;
    m_motion->run([this, atEnd = std::move(atEnd)] {
        if (atEnd) {
            atEnd();
        }
        if (m_widget) {
            m_widget->setMinimumHeight(0);
            m_widget->setMaximumHeight(QWIDGETSIZE_MAX);
        }
    });
}

std::optional<int> HeightMotion::destination() const {
    // m_to keeps its value after a run ends, so the state decides whether it still counts.
    return m_motion->state() == QAbstractAnimation::Running ? m_to : std::nullopt;
}

void HeightMotion::step(qreal progress) {
    if (m_widget) {
        const int to = m_to.value_or(m_widget->sizeHint().height());
        m_widget->setFixedHeight(qRound(motion::between(m_from, to, progress)));
    }
}

} // namespace vorla

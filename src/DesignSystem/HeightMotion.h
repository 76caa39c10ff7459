#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>

class QWidget;

namespace vorla {

class Motion;
class MotionCurve;

// Moves a widget's height along a curve instead of at once, and with it whatever its layout places below.
// In between, the widget keeps the height reached: its content is cut off at the bottom, or has room left
// under it. Under Reduce Motion the height changes at once.
class HeightMotion final : public QObject {
    Q_OBJECT

public:
    HeightMotion(QWidget& widget, const MotionCurve& curve);

    // From `from` to `to`, or, without one, to the height the widget's layout asks for, followed as its
    // content changes on the way; then `atEnd` runs and the widget's height is free again.
    void run(int from, std::optional<int> to = std::nullopt, std::function<void()> atEnd = {});
    // The height a run under way goes to: none while none runs, or while it follows the layout.
    std::optional<int> destination() const;

private:
    void step(qreal progress);

    QPointer<QWidget> m_widget;
    Motion* m_motion;
    int m_from = 0;
    std::optional<int> m_to;
};

} // namespace vorla

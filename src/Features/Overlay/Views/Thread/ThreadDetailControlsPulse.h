#pragma once

#include <QMargins>
#include <QSequentialAnimationGroup>
#include <QSize>

namespace vorla {

class ThreadDetailControlsChip;

// Bounces a chip about its centre (shrink, overshoot, settle) to say that something was just added to
// what it counts.
class ThreadDetailControlsPulse final : public QSequentialAnimationGroup {
    Q_OBJECT

public:
    explicit ThreadDetailControlsPulse(ThreadDetailControlsChip& chip);

    // The room around a chip's body that the bounce grows into.
    static QMargins room(const QSize& body);

    // Starts the bounce from the resting size, also when one is still running.
    void restart();

private:
    ThreadDetailControlsChip& m_chip;
};

} // namespace vorla

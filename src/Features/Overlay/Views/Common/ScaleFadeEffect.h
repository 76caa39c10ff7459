#pragma once

#include <QGraphicsEffect>

namespace vorla {

// Draws a widget faded to its progress and, when scaling, grown about its centre from a starting scale
// to its full size: the way a transient card comes and goes. Progress 1 draws the widget unchanged. It
// scales unless reduce motion was on when it was made.
class ScaleFadeEffect final : public QGraphicsEffect {
    Q_OBJECT
    Q_PROPERTY(qreal progress READ progress WRITE setProgress)

public:
    explicit ScaleFadeEffect(qreal startScale, QObject* parent = nullptr);

    qreal progress() const { return m_progress; }
    void setProgress(qreal progress);
    // Without scaling the widget only fades.
    void setScaling(bool scaling) { m_scaling = scaling; }
    bool scales() const { return m_scaling; }

protected:
    void draw(QPainter* painter) override;

private:
    const qreal m_startScale;
    qreal m_progress = 1;
    bool m_scaling = true;
};

} // namespace vorla

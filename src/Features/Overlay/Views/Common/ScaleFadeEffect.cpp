/*
 * Fades and scales a widget by painting its source as a pixmap: setProgress stores the value and
 * requests a repaint, and draw turns it into opacity and size.
 */
#include "Features/Overlay/Views/Common/ScaleFadeEffect.h"

#include "DesignSystem/ReduceMotion.h"

#include <QPainter>
#include <algorithm>

namespace vorla {

ScaleFadeEffect::ScaleFadeEffect(qreal startScale, QObject* parent)
    : QGraphicsEffect(parent)
    , m_startScale(startScale)
    , m_scaling(!reduceMotion::isOn()) {}

void ScaleFadeEffect::setProgress(qreal progress) {
    m_progress = std::clamp(progress, 0.0, 1.0);
    update();
}

void ScaleFadeEffect::draw(QPainter* painter) {
    if (qFuzzyCompare(m_progress, 1.0)) {
        drawSource(painter);
        return;
    }
    if (qFuzzyIsNull(m_progress)) {
        return;
    }
    QPoint offset;
    const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &offset);
    const QPointF centre = QRectF(offset, pixmap.deviceIndependentSize()).center();
    // From a start scale of 0.9, progress 0.5 gives 0.9 + 0.1 * 0.5 = 0.95.
    const qreal scale = m_scaling ? m_startScale + (1 - m_startScale) * m_progress : 1;
    painter->save();
    painter->setOpacity(painter->opacity() * m_progress);
    painter->setRenderHint(QPainter::SmoothPixmapTransform);
    // Moving the origin to the centre before scaling, and back after it, keeps the centre in
    // place.
    painter->translate(centre);
    painter->scale(scale, scale);
    painter->translate(-centre);
    painter->drawPixmap(offset, pixmap);
    painter->restore();
}

} // namespace vorla

#pragma once

#include "DesignSystem/CornerRadius.h"

#include <QMargins>
#include <QPointF>
#include <QRectF>

class QPainter;

namespace vorla {

// The soft black shadow under a floating card, painted like any other shape. A graphics effect would draw
// it too, but effects do not nest, and every card comes and goes inside a fading one.
struct CardShadow {
    // Of the black at the heart of the shadow.
    qreal opacity = 0.2;
    // How far the shadow's edge is blurred, as the graphics effects measure it.
    qreal blurRadius = 12;
    QPointF offset{0, 5};

    // How far the shadow reaches past the card on each side.
    QMargins reach() const;
    // Under a card of that rectangle; the blurred shape is made once for each size and kept.
    void paint(QPainter& painter, const QRectF& card, CornerRadius cornerRadius) const;
};

} // namespace vorla

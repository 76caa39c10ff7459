#pragma once

#include "DesignSystem/CornerRadius.h"

#include <QPainterPath>
#include <QRectF>

class QColor;
class QPainter;

namespace vorla {

// Rounded rectangles with continuous corners: the curvature eases from the straight edge into the bend
// instead of jumping to a circle, so small cards and pills look smooth rather than stamped.
class RoundedShape {
public:
    static QPainterPath path(const QRectF& rect, qreal radius);
    static QPainterPath path(const QRectF& rect, CornerRadius radius) {
        return path(rect, cornerRadius::rawValue(radius));
    }

    static void fill(QPainter& painter, const QRectF& rect, CornerRadius radius, const QColor& color);
    // A one-point outline drawn inside the edge, so it never grows the shape.
    static void strokeInside(QPainter& painter, const QRectF& rect, CornerRadius radius, const QColor& color);
};

} // namespace vorla

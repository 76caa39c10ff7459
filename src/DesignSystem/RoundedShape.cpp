#include "DesignSystem/RoundedShape.h"

#include <QColor>
#include <QPainter>
#include <algorithm>
#include <array>

namespace vorla {

namespace {

// A continuous corner reaches this many radii along each edge; the control points below are the usual
// three-curve approximation of it, in radii from the corner.
constexpr qreal cornerExtent = 1.52866483;

struct CornerCurve {
    QPointF control1;
    QPointF control2;
    QPointF end;
};

// One corner from the point on its first edge to the point on its second, in a frame where the corner is
// the origin, "along" points back along the first edge and "across" back along the second.
constexpr std::array<CornerCurve, 3> cornerCurves{{
    {{1.08849323, 0.0}, {0.86840689, 0.0}, {0.66993427, 0.06549600}},
    {{0.37282300, 0.16238450}, {0.16238450, 0.37282300}, {0.06549600, 0.66993427}},
    {{0.0, 0.86840689}, {0.0, 1.08849323}, {0.0, cornerExtent}},
}};

void addCorner(QPainterPath& path, QPointF corner, QPointF along, QPointF across, qreal radius) {
    const auto map = [&](QPointF point) {
        return corner + along * (point.x() * radius) + across * (point.y() * radius);
    };
    for (const CornerCurve& curve : cornerCurves) {
        path.cubicTo(map(curve.control1), map(curve.control2), map(curve.end));
    }
}

} // namespace

QPainterPath RoundedShape::path(const QRectF& rect, qreal radius) {
    QPainterPath path;
    // A radius too large for the shape shrinks until the two corners of the shorter side meet.
    const qreal fitted = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / (2 * cornerExtent));
    if (fitted <= 0) {
        path.addRect(rect);
        return path;
    }
    const qreal extent = fitted * cornerExtent;
    path.moveTo(rect.left() + extent, rect.top());
    path.lineTo(rect.right() - extent, rect.top());
    addCorner(path, rect.topRight(), {-1, 0}, {0, 1}, fitted);
    path.lineTo(rect.right(), rect.bottom() - extent);
    addCorner(path, rect.bottomRight(), {0, -1}, {-1, 0}, fitted);
    path.lineTo(rect.left() + extent, rect.bottom());
    addCorner(path, rect.bottomLeft(), {1, 0}, {0, -1}, fitted);
    path.lineTo(rect.left(), rect.top() + extent);
    addCorner(path, rect.topLeft(), {0, 1}, {1, 0}, fitted);
    path.closeSubpath();
    return path;
}

void RoundedShape::fill(QPainter& painter, const QRectF& rect, CornerRadius radius, const QColor& color) {
    if (color.alpha() == 0) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(path(rect, radius), color);
    painter.restore();
}

void RoundedShape::strokeInside(QPainter& painter, const QRectF& rect, CornerRadius radius,
                                const QColor& color) {
    if (color.alpha() == 0) {
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(path(rect.adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius::rawValue(radius) - 0.5));
    painter.restore();
}

} // namespace vorla

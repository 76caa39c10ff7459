#include "Features/Overlay/Views/Common/ListGlyph.h"

#include "DesignSystem/RoundedShape.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <optional>

namespace vorla {

std::optional<ListGlyph::Kind> ListGlyph::named(const QString& name) {
    if (name == QLatin1String("vorla.your-turn")) {
        return Kind::yourTurn;
    }
    if (name == QLatin1String("vorla.waiting")) {
        return Kind::waiting;
    }
    if (name == QLatin1String("vorla.resolved")) {
        return Kind::resolved;
    }
    if (name == QLatin1String("vorla.thread")) {
        return Kind::thread;
    }
    if (name == QLatin1String("moon.zzz")) {
        return Kind::snoozed;
    }
    return std::nullopt;
}

void ListGlyph::paint(QPainter& painter, const QRectF& rect, Kind kind, const QColor& color) {
    const qreal side = std::min(rect.width(), rect.height());
    const QRectF box(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
    const qreal stroke = std::max(1.2, side / 11);
    const QRectF ring = box.adjusted(stroke, stroke, -stroke, -stroke);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    const QPointF c = box.center();
    const qreal r = ring.width() / 2;
    switch (kind) {
    case Kind::yourTurn:
        painter.drawEllipse(ring);
        painter.setBrush(color);
        painter.setPen(Qt::NoPen);
        painter.drawEllipse(c, r * 0.42, r * 0.42);
        break;
    case Kind::waiting:
        painter.drawEllipse(ring);
        painter.drawLine(c, c + QPointF(0, -r * 0.6));
        painter.drawLine(c, c + QPointF(r * 0.45, r * 0.3));
        break;
    case Kind::resolved: {
        painter.drawEllipse(ring);
        QPainterPath check;
        check.moveTo(c + QPointF(-r * 0.48, r * 0.02));
        check.lineTo(c + QPointF(-r * 0.12, r * 0.38));
        check.lineTo(c + QPointF(r * 0.5, -r * 0.36));
        painter.drawPath(check);
        break;
    }
    case Kind::thread: {
        const QRectF bubble = ring.adjusted(0, r * 0.2, 0, -r * 0.3);
        painter.drawPath(RoundedShape::path(bubble, r * 0.45));
        painter.drawLine(QPointF(bubble.left() + r * 0.5, bubble.center().y() - r * 0.18),
                         QPointF(bubble.right() - r * 0.5, bubble.center().y() - r * 0.18));
        painter.drawLine(QPointF(bubble.left() + r * 0.5, bubble.center().y() + r * 0.22),
                         QPointF(bubble.center().x() + r * 0.2, bubble.center().y() + r * 0.22));
        break;
    }
    case Kind::snoozed: {
        QPainterPath moon;
        moon.addEllipse(ring);
        QPainterPath bite;
        bite.addEllipse(ring.translated(r * 0.62, -r * 0.48));
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawPath(moon.subtracted(bite));
        break;
    }
    case Kind::calendar: {
        const QRectF page = ring.adjusted(0, r * 0.12, 0, 0);
        painter.drawPath(RoundedShape::path(page, r * 0.3));
        const qreal ruleY = page.top() + page.height() * 0.32;
        painter.drawLine(QPointF(page.left(), ruleY), QPointF(page.right(), ruleY));
        painter.drawLine(QPointF(c.x() - r * 0.45, box.top() + stroke * 0.5),
                         QPointF(c.x() - r * 0.45, page.top() + r * 0.2));
        painter.drawLine(QPointF(c.x() + r * 0.45, box.top() + stroke * 0.5),
                         QPointF(c.x() + r * 0.45, page.top() + r * 0.2));
        break;
    }
    case Kind::reference: {
        // Two stacked pages: a Place points at something kept elsewhere.
        const QRectF back(ring.left() + r * 0.45, ring.top(), r * 1.55, r * 1.55);
        const QRectF front(ring.left(), ring.top() + r * 0.45, r * 1.55, r * 1.55);
        painter.drawPath(RoundedShape::path(back, r * 0.25).subtracted(RoundedShape::path(front, r * 0.25)));
        painter.drawPath(RoundedShape::path(front, r * 0.25));
        break;
    }
    }
    painter.restore();
}

void ListGlyph::paintMark(QPainter& painter, const QRectF& rect) {
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QLinearGradient fill(rect.topLeft(), rect.bottomRight());
    fill.setColorAt(0, QColor(0x5e, 0x8b, 0xff));
    fill.setColorAt(1, QColor(0x8a, 0x5c, 0xf6));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawPath(RoundedShape::path(rect, rect.width() * 0.28));
    const qreal w = rect.width();
    QPainterPath vee;
    vee.moveTo(rect.left() + w * 0.28, rect.top() + w * 0.3);
    vee.lineTo(rect.center().x(), rect.top() + w * 0.72);
    vee.lineTo(rect.right() - w * 0.28, rect.top() + w * 0.3);
    painter.setPen(QPen(Qt::white, w * 0.11, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(vee);
    painter.restore();
}

} // namespace vorla

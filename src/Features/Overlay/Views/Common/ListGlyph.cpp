/*
 * Turns icon names into icons and paints them in a given colour. A name is looked up among the
 * app's images first and then among the symbols. Painting branches on which of the two the icon
 * holds: an image paints itself, while a symbol is drawn from lines and curves scaled to the
 * rectangle. Nothing is kept between calls.
 */
#include "Features/Overlay/Views/Common/ListGlyph.h"

#include "DesignSystem/RoundedShape.h"

#include <QPainter>
#include <QPainterPath>
#include <QString>
#include <optional>

namespace vorla {

namespace {

void paintSymbol(QPainter& painter, const QRectF& rect, ListGlyph::Symbol symbol, const QColor& color) {
    const qreal side = std::min(rect.width(), rect.height());
    // The largest centred square, so a symbol is not stretched: a rectangle 20 wide and 14 high
    // gives a side of 14, starting 3 in from the left.
    const QRectF box(rect.center().x() - side / 2, rect.center().y() - side / 2, side, side);
    // A side of 22 gives a stroke of 2; below 13.2 it stays at 1.2, so small symbols do not fade.
    const qreal stroke = std::max(1.2, side / 11);
    // A pen lays half its width outside the path, so insetting by a whole stroke keeps outlines
    // and round caps within the box.
    const QRectF ring = box.adjusted(stroke, stroke, -stroke, -stroke);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(color, stroke, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.setBrush(Qt::NoBrush);
    const QPointF c = box.center();
    const qreal r = ring.width() / 2;
    switch (symbol) {
    case ListGlyph::Symbol::snoozed: {
        QPainterPath moon;
        moon.addEllipse(ring);
        QPainterPath bite;
        // The same circle moved right and up is cut out, which leaves a crescent open to the upper
        // right. With r at 10 it moves 6.2 and 4.8.
        bite.addEllipse(ring.translated(r * 0.62, -r * 0.48));
        painter.setPen(Qt::NoPen);
        painter.setBrush(color);
        painter.drawPath(moon.subtracted(bite));
        break;
    }
    case ListGlyph::Symbol::calendar: {
        // The page starts a little lower than the ring, so the two short strokes below can stick
        // out above its edge.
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
    case ListGlyph::Symbol::number: {
        const qreal slant = r * 0.18;
        for (const qreal x : {c.x() - r * 0.3, c.x() + r * 0.3}) {
            painter.drawLine(QPointF(x + slant, ring.top()), QPointF(x - slant, ring.bottom()));
        }
        for (const qreal y : {c.y() - r * 0.32, c.y() + r * 0.32}) {
            painter.drawLine(QPointF(ring.left() + r * 0.1, y), QPointF(ring.right() - r * 0.1, y));
        }
        break;
    }
    case ListGlyph::Symbol::plus:
        painter.drawLine(QPointF(c.x(), ring.top()), QPointF(c.x(), ring.bottom()));
        painter.drawLine(QPointF(ring.left(), c.y()), QPointF(ring.right(), c.y()));
        break;
    case ListGlyph::Symbol::checkmark: {
        const QPointF tick[] = {QPointF(ring.left(), c.y() + r * 0.05),
                                QPointF(c.x() - r * 0.3, ring.bottom() - r * 0.2),
                                QPointF(ring.right(), ring.top() + r * 0.2)};
        painter.drawPolyline(tick, 3);
        break;
    }
    }
    painter.restore();
}

} // namespace

std::optional<ListGlyph::Icon> ListGlyph::named(const QString& name) {
    if (std::optional<ImageResource> image = ImageResource::named(name)) {
        return *image;
    }
    // The one symbol that has a name here; for the others a caller passes the Symbol itself to
    // paint.
    if (name == QLatin1String("moon.zzz")) {
        return Symbol::snoozed;
    }
    return std::nullopt;
}

void ListGlyph::paint(QPainter& painter, const QRectF& rect, const Icon& icon, const QColor& color) {
    if (const auto* image = std::get_if<ImageResource>(&icon)) {
        image->paint(painter, rect, color);
    } else {
        paintSymbol(painter, rect, std::get<Symbol>(icon), color);
    }
}

} // namespace vorla

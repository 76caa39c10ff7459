/*
 * Paints named symbols from vector code. drawing() maps a name to a draw function,
 * paintSettingsSymbol() prepares the painter's transform, pen and brush and calls that function,
 * and settingsSymbolPixmap() does the same onto a fresh pixmap. The tint travels in the pen:
 * outlined shapes stroke with it, and filled ones read its colour back through p.pen().color().
 */
#include "Features/Settings/Controls/SettingsSymbol.h"

#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <cmath>
#include <numbers>

namespace vorla {
namespace {

// Every symbol is drawn in a 24 × 24 design square, scaled to the box.
using Draw = void (*)(QPainter&);

// Eight small circles, 45 degrees apart, sit on a ring of radius 8.2 and reach 10.4 from the
// centre. They are united with the body rather than added to its path, because the default
// odd-even fill would leave gaps where the shapes overlap.
void gear(QPainter& p) {
    QPainterPath teeth;
    for (int i = 0; i < 8; ++i) {
        const double angle = i * std::numbers::pi / 4;
        const QPointF centre(12 + 8.2 * std::cos(angle), 12 + 8.2 * std::sin(angle));
        teeth.addEllipse(centre, 2.2, 2.2);
    }
    QPainterPath body;
    body.addEllipse(QPointF(12, 12), 8, 8);
    QPainterPath hole;
    hole.addEllipse(QPointF(12, 12), 3.2, 3.2);
    p.fillPath(body.united(teeth).subtracted(hole), p.pen().color());
}

void clock(QPainter& p) {
    p.drawEllipse(QPointF(12, 12), 9, 9);
    p.drawLine(QPointF(12, 12), QPointF(12, 6.5));
    p.drawLine(QPointF(12, 12), QPointF(16, 14));
}

void bell(QPainter& p) {
    QPainterPath path;
    path.moveTo(5, 17);
    path.lineTo(6.5, 15);
    path.lineTo(6.5, 10.5);
    path.cubicTo(6.5, 4.5, 17.5, 4.5, 17.5, 10.5);
    path.lineTo(17.5, 15);
    path.lineTo(19, 17);
    path.closeSubpath();
    p.drawPath(path);
    p.drawLine(QPointF(12, 3.2), QPointF(12, 4.6));
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock, so this
    // starts at nine o'clock and sweeps through the lower half.
    p.drawArc(QRectF(9.5, 17.5, 5, 4), 180 * 16, 180 * 16);
}

void speaker(QPainter& p) {
    QPainterPath cone;
    cone.moveTo(3, 9.5);
    cone.lineTo(7, 9.5);
    cone.lineTo(12, 5);
    cone.lineTo(12, 19);
    cone.lineTo(7, 14.5);
    cone.lineTo(3, 14.5);
    cone.closeSubpath();
    p.fillPath(cone, p.pen().color());
    // Both waves run from -50 to +50 degrees, which keeps only the side facing away from the cone;
    // their rightmost points are at x 18 and 22.
    p.drawArc(QRectF(10, 8, 8, 8), -50 * 16, 100 * 16);
    p.drawArc(QRectF(8, 4.5, 14, 15), -50 * 16, 100 * 16);
}

void keyboard(QPainter& p) {
    p.drawRoundedRect(QRectF(2.5, 6, 19, 12), 2.2, 2.2);
    const QColor color = p.pen().color();
    for (int row = 0; row < 2; ++row) {
        for (int column = 0; column < 5; ++column) {
            // Keys start at x 5, 8.1, 11.2, 14.3 and 17.4; the last ends at 19, inside the frame's
            // right edge at 21.5.
            p.fillRect(QRectF(5 + column * 3.1, 8.6 + row * 2.8, 1.6, 1.5), color);
        }
    }
    p.fillRect(QRectF(8, 14.2, 8, 1.5), color);
}

void tag(QPainter& p) {
    QPainterPath path;
    path.moveTo(3.5, 4.5);
    path.lineTo(11.5, 4.5);
    path.lineTo(20.5, 13.5);
    path.lineTo(12.5, 21.5);
    path.lineTo(3.5, 12.5);
    path.closeSubpath();
    p.drawPath(path);
    p.drawEllipse(QPointF(8, 9), 1.5, 1.5);
}

void warning(QPainter& p) {
    QPainterPath path;
    path.moveTo(12, 3);
    path.lineTo(22, 20.5);
    path.lineTo(2, 20.5);
    path.closeSubpath();
    p.drawPath(path);
    p.drawLine(QPointF(12, 9), QPointF(12, 14));
    // With the round cap of the pen, a single point comes out as a dot as wide as the stroke.
    p.drawPoint(QPointF(12, 17.3));
}

void number(QPainter& p) {
    p.drawLine(QPointF(10, 4), QPointF(8, 20));
    p.drawLine(QPointF(16, 4), QPointF(14, 20));
    p.drawLine(QPointF(4.5, 9), QPointF(19.5, 9));
    p.drawLine(QPointF(4.5, 15), QPointF(19.5, 15));
}

void ellipsis(QPainter& p) {
    const QColor color = p.pen().color();
    for (const double x : {5.0, 12.0, 19.0}) {
        QPainterPath dot;
        dot.addEllipse(QPointF(x, 12), 1.8, 1.8);
        p.fillPath(dot, color);
    }
}

void magnifyingGlass(QPainter& p) {
    p.drawEllipse(QPointF(10.5, 10.5), 6.5, 6.5);
    p.drawLine(QPointF(15.3, 15.3), QPointF(20.5, 20.5));
}

void exclamationCircle(QPainter& p) {
    QPainterPath disc;
    disc.addEllipse(QPointF(12, 12), 10, 10);
    QPainterPath mark;
    mark.addRoundedRect(QRectF(10.8, 5.8, 2.4, 8.2), 1.2, 1.2);
    mark.addEllipse(QPointF(12, 17.2), 1.5, 1.5);
    // The mark is cut out of the disc, so whatever lies behind the symbol shows through it and no
    // second colour is needed.
    p.fillPath(disc.subtracted(mark), p.pen().color());
}

void uTurnBackward(QPainter& p) {
    QPainterPath path;
    path.moveTo(5, 9.5);
    path.lineTo(15, 9.5);
    path.cubicTo(22, 9.5, 22, 19.5, 15, 19.5);
    path.lineTo(10, 19.5);
    p.drawPath(path);
    QPainterPath head;
    head.moveTo(9, 5);
    head.lineTo(4.5, 9.5);
    head.lineTo(9, 14);
    p.drawPath(head);
}

Draw drawing(const QString& name) {
    struct Entry {
        const char16_t* name;
        Draw draw;
    };
    static constexpr Entry entries[] = {
        {u"gearshape", gear},
        {u"clock", clock},
        {u"bell", bell},
        {u"speaker.wave.2", speaker},
        {u"keyboard", keyboard},
        {u"tag", tag},
        {u"exclamationmark.triangle", warning},
        {u"exclamationmark.circle.fill", exclamationCircle},
        {u"number", number},
        {u"ellipsis", ellipsis},
        {u"magnifyingglass", magnifyingGlass},
        {u"arrow.uturn.backward", uTurnBackward},
    };
    // The match is exact and case-sensitive; a name without an entry falls through to the null
    // that paintSettingsSymbol() checks for.
    for (const Entry& entry : entries) {
        if (name == QString::fromUtf16(entry.name)) {
            return entry.draw;
        }
    }
    return nullptr;
}

} // namespace

void paintSettingsSymbol(QPainter& painter, const QString& name, const QRectF& box, const QColor& color) {
    const Draw draw = drawing(name);
    if (draw == nullptr) {
        return;
    }
    // The caller's transform, pen, brush and hints come back at restore(). The early return above
    // happens before the save, so the two stay paired.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(box.topLeft());
    // The pen scales with the drawing: a box 48 wide doubles everything, and the 2.3 stroke
    // becomes 4.6. A box that is not square stretches the symbol.
    painter.scale(box.width() / 24, box.height() / 24);
    // A semibold line at any size.
    painter.setPen(QPen(color, 2.3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // A brush left over from the caller would otherwise fill the outlined shapes.
    painter.setBrush(Qt::NoBrush);
    draw(painter);
    painter.restore();
}

QPixmap settingsSymbolPixmap(const QString& name, int size, const QColor& color, qreal pixelRatio) {
    // A size of 16 at ratio 1.5 allocates 24 by 24 pixels. Setting the ratio before the painter
    // opens lets the drawing below keep using 16 units.
    QPixmap pixmap(QSize(size, size) * pixelRatio);
    pixmap.setDevicePixelRatio(pixelRatio);
    // A new pixmap's content is undefined until filled; this also leaves an unknown name with a
    // fully transparent image.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    paintSettingsSymbol(painter, name, QRectF(0, 0, size, size), color);
    return pixmap;
}

} // namespace vorla

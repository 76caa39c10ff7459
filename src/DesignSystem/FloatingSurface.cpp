#include "DesignSystem/FloatingSurface.h"

#include "DesignSystem/RoundedShape.h"
#include "DesignSystem/VorlaColor.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>

namespace vorla {

FloatingSurface::FloatingSurface(CornerRadius cornerRadius, QWidget* parent)
    : QWidget(parent)
    , m_cornerRadius(cornerRadius) {
    // Only the rounded shape is painted: the corners outside it show what lies behind the card.
    setAttribute(Qt::WA_TranslucentBackground);
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(VorlaColor::shadow(0.2));
    shadow->setBlurRadius(12);
    shadow->setOffset(0, 5);
    setGraphicsEffect(shadow);
}

void FloatingSurface::paint(QPainter& painter, const QRectF& rect, CornerRadius cornerRadius,
                            const QPalette& palette) {
    // Without the blur the material stands for, text under a card would read through it next to the card's
    // own: the fill is the material as it looks over the window's ground, and hides what lies below.
    RoundedShape::fill(painter, rect, cornerRadius,
                       VorlaColor::over(VorlaColor::material(palette), palette.color(QPalette::Window)));
    RoundedShape::strokeInside(painter, rect, cornerRadius, VorlaColor::border(palette));
}

void FloatingSurface::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    paint(painter, rect(), m_cornerRadius, palette());
}

} // namespace vorla

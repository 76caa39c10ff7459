/*
 * Draws a card's blurred shadow and tells how much room it takes. paint() asks Qt's shared pixmap
 * cache for the finished picture, has blurredShape() make it on a miss, and draws it moved by the
 * offset. The picture's size, its placement and reach() all rest on blurMargin(), so they change
 * together.
 */
#include "DesignSystem/CardShadow.h"

#include "DesignSystem/RoundedShape.h"
#include "DesignSystem/VorlaColor.h"

#include <QGraphicsBlurEffect>
#include <QGraphicsPixmapItem>
#include <QGraphicsScene>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmapCache>
#include <cmath>

namespace vorla {

namespace {

// The blur's own margin around the shape, in pixels.
int blurMargin(qreal blurRadius) {
    return static_cast<int>(std::ceil(blurRadius));
}

// The shape of a card blurred, in device pixels: blurred once in a scene of its own, where the blur is the
// one the graphics effects use.
QPixmap blurredShape(const QSizeF& card, CornerRadius cornerRadius, const CardShadow& shadow, qreal scale) {
    // The margin is in device pixels. At scale 2 with radius 12 it is 24, so a 100 by 40 card
    // gives a picture of 248 by 128.
    const int margin = blurMargin(shadow.blurRadius * scale);
    const QSize size(static_cast<int>(std::ceil(card.width() * scale)) + 2 * margin,
                     static_cast<int>(std::ceil(card.height() * scale)) + 2 * margin);
    QImage shape(size, QImage::Format_ARGB32_Premultiplied);
    shape.fill(Qt::transparent);
    {
        QPainter painter(&shape);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(scale, scale);
        // The painter is already scaled, so the pixel margin is divided back: 24 / 2 = 12 points,
        // which lands on pixel 24.
        RoundedShape::fill(painter, QRectF(QPointF(margin, margin) / scale, card), cornerRadius,
                           VorlaColor::shadow(shadow.opacity));
    }
    QGraphicsScene scene;
    QGraphicsPixmapItem* item = scene.addPixmap(QPixmap::fromImage(shape));
    auto* blur = new QGraphicsBlurEffect;
    blur->setBlurRadius(shadow.blurRadius * scale);
    // The item takes ownership of the effect and the scene owns the item, so both go with the
    // scene.
    item->setGraphicsEffect(blur);
    QImage blurred(size, QImage::Format_ARGB32_Premultiplied);
    blurred.fill(Qt::transparent);
    {
        QPainter painter(&blurred);
        const QRectF whole{QPointF(), QSizeF(size)};
        scene.render(&painter, whole, whole);
    }
    QPixmap picture = QPixmap::fromImage(blurred);
    picture.setDevicePixelRatio(scale);
    return picture;
}

} // namespace

QMargins CardShadow::reach() const {
    const int margin = blurMargin(blurRadius);
    // Left, top, right, bottom. Radius 12 with offset (0, 5) gives 12, 7, 12 and 17; fractions
    // round outwards so that no edge is cut.
    return {
        margin - static_cast<int>(std::floor(offset.x())), margin - static_cast<int>(std::floor(offset.y())),
        margin + static_cast<int>(std::ceil(offset.x())), margin + static_cast<int>(std::ceil(offset.y()))};
}

void CardShadow::paint(QPainter& painter, const QRectF& card, CornerRadius cornerRadius) const {
    if (card.isEmpty()) {
        return;
    }
    const qreal scale = painter.device() != nullptr ? painter.device()->devicePixelRatio() : 1.0;
    // Whatever changes the picture must be in the key. The offset is left out because it only
    // moves the picture when it is drawn.
    const QString key = QStringLiteral("vorla-card-shadow %1x%2 %3 %4 %5 %6")
                            .arg(card.width())
                            .arg(card.height())
                            .arg(static_cast<int>(cornerRadius))
                            .arg(opacity)
                            .arg(blurRadius)
                            .arg(scale);
    QPixmap picture;
    if (!QPixmapCache::find(key, &picture)) {
        picture = blurredShape(card.size(), cornerRadius, *this, scale);
        QPixmapCache::insert(key, picture);
    }
    // Rounded up in pixels before going back to points, as in blurredShape(); otherwise the shadow
    // would sit slightly off at fractional scales.
    const qreal margin = blurMargin(blurRadius * scale) / scale;
    painter.drawPixmap(card.topLeft() + offset - QPointF(margin, margin), picture);
}

} // namespace vorla

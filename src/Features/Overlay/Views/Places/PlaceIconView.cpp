/*
 * Paints a Place's icon as a tile with one image centred on it, without keeping any state.
 */
#include "Features/Overlay/Views/Places/PlaceIconView.h"

#include "DesignSystem/CornerRadius.h"
#include "DesignSystem/ImageResource.h"
#include "DesignSystem/RoundedShape.h"
#include "DesignSystem/Spacing.h"
#include "DesignSystem/VorlaColor.h"

#include <QPainter>
#include <QRectF>

namespace vorla {

namespace {

constexpr qreal tileSide = 22;
constexpr qreal tileOutlineOpacity = 0.25;
// A chosen symbol is drawn at the 12-point size, the thread and generic images at 13.
constexpr qreal placeSymbolSide = 12;
constexpr qreal placeImageSide = 13;
constexpr qreal faviconPadding = spacing::points(Spacing::xxSmall);

} // namespace

// Dereferences the lookup unchecked, so each PlaceIcon must have a symbol name that ImageResource
// knows.
ImageResource PlaceIconView::symbol(PlaceIcon icon) {
    return *ImageResource::named(PlaceIconContent::symbolName(icon));
}

void PlaceIconView::paint(QPainter& painter, const QRectF& frame, const PlaceIconContent& content,
                          const QImage& favicon, const QPalette& palette) {
    // In a frame of 26 by 24 at the origin the tile spans 0 to 22 across and 1 to 23 down, leaving
    // 4 at the trailing side.
    const QRectF tile(frame.left(), frame.center().y() - tileSide / 2, tileSide, tileSide);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    RoundedShape::fill(painter, tile, CornerRadius::control, VorlaColor::material(palette));
    RoundedShape::strokeInside(painter, tile, CornerRadius::control,
                               VorlaColor::primaryAt(palette, tileOutlineOpacity));
    // A favicon that is still null falls through to the content's named image; if that name is
    // unknown too, the tile stays empty.
    if (content.kind == PlaceIconContent::Kind::favicon && !favicon.isNull()) {
        const QRectF room = tile.adjusted(faviconPadding, faviconPadding, -faviconPadding, -faviconPadding);
        QSizeF fitted = favicon.size().toSizeF();
        // Only the proportions of the pixel size matter here: a favicon of 64 by 32 fills the
        // room's width and half its height, and a small one is enlarged.
        fitted.scale(room.size(), Qt::KeepAspectRatio);
        painter.drawImage(QRectF(room.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted),
                          favicon);
    } else if (const std::optional<ImageResource> image = ImageResource::named(content.imageName)) {
        const qreal side = content.kind == PlaceIconContent::Kind::symbol ? placeSymbolSide : placeImageSide;
        image->paint(painter, QRectF(tile.center() - QPointF(side / 2, side / 2), QSizeF(side, side)),
                     VorlaColor::label(palette));
    }
    painter.restore();
}

} // namespace vorla

#pragma once

#include "Features/Places/PlaceIconContent.h"

#include <QImage>
#include <QSize>

class QPainter;
class QPalette;
class QRectF;

namespace vorla {

class ImageResource;

// The small square before each Place of the Places list: the chosen icon's symbol, the thread image, the
// site's favicon or a generic image, on a rounded tile. Rows are painted, so the icon is too; it is
// decoration, and the row's text speaks for it.
class PlaceIconView {
public:
    // The frame the tile sits in, at its leading edge.
    static constexpr QSize frameSize{26, 24};

    // Paints the content into the tile at the leading edge of `frame`; the favicon is used only for a
    // favicon content.
    static void paint(QPainter& painter, const QRectF& frame, const PlaceIconContent& content,
                      const QImage& favicon, const QPalette& palette);
    // The artwork of a chosen icon, shared with the Place editor's swatches.
    static ImageResource symbol(PlaceIcon icon);
};

} // namespace vorla

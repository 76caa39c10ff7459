#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>

namespace vorla::testing {

// A site's icon as the loader hands it on.
inline QImage faviconImage() {
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColorConstants::Svg::orange);
    return image;
}

// The same icon as a server sends it: a small PNG.
inline QByteArray faviconFile() {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    faviconImage().save(&buffer, "PNG");
    return bytes;
}

} // namespace vorla::testing

#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>

namespace vorla::testing {

// A site's icon as a server sends it: a small PNG.
inline QByteArray faviconFile() {
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(QColorConstants::Svg::orange);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

} // namespace vorla::testing

#pragma once

#include <QByteArray>
#include <QImage>
#include <optional>

namespace vorla::faviconImage {

// Place icons draw a favicon 16 to 32 pixels wide: a larger one is decoded down to fit this side.
constexpr int largestSide = 32;
// A site's icon is a few hundred pixels at most; a picture that claims more is no favicon, and decoding it
// would cost the time of a photograph's.
constexpr qint64 mostClaimedPixels = 1024 * 1024;

// The favicon a file holds, decoded to fit `largestSide` (a smaller one stays as it is): PNG, ICO, GIF,
// JPEG, BMP or SVG, whatever the server called it. None for any other file, for a raster image that claims
// more than `mostClaimedPixels` (refused from its header, before a pixel is read), and for one that does
// not decode. Drawings are rendered at the small size only, so their cost is that of their shapes at a few
// pixels, whatever size they claim. Safe on any thread.
std::optional<QImage> decode(const QByteArray& file);

} // namespace vorla::faviconImage

#include "Platform/FaviconImage.h"

#include <QBuffer>
#include <QImageReader>
#include <algorithm>
#include <array>

namespace vorla::faviconImage {

namespace {

using namespace Qt::Literals::StringLiterals;

// What sites serve as icons. Compressed SVG is left out: a megabyte of it can inflate without bound.
constexpr std::array rasterFormats{"png"_L1, "ico"_L1, "gif"_L1, "jpeg"_L1, "bmp"_L1};

QSize fitted(QSize claimed) {
    if (claimed.width() <= largestSide && claimed.height() <= largestSide) {
        return claimed;
    }
    const QSize scaled = claimed.scaled(largestSide, largestSide, Qt::KeepAspectRatio);
    return {std::max(scaled.width(), 1), std::max(scaled.height(), 1)};
}

} // namespace

std::optional<QImage> decode(const QByteArray& file) {
    QBuffer buffer;
    buffer.setData(file);
    buffer.open(QIODevice::ReadOnly);
    // The format is told from the bytes alone.
    QImageReader reader(&buffer);
    const QByteArray format = reader.format();
    const bool isDrawing = format == "svg";
    if (!isDrawing && std::ranges::find(rasterFormats, QLatin1StringView(format)) == rasterFormats.end()) {
        return std::nullopt;
    }
    const QSize claimed = reader.size();
    if (claimed.isEmpty() || (!isDrawing && qint64(claimed.width()) * claimed.height() > mostClaimedPixels)) {
        return std::nullopt;
    }
    reader.setScaledSize(fitted(claimed));
    QImage image = reader.read();
    if (image.isNull()) {
        return std::nullopt;
    }
    return image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
}

} // namespace vorla::faviconImage

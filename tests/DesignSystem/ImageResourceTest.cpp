/*
 * Checks that images are found by name, are drawn in the tint or in their own colours, and come
 * out at the right pixel size. allAssets() pairs the images with the names expected of them; the
 * first test renders those at 24 by 24 and hands the result to coverage(), which boils a picture
 * down to a pixel count and a set of colours. The other tests take one image each and look at its
 * size at a given pixel density, its place on the pixel grid or its strength as a disabled icon.
 */
#include "DesignSystem/ImageResource.h"

#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSet>
#include <gtest/gtest.h>

namespace vorla {
namespace {

using namespace Qt::Literals::StringLiterals;

struct Asset {
    // A reference, not a copy: the image has to outlive the vector that allAssets() returns. It
    // also makes the struct unassignable, though it can still be copied into the vector.
    const ImageResource& image;
    QString name;
};

std::vector<Asset> allAssets() {
    return {
        {ImageResource::vorlaMark(), u"VorlaMark"_s},
        {ImageResource::vorlaAddReference(), u"vorla.add-reference"_s},
        {ImageResource::vorlaBack(), u"vorla.back"_s},
        {ImageResource::vorlaDelete(), u"vorla.delete"_s},
        {ImageResource::vorlaError(), u"vorla.error"_s},
        {ImageResource::vorlaNote(), u"vorla.note"_s},
        {ImageResource::vorlaReference(), u"vorla.reference"_s},
        {ImageResource::vorlaReopen(), u"vorla.reopen"_s},
        {ImageResource::vorlaResolved(), u"vorla.resolved"_s},
        {ImageResource::vorlaThread(), u"vorla.thread"_s},
        {ImageResource::vorlaWaiting(), u"vorla.waiting"_s},
        {ImageResource::vorlaYourTurn(), u"vorla.your-turn"_s},
    };
}

// The colours that cover more than a trace of the image, and how many pixels are covered at all.
struct Coverage {
    int covered = 0;
    QSet<QRgb> colours;
};

Coverage coverage(const QImage& image) {
    Coverage result;
    // ARGB32 stores colour apart from alpha, so the colours read below aren't scaled by it,
    // whatever format the picture came in.
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < pixels.height(); ++y) {
        for (int x = 0; x < pixels.width(); ++x) {
            const QColor pixel = pixels.pixelColor(x, y);
            // Pixels on the soft edge of a shape are partly transparent and their colour may be
            // off by rounding. They count as covered but add no colour: one with alpha 128 raises
            // covered and leaves colours alone.
            if (pixel.alpha() == 255) {
                result.colours.insert(pixel.rgb());
            }
            result.covered += pixel.alpha() > 0 ? 1 : 0;
        }
    }
    return result;
}

TEST(ImageResourceTest, EveryAssetIsArtworkOfItsNameInTheTintOrItsOwnColours) {
    const QColor tint(0, 122, 255);
    for (const Asset& asset : allAssets()) {
        SCOPED_TRACE(asset.name.toStdString());
        EXPECT_EQ(asset.image.name(), asset.name);
        EXPECT_EQ(ImageResource::named(asset.name), asset.image);
        const QImage image = asset.image.pixmap(QSizeF(24, 24), 1.0, tint).toImage();
        ASSERT_EQ(image.size(), QSize(24, 24));
        const Coverage drawn = coverage(image);
        // Artwork, not a blank or a filled square.
        EXPECT_GT(drawn.covered, 24 * 24 / 10);
        // 24 * 24 is 576 and its tenth is cut to 57, so 58 to 575 covered pixels pass.
        EXPECT_LT(drawn.covered, 24 * 24);
        // Original artwork has to ignore the tint passed in; in any other rendering the tint must
        // be the one opaque colour.
        if (asset.image.rendering() == ImageResource::Rendering::original) {
            EXPECT_FALSE(drawn.colours.contains(tint.rgb()));
            EXPECT_GE(drawn.colours.size(), 2);
        } else {
            EXPECT_EQ(drawn.colours, QSet<QRgb>{tint.rgb()});
        }
    }
    EXPECT_EQ(ImageResource::vorlaMark().rendering(), ImageResource::Rendering::original);
    EXPECT_EQ(ImageResource::named(u"moon.zzz"_s), std::nullopt);
}

TEST(ImageResourceTest, RendersForThePixelDensityOfTheScreen) {
    // The size is asked for in points: 13 at density 2.0 makes 26 device pixels, and the pixmap
    // keeps the density, so it still measures 13 points.
    const QPixmap sharp = ImageResource::vorlaBack().pixmap(QSizeF(13, 13), 2.0, Qt::black);
    EXPECT_EQ(sharp.size(), QSize(26, 26));
    EXPECT_EQ(sharp.deviceIndependentSize(), QSizeF(13, 13));
    // A wider space keeps the square artwork square.
    EXPECT_EQ(ImageResource::vorlaBack().pixmap(QSizeF(40, 13), 1.0, Qt::black).size(), QSize(13, 13));
}

TEST(ImageResourceTest, LandsOnWholePixelsWhereverItIsPlaced) {
    const auto drawAt = [](QPointF origin) {
        QImage canvas(40, 40, QImage::Format_ARGB32_Premultiplied);
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        ImageResource::vorlaResolved().paint(painter, QRectF(origin, QSizeF(16, 16)), Qt::black);
        return canvas;
    };
    const QImage whole = drawAt(QPointF(10, 10));
    // 10.3 and 9.8 both round to 10, so the pictures must match pixel for pixel.
    EXPECT_EQ(drawAt(QPointF(10.3, 9.8)), whole);

    // Halfway between pixels it moves by one whole pixel, never smears across two.
    const QImage moved = drawAt(QPointF(10.6, 10));
    // 10.6 rounds to 11, so the block starting at x 11 has to equal the one that started at x 10.
    EXPECT_EQ(moved.copy(11, 10, 16, 16), whole.copy(10, 10, 16, 16));
}

TEST(ImageResourceTest, AsAnIconFadesWhenDisabled) {
    const QIcon icon = ImageResource::vorlaDelete().icon(QColor(255, 59, 48));
    const QImage normal = icon.pixmap(QSize(16, 16), 1.0, QIcon::Normal).toImage();
    const QImage disabled = icon.pixmap(QSize(16, 16), 1.0, QIcon::Disabled).toImage();
    ASSERT_EQ(normal.size(), QSize(16, 16));
    int strongest = 0;
    int strongestDisabled = 0;
    // The highest alpha found anywhere measures how strongly the icon is drawn, since its edges
    // are soft in both states.
    for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) {
            strongest = std::max(strongest, normal.pixelColor(x, y).alpha());
            strongestDisabled = std::max(strongestDisabled, disabled.pixelColor(x, y).alpha());
        }
    }
    EXPECT_EQ(strongest, 255);
    EXPECT_LT(strongestDisabled, 128);
    EXPECT_EQ(icon.pixmap(QSize(22, 22), 2.0).size(), QSize(44, 44));
}

} // namespace
} // namespace vorla

/*
 * Paints a table of images into contact sheets and saves them as PNG files for a person to look
 * at. One function lists the images with their sizes and colours, another lays them out as a grid
 * with one row per image, and the test renders that grid in light and dark at two pixel densities.
 * The only thing asserted is that each file could be written, so a badly drawn image does not fail
 * the test.
 */
#include "DesignSystem/ImageResource.h"
#include "DesignSystem/VorlaColor.h"
#include "DesignSystem/VorlaFont.h"
#include "Features/Places/PlaceIconContent.h"
#include "support/TestAppearance.h"

#include <QDir>
#include <QImage>
#include <QPainter>
#include <functional>
#include <gtest/gtest.h>

namespace vorla {
namespace {

using namespace Qt::Literals::StringLiterals;

// Every image at each size a view shows it, in the colour it is shown in.
struct GalleryRow {
    ImageResource image;
    // Side lengths of the square each image is painted into, in logical units rather than device
    // pixels.
    std::vector<int> sizes;
    // A function rather than a colour, because the same rows are drawn with both a light and a
    // dark palette.
    std::function<QColor(const QPalette&)> tint;
};

std::vector<GalleryRow> rows() {
    const auto label = [](const QPalette& palette) { return VorlaColor::label(palette); };
    const auto secondary = [](const QPalette& palette) { return VorlaColor::secondaryLabel(palette); };
    std::vector<GalleryRow> rows{
        {ImageResource::vorlaMark(), {22, 36}, label},
        {ImageResource::vorlaAddReference(), {18}, label},
        {ImageResource::vorlaBack(), {13, 22}, secondary},
        {ImageResource::vorlaDelete(), {12}, secondary},
        {ImageResource::vorlaError(), {14}, [](const QPalette& palette) { return VorlaColor::red(palette); }},
        {ImageResource::vorlaNote(), {14}, secondary},
        {ImageResource::vorlaReference(), {13, 14}, secondary},
        {ImageResource::vorlaReopen(), {13}, label},
        {ImageResource::vorlaResolved(), {12, 13, 15, 17, 28}, secondary},
        {ImageResource::vorlaThread(), {13, 14, 28}, secondary},
        {ImageResource::vorlaWaiting(),
         {13, 14, 16, 17},
         [](const QPalette& palette) { return VorlaColor::blue(palette); }},
        {ImageResource::vorlaYourTurn(),
         {13, 14, 16, 17},
         [](const QPalette& palette) { return VorlaColor::orange(palette); }},
    };
    // The symbols of the Place icons, at the sizes of the Places rows and the Place editor's swatches.
    for (const PlaceIcon icon : allPlaceIcons) {
        // The lookup's result is dereferenced directly, so the symbol name of every Place icon
        // must be one that ImageResource can find.
        rows.push_back({*ImageResource::named(PlaceIconContent::symbolName(icon)), {12, 14}, label});
    }
    return rows;
}

constexpr int nameWidth = 150;
constexpr int cellWidth = 52;
constexpr int rowHeight = 52;

QImage gallery(const QPalette& palette, qreal devicePixelRatio) {
    const std::vector<GalleryRow> all = rows();
    std::size_t columns = 0;
    for (const GalleryRow& row : all) {
        // Each size takes two cells, one per colour. The image with five sizes needs ten, which
        // makes the sheet at least 150 + 10 * 52 = 670 units wide.
        columns = std::max(columns, row.sizes.size() * 2);
    }
    const QSize size(nameWidth + static_cast<int>(columns) * cellWidth,
                     static_cast<int>(all.size()) * rowHeight);
    // The buffer is allocated in device pixels, and the ratio set next lets the painter keep
    // working in logical units: at density 2, a width of 670 becomes 1340 pixels under the same
    // layout code.
    QImage image(size * devicePixelRatio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(devicePixelRatio);
    // A new QImage holds uninitialised pixels, so the ground has to be filled before anything is
    // painted.
    image.fill(palette.color(QPalette::Window));
    QPainter painter(&image);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QColor secondary = VorlaColor::secondaryLabel(palette);
    int y = 0;
    for (const GalleryRow& row : all) {
        painter.setPen(VorlaColor::label(palette));
        painter.setFont(VorlaFont::system(12));
        painter.drawText(QRect(12, y, nameWidth - 12, rowHeight), Qt::AlignVCenter, row.image.name());
        // Runs on across both colours, so the second group follows the first directly. A row with
        // sizes 22 and 36 uses x = 150 and 202, then 254 and 306; shorter rows leave the rest of
        // the sheet blank.
        int x = nameWidth;
        // Each size once in the row's colour and once in the primary text colour.
        for (const QColor& tint : {row.tint(palette), VorlaColor::label(palette)}) {
            for (const int side : row.sizes) {
                // The image gets the upper 38 of the row's 52 units and the caption sits beneath.
                // Centred there, the largest size, 36, spans 1 to 37.
                const QRectF cell(x, y, cellWidth, rowHeight - 14);
                row.image.paint(painter,
                                QRectF(cell.center() - QPointF(side / 2.0, side / 2.0), QSizeF(side, side)),
                                tint);
                painter.setPen(secondary);
                painter.setFont(VorlaFont::system(9));
                painter.drawText(QRect(x, y + rowHeight - 16, cellWidth, 12), Qt::AlignCenter,
                                 QString::number(side));
                x += cellWidth;
            }
        }
        y += rowHeight;
    }
    return image;
}

// Saved next to the tests for review, light and dark, on a standard and a high-density screen.
TEST(ImageGalleryTest, ShowsEveryImageAtTheSizesTheViewsUse) {
    // The path is relative to the working directory. QImage::save does not create folders, so
    // without this the saves would fail on a first run; an existing folder does no harm.
    QDir().mkpath(u"screenshots"_s);
    for (const bool dark : {false, true}) {
        for (const int density : {1, 2}) {
            const QImage image = gallery(testing::appearance(dark), density);
            const QString name = u"screenshots/images-%1%2.png"_s.arg(dark ? u"dark"_s : u"light"_s,
                                                                      density == 2 ? u"@2x"_s : QString());
            EXPECT_TRUE(image.save(name)) << name.toStdString();
        }
    }
}

} // namespace
} // namespace vorla

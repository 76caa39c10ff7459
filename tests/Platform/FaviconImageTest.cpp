/*
 * Feeds icon files, made on the spot or taken from the hostile samples, to `faviconImage::decode`
 * and compares only the size of the result. Both tests are tables run by `expectIcons`: one of
 * files that must decode, one mostly of files that must give no image.
 */
#include "Platform/FaviconImage.h"

#include "HostileFavicons.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace vorla::testing {
namespace {

using namespace Qt::Literals::StringLiterals;

// The size and format are what matter; the red fill only gives the picture defined pixels. A
// format Qt cannot write is reported here rather than showing up as a decoding failure.
QByteArray encoded(QSize size, const char* format) {
    QImage image(size, QImage::Format_ARGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    EXPECT_TRUE(image.save(&buffer, format)) << format;
    return bytes;
}

// Each marker occurs twice, and one `arg` call replaces both: the first fills every `%1` with the
// width, the second every `%2` with the height.
QByteArray drawing(int width, int height) {
    return uR"(<svg xmlns="http://www.w3.org/2000/svg" width="%1" height="%2"><rect width="%1" height="%2" fill="red"/></svg>)"_s
        .arg(width)
        .arg(height)
        .toUtf8();
}

struct IconCase {
    const char* name;
    QByteArray file;
    // None where the file must give no icon.
    std::optional<QSize> size;
};

void expectIcons(const std::vector<IconCase>& cases) {
    for (const IconCase& icon : cases) {
        const std::optional<QImage> image = faviconImage::decode(icon.file);
        // `transform` keeps an empty optional empty, so a refused file compares equal to
        // `nullopt`. The check is not fatal, so the remaining cases still run.
        EXPECT_EQ(image.transform(&QImage::size), icon.size) << icon.name;
    }
}

TEST(FaviconImageTest, DecodesAnIconDownToTheSizeItIsDrawnAt) {
    // The longer side is brought down to 32 and the other follows: 128 x 32 is divided by 4 to
    // give 32 x 8, and 512 x 256 by 16 to give 32 x 16. Smaller pictures are not enlarged.
    expectIcons({
        {"a small PNG stays as it is", encoded({16, 16}, "PNG"), QSize(16, 16)},
        {"an icon file", encoded({32, 32}, "ICO"), QSize(32, 32)},
        {"a large PNG", encoded({256, 256}, "PNG"), QSize(32, 32)},
        {"a wide bitmap keeps its shape", encoded({128, 32}, "BMP"), QSize(32, 8)},
        {"a JPEG", encoded({64, 64}, "JPEG"), QSize(32, 32)},
        {"a small drawing", drawing(16, 16), QSize(16, 16)},
        {"a large drawing", drawing(512, 256), QSize(32, 16)},
    });
}

TEST(FaviconImageTest, AHostileIconCostsAtMostAMissingIcon) {
    // The picture past the budget is 1025 x 1024, one column more than 1024 x 1024. The PNG cut at
    // 40 bytes still has its signature and header, 33 bytes together, so its size can be read but
    // its pixels cannot.
    expectIcons({
        // Rendered at the size drawn, whatever size it claims.
        {"many translucent shapes", hostileFavicon("translucent-circles.svg"), QSize(32, 32)},
        // Refused from its header: its pixels are never read.
        {"a PNG claiming a huge size", hostileFavicon("huge-claim.png"), std::nullopt},
        {"a picture just past the budget", encoded({1025, 1024}, "PNG"), std::nullopt},
        // A megabyte of compressed drawing can inflate without bound.
        {"a compressed drawing", "\x1F\x8B\x08\x00\x00\x00\x00\x00\x00\x03"_ba + drawing(16, 16),
         std::nullopt},
        {"a format no site serves as an icon", encoded({16, 16}, "XPM"), std::nullopt},
        {"a page", "<html><body>Not found</body></html>", std::nullopt},
        {"a PNG cut short", encoded({16, 16}, "PNG").first(40), std::nullopt},
        {"nothing", "", std::nullopt},
    });
}

} // namespace
} // namespace vorla::testing

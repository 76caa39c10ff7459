#include "Platform/FaviconImage.h"
#include "Platform/HostileFavicons.h"
#include "support/ByteMutator.h"
#include "support/CapturedLog.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace vorla::testing {
namespace {

// The favicon decoder, fed what servers send as icons, the hostile ones among them, and random mutations
// of those: whatever the bytes, it gives no icon or one no larger than the size drawn, and the sanitizers
// see no fault. The seed is fixed, so a failure repeats.

using namespace Qt::Literals::StringLiterals;

QByteArray encoded(const QImage& image, const char* format) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QList<QByteArray> seeds() {
    QImage icon(48, 40, QImage::Format_ARGB32);
    icon.fill(QColor(200, 60, 30, 128));
    QList<QByteArray> seeds;
    for (const char* format : {"PNG", "ICO", "BMP", "JPEG"}) {
        seeds.append(encoded(icon, format));
    }
    seeds.append({
        hostileFavicon("translucent-circles.svg"),
        hostileFavicon("huge-claim.png"),
        // A GIF of one pixel, and one whose screen claims 65535 by 65535.
        "GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xFF\xFF\xFF!\xF9\x04\x01\x00\x00\x00\x00,"
        "\x00\x00\x00\x00"
        "\x01\x00\x01\x00\x00\x02\x02\x44\x01\x00;"_ba,
        "GIF89a\xFF\xFF\xFF\xFF\x80\x00\x00\x00\x00\x00\xFF\xFF\xFF,"
        "\x00\x00\x00\x00\xFF\xFF\xFF\xFF\x00\x02\x02"
        "\x44\x01\x00;"_ba,
        // Drawings that reuse themselves, stroke with dashes finer than a pixel, or claim no size at all.
        R"(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" width="32" height="32"><g id="a"><circle r="9" fill-opacity=".1"/></g><g id="b"><use xlink:href="#a"/><use xlink:href="#a"/></g><use xlink:href="#b"/><use xlink:href="#c"/><g id="c"><use xlink:href="#c"/></g></svg>)",
        R"(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 1e9 1e9"><circle r="1e9" stroke="#000" stroke-width="1e8" stroke-dasharray="0.001"/><text font-size="1e9">x</text></svg>)",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="0" height="-5"><rect width="1" height="1"/></svg>)",
        R"(<!DOCTYPE svg [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">]><svg xmlns="http://www.w3.org/2000/svg"><text>&b;&b;&b;</text></svg>)",
    });
    return seeds;
}

const QList<QByteArray> tokens = {
    "IHDR",
    "IDAT",
    "PLTE",
    "IEND",
    "\xFF\xFF\xFF\xFF",
    "\x00\x00\x00\x00"_ba,
    "\xFF\xD8\xFF",
    "\xFF\xC0",
    "<circle r=\"1e30\"/>",
    "<use xlink:href=\"#a\"/>",
    "<g id=\"a\">",
    "</g>",
    "width=\"99999\"",
    "viewBox=\"0 0 1 1\"",
    "fill-opacity=\"0.5\"",
    "<linearGradient id=\"g\">",
    "url(#g)",
};

void expectDrawableOrNone(const QByteArray& file) {
    const std::optional<QImage> image = faviconImage::decode(file);
    if (image) {
        EXPECT_FALSE(image->isNull());
        EXPECT_LE(image->width(), faviconImage::largestSide);
        EXPECT_LE(image->height(), faviconImage::largestSide);
    }
}

TEST(FaviconFuzzTest, EveryFileGivesNoIconOrOneOfTheSizeDrawn) {
    // Sized for a few seconds under the sanitizers; more mutations and other seeds make a longer hunt.
    constexpr int mutations = 1000;
    // The decoders' complaints about broken files are expected; kept off stderr, they bury no failure.
    const CapturedLog complaints;
    const QList<QByteArray> corpus = seeds();
    for (const QByteArray& seed : corpus) {
        expectDrawableOrNone(seed);
    }
    ByteMutator mutator(20260054, tokens, 16 * 1024);
    for (int iteration = 0; iteration < mutations && !HasFatalFailure(); ++iteration) {
        const QByteArray file = mutator.mutate(corpus);
        SCOPED_TRACE(file.first(std::min<qsizetype>(file.size(), 200)).toPercentEncoding().toStdString());
        expectDrawableOrNone(file);
    }
}

} // namespace
} // namespace vorla::testing

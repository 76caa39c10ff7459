/*
 * Turns SVG artwork compiled into the application into pixmaps of the exact pixel size asked for.
 * A call to paint or pixmap settles pixel count and colour and looks in the shared QPixmapCache;
 * only a miss goes on to render, which gets the SVG from artwork, with lines thickened for small
 * sizes, then rasterises and tints it. The accessors hand out one shared value per image, while
 * named looks one up by its asset name.
 */
#include "DesignSystem/ImageResource.h"

#include "DesignSystem/ImageIconEngine.h"

#include <QFile>
#include <QIcon>
#include <QImage>
#include <QPaintDevice>
#include <QPainter>
#include <QPixmap>
#include <QPixmapCache>
#include <QStringList>
#include <QSvgRenderer>
#include <algorithm>
#include <cmath>

namespace vorla {

namespace {

using namespace Qt::Literals::StringLiterals;

// Every image is drawn on a square artboard, so it fits the largest square of the space it is given.
qreal side(const QSizeF& size) {
    return std::min(size.width(), size.height());
}

// The symbols are drawn with lines 2 units wide on a 24-unit artboard. At the 12 to 15 pixels of a standard
// screen such a line is about one pixel wide and, lying between pixels, fades to a grey smear; so no line is
// rendered thinner than 1.2 pixels, the way the small sizes of a typeface are drawn bolder.
constexpr qreal artboardUnits = 24;
constexpr qreal lineUnits = 2;
constexpr qreal thinnestLinePixels = 1.2;

QByteArray artwork(const QString& name, int pixels) {
    QFile file(u":/images/"_s + name + u".svg"_s);
    [[maybe_unused]] const bool opened = file.open(QIODevice::ReadOnly);
    Q_ASSERT_X(opened, "ImageResource", "every image is compiled into the application");
    QByteArray svg = file.readAll();
    // Converts the minimum from pixels to artboard units. At 12 pixels it is 1.2 * 24 / 12 = 2.4
    // units, which wins over 2; at 15 pixels it is 1.92, so the artwork stays as drawn. The
    // division needs a size above zero, which pixmap ensures.
    const qreal line = std::max(lineUnits, thinnestLinePixels * artboardUnits / pixels);
    if (line > lineUnits) {
        // Only this exact attribute text is widened; strokes written another way keep their width.
        svg.replace(QByteArrayLiteral("stroke-width=\"2\""),
                    QByteArrayLiteral("stroke-width=\"") + QByteArray::number(line, 'f', 2) + '"');
    }
    return svg;
}

QImage render(const QString& name, int pixels, const QColor& tint) {
    QImage image(pixels, pixels, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels, and both the blending and the SourceIn fill below
    // depend on what is already there.
    image.fill(Qt::transparent);
    QSvgRenderer renderer(artwork(name, pixels));
    Q_ASSERT_X(renderer.isValid(), "ImageResource", "every image is compiled into the application");
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(0, 0, pixels, pixels));
    if (tint.isValid()) {
        // Keep the artwork's coverage, antialiased edges included, and fill it with the tint.
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), tint);
    }
    return image;
}

// Snaps a point in painter coordinates so that it lands on a whole device pixel, as long as the painter
// only translates: a scaled painter (a view in its scale animation) draws in between pixels anyway.
QPointF snappedToDevicePixel(const QPainter& painter, const QPointF& point, qreal devicePixelRatio) {
    const QTransform& world = painter.worldTransform();
    if (world.type() > QTransform::TxTranslate) {
        return point;
    }
    // For example, 10.3 under a translation of 5 at ratio 2 maps to 15.3, or 30.6 device pixels;
    // that rounds to 31, which is 15.5, so the point moves by 0.2 to 10.5.
    const QPointF device = world.map(point);
    const QPointF snapped(std::round(device.x() * devicePixelRatio) / devicePixelRatio,
                          std::round(device.y() * devicePixelRatio) / devicePixelRatio);
    return point + (snapped - device);
}

} // namespace

ImageResource::ImageResource(QString name, Rendering rendering)
    : m_name(std::move(name))
    , m_rendering(rendering) {}

const ImageResource& ImageResource::vorlaMark() {
    // Built on the first call and shared by later ones, so callers may hold on to the reference.
    // The accessors below work the same way.
    static const ImageResource image(u"VorlaMark"_s, Rendering::original);
    return image;
}

const ImageResource& ImageResource::vorlaAddReference() {
    static const ImageResource image(u"vorla.add-reference"_s, Rendering::tinted);
    return image;
}

const ImageResource& ImageResource::vorlaBack() {
    static const ImageResource image(u"vorla.back"_s, Rendering::tinted);
    return image;
}

const ImageResource& ImageResource::vorlaDelete() {
    static const ImageResource image(u"vorla.delete"_s, Rendering::tinted);
    return image;
}

const ImageResource& ImageResource::vorlaError() {
    static const ImageResource image(u"vorla.error"_s, Rendering::tinted);
    return image;
}

const ImageResource& ImageResource::vorlaNote() {
    static const ImageResource image(u"vorla.note"_s, Rendering::tinted);
    return image;
}

const ImageResource& ImageResource::vorlaReference() {
    static const ImageResource image(u"vorla.reference"_s, Rendering::tinted);
    return image;
}

const ImageResource& ImageResource::vorlaReopen() {
    static const ImageResource image(u"vorla.reopen"_s, Rendering::tinted);
    return image;
}

const ImageResource& ImageResource::vorlaResolved() {
    static const ImageResource image(u"vorla.resolved"_s, Rendering::tinted);
    return image;
}

const ImageResource& ImageResource::vorlaThread() {
    static const ImageResource image(u"vorla.thread"_s, Rendering::tinted);
    return image;
}

const ImageResource& ImageResource::vorlaWaiting() {
    static const ImageResource image(u"vorla.waiting"_s, Rendering::tinted);
    return image;
}

const ImageResource& ImageResource::vorlaYourTurn() {
    static const ImageResource image(u"vorla.your-turn"_s, Rendering::tinted);
    return image;
}

std::optional<ImageResource> ImageResource::named(const QString& name) {
    for (const auto image :
         {&vorlaMark, &vorlaAddReference, &vorlaBack, &vorlaDelete, &vorlaError, &vorlaNote, &vorlaReference,
          &vorlaReopen, &vorlaResolved, &vorlaThread, &vorlaWaiting, &vorlaYourTurn}) {
        if (image().name() == name) {
            return image();
        }
    }
    // These have no accessor of their own; the match is exact and case-sensitive, and a new value
    // is built for each call.
    static const QStringList placeSymbols{u"doc.text"_s,
                                          u"bubble.left.and.bubble.right"_s,
                                          u"paintbrush.pointed"_s,
                                          u"chevron.left.forwardslash.chevron.right"_s,
                                          u"folder"_s,
                                          u"checklist"_s,
                                          u"person.2"_s};
    if (placeSymbols.contains(name)) {
        return ImageResource(name, Rendering::tinted);
    }
    return std::nullopt;
}

QPixmap ImageResource::pixmap(const QSizeF& size, qreal devicePixelRatio, const QColor& tint) const {
    // At least one pixel, because a QImage of size zero is null and artwork divides by this
    // number. A size of 16 at ratio 1.5 gives 24.
    const int pixels = std::max(1, qRound(side(size) * devicePixelRatio));
    // Dropping the tint of an original image also lets requests in different tints share one cache
    // entry.
    const QColor color = m_rendering == Rendering::tinted ? tint : QColor();
    // The colour includes its alpha, so a faded tint gets its own entry. Opaque black at 24 pixels
    // gives "vorla.image/vorla.back/24/#ff000000".
    const QString key = u"vorla.image/%1/%2/%3"_s.arg(m_name).arg(pixels).arg(
        color.isValid() ? color.name(QColor::HexArgb) : QString());
    QPixmap rendered;
    if (!QPixmapCache::find(key, &rendered)) {
        rendered = QPixmap::fromImage(render(m_name, pixels, color));
        QPixmapCache::insert(key, rendered);
    }
    // The ratio is not part of the key: 16 points at ratio 2 and 32 at ratio 1 share the same 32
    // pixels. It is therefore set after each lookup, on this copy and not on the cached pixmap.
    rendered.setDevicePixelRatio(devicePixelRatio);
    return rendered;
}

void ImageResource::paint(QPainter& painter, const QRectF& rect, const QColor& tint) const {
    const qreal length = side(rect.size());
    // Without this, the one-pixel minimum in pixmap would leave a dot in an empty rectangle.
    if (length <= 0) {
        return;
    }
    const qreal devicePixelRatio = painter.device() != nullptr ? painter.device()->devicePixelRatio() : 1.0;
    const QPixmap image = pixmap(QSizeF(length, length), devicePixelRatio, tint);
    // Rounding to whole pixels can change the size: 15 points at ratio 1.25 become 19 pixels, or
    // 15.2 points. Centring uses the size really drawn.
    const QSizeF drawn = image.deviceIndependentSize();
    const QPointF origin = rect.center() - QPointF(drawn.width() / 2, drawn.height() / 2);
    painter.drawPixmap(snappedToDevicePixel(painter, origin, devicePixelRatio), image);
}

QIcon ImageResource::icon(const QColor& tint) const {
    // QIcon takes ownership of the engine, which holds its own copy of this image.
    return QIcon(new ImageIconEngine(*this, tint));
}

} // namespace vorla

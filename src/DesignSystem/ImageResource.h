#pragma once

#include <QColor>
#include <QString>
#include <optional>

class QIcon;
class QPainter;
class QPixmap;
class QRectF;
class QSizeF;

namespace vorla {

// One of the application's images, drawn as vectors for this app and rendered at the size and
// pixel density a view asks for. A small value: copies name the same image. Most are monochrome symbols that
// take the colour of the text they stand beside (so they follow the light and dark palettes with it); the
// application's mark keeps its own colours.
class ImageResource {
public:
    enum class Rendering {
        tinted,   // the shapes' coverage, filled with the caller's colour
        original, // the artwork's own colours; a caller's tint is ignored
    };

    static const ImageResource& vorlaMark();
    static const ImageResource& vorlaAddReference();
    static const ImageResource& vorlaBack();
    static const ImageResource& vorlaDelete();
    static const ImageResource& vorlaError();
    static const ImageResource& vorlaNote();
    static const ImageResource& vorlaReference();
    static const ImageResource& vorlaReopen();
    static const ImageResource& vorlaResolved();
    static const ImageResource& vorlaThread();
    static const ImageResource& vorlaWaiting();
    static const ImageResource& vorlaYourTurn();
    // The image of an asset name, or none for a name that is not one of the thirteen or one of the seven
    // symbols of the Place icons (named as PlaceIconContent names them).
    static std::optional<ImageResource> named(const QString& name);

    // The asset name ("vorla.back", "VorlaMark").
    const QString& name() const { return m_name; }
    bool operator==(const ImageResource& other) const { return m_name == other.m_name; }
    Rendering rendering() const { return m_rendering; }

    // The image fitted into a square of `size` logical pixels (centred in a wider or taller size), rendered
    // for a screen of `devicePixelRatio`. Rendered pixmaps are cached, so asking again costs a lookup.
    QPixmap pixmap(const QSizeF& size, qreal devicePixelRatio, const QColor& tint) const;
    // Draws the image fitted into `rect`, its origin snapped to a whole device pixel so that lines drawn on
    // the pixel grid stay sharp wherever a layout puts it.
    void paint(QPainter& painter, const QRectF& rect, const QColor& tint) const;
    // An icon for buttons, labels and the tray that renders each requested size from the vectors; its
    // disabled form is the tint at a lower opacity.
    QIcon icon(const QColor& tint) const;

private:
    ImageResource(QString name, Rendering rendering);

    QString m_name;
    Rendering m_rendering;
};

} // namespace vorla

#include "DesignSystem/ImageIconEngine.h"

#include <QPixmap>

namespace vorla {

namespace {

// A disabled control's image fades the way its text does.
constexpr float disabledOpacity = 0.4F;

} // namespace

ImageIconEngine::ImageIconEngine(const ImageResource& image, QColor tint)
    : m_image(image)
    , m_tint(tint) {}

void ImageIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State) {
    m_image.paint(*painter, rect, tint(mode));
}

QPixmap ImageIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) {
    // QIcon asks in device pixels and sets the pixel ratio itself.
    return m_image.pixmap(size, 1.0, tint(mode));
}

QList<QSize> ImageIconEngine::availableSizes(QIcon::Mode, QIcon::State) {
    return {{16, 16}, {22, 22}, {24, 24}, {32, 32}, {48, 48}, {64, 64}};
}

QString ImageIconEngine::key() const {
    return QStringLiteral("vorla.image");
}

QIconEngine* ImageIconEngine::clone() const {
    return new ImageIconEngine(m_image, m_tint);
}

QColor ImageIconEngine::tint(QIcon::Mode mode) const {
    QColor color = m_tint;
    if (mode == QIcon::Disabled && color.isValid()) {
        color.setAlphaF(color.alphaF() * disabledOpacity);
    }
    return color;
}

} // namespace vorla

/*
 * Paints one image centred in a widget of fixed size. The colour is worked out during painting, so
 * the setters only swap state and ask for a repaint, without a new layout.
 */
#include "DesignSystem/ImageView.h"

#include "DesignSystem/VorlaColor.h"

#include <QPainter>

namespace vorla {

ImageView::ImageView(const ImageResource& image, int side, Tint tint, QWidget* parent)
    : QWidget(parent)
    , m_image(image)
    , m_side(side)
    , m_tint(std::move(tint)) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAccessibleName(QString());
}

void ImageView::setImage(const ImageResource& image) {
    if (m_image != image) {
        m_image = image;
        update();
    }
}

// Two functions cannot be compared, so this repaints even when the colour stays the same.
void ImageView::setTint(Tint tint) {
    m_tint = std::move(tint);
    update();
}

void ImageView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor tint = m_tint ? m_tint(palette()) : VorlaColor::label(palette());
    const QRectF square(QPointF(0, 0), QSizeF(m_side, m_side));
    m_image.paint(painter, square.translated(QRectF(rect()).center() - square.center()), tint);
}

} // namespace vorla

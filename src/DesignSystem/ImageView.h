#pragma once

#include "DesignSystem/ImageResource.h"

#include <QWidget>
#include <functional>

namespace vorla {

// One of the application's images as a widget: drawn when painted, so it is sharp on any screen and follows
// a change of palette. It is decoration, hidden from accessibility: the text beside it speaks for it.
class ImageView final : public QWidget {
public:
    // The colour of a tinted image, taken from the widget's palette each time it paints.
    using Tint = std::function<QColor(const QPalette&)>;

    // The image `side` points square, centred in the widget; without a tint in the primary text colour.
    ImageView(const ImageResource& image, int side, Tint tint = {}, QWidget* parent = nullptr);

    void setImage(const ImageResource& image);
    void setTint(Tint tint);
    const ImageResource& image() const { return m_image; }

    QSize sizeHint() const override { return {m_side, m_side}; }
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    ImageResource m_image;
    int m_side;
    Tint m_tint;
};

} // namespace vorla

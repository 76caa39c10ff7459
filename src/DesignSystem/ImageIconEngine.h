#pragma once

#include "DesignSystem/ImageResource.h"

#include <QColor>
#include <QIconEngine>

namespace vorla {

// Lets an ImageResource stand wherever Qt takes a QIcon (buttons, the tray, window icons): every size a
// caller asks for is rendered from the vectors instead of scaled from one bitmap.
class ImageIconEngine final : public QIconEngine {
public:
    ImageIconEngine(const ImageResource& image, QColor tint);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    // Trays that send the icon as bitmaps take these sizes.
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override;
    QString key() const override;
    QIconEngine* clone() const override;

private:
    QColor tint(QIcon::Mode mode) const;

    const ImageResource m_image;
    QColor m_tint;
};

} // namespace vorla

#include "Features/Settings/Root/SettingsSidebarIcon.h"

#include "Features/Settings/Controls/SettingsSymbol.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace vorla {

SettingsSidebarIcon::SettingsSidebarIcon(const QString& systemImage, const QColor& tint, qreal size,
                                         QWidget* parent)
    : QWidget(parent)
    , m_systemImage(systemImage)
    , m_tint(tint)
    , m_size(size) {
    setFixedSize(sizeHint());
    // The row's title speaks for the tile.
    setAccessibleName(QString());
}

QSize SettingsSidebarIcon::sizeHint() const {
    const int edge = static_cast<int>(std::ceil(m_size));
    return {edge, edge};
}

void SettingsSidebarIcon::paintEvent(QPaintEvent*) {
    const bool dark = isDarkAppearance(palette());
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF tile(0, 0, m_size, m_size);
    const qreal radius = m_size * 0.22;
    QPainterPath shape;
    shape.addRoundedRect(tile, radius, radius);

    painter.fillPath(shape, QColor::fromRgbF(dark ? 0.07F : 0.9F, dark ? 0.07F : 0.9F, dark ? 0.07F : 0.9F));
    if (dark) {
        QLinearGradient sheen(tile.topLeft(), tile.bottomLeft());
        sheen.setColorAt(0, QColor::fromRgbF(1, 1, 1, 0.1F));
        sheen.setColorAt(0.5, QColor::fromRgbF(1, 1, 1, 0.04F));
        sheen.setColorAt(1, QColor::fromRgbF(0, 0, 0, 0.28F));
        painter.fillPath(shape, sheen);
    }
    // A one-point border inside the tile's edge.
    QPainterPath border;
    border.addRoundedRect(tile.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
    painter.setPen(QPen(dark ? QColor::fromRgbF(1, 1, 1, 0.22F) : QColor::fromRgbF(0, 0, 0, 0.18F), 1));
    painter.drawPath(border);

    // The design square carries its own margin, so it is drawn larger than the glyph's point size.
    const qreal symbol = m_size * 0.72;
    const QRectF box((m_size - symbol) / 2, (m_size - symbol) / 2, symbol, symbol);
    paintSettingsSymbol(painter, m_systemImage, box, m_tint);
}

void SettingsSidebarIcon::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) {
        update();
    }
    QWidget::changeEvent(event);
}

} // namespace vorla

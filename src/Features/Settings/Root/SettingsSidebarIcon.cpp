/*
 * Paints a square tile in layers: a flat fill, a vertical gradient over it, a thin border, then
 * the symbol in the middle. Corner radius and symbol size are fractions of the edge length given
 * at construction. Colours are taken from the widget's palette at each paint, so a palette change
 * needs no more than a repaint.
 */
#include "Features/Settings/Root/SettingsSidebarIcon.h"

#include "DesignSystem/RoundedShape.h"
#include "DesignSystem/VorlaColor.h"
#include "Features/Settings/Controls/SettingsSymbol.h"

#include <QEvent>
#include <QLinearGradient>
#include <QPainter>
#include <cmath>

namespace vorla {

SettingsSidebarIcon::SettingsSidebarIcon(const QString& systemImage, VorlaColor::Named tint, qreal size,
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
    // Rounded up so that a fractional size is not cut off: 22.5 gives a widget 23 wide.
    const int edge = static_cast<int>(std::ceil(m_size));
    return {edge, edge};
}

void SettingsSidebarIcon::paintEvent(QPaintEvent*) {
    const QPalette& colours = palette();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF tile(0, 0, m_size, m_size);
    const qreal radius = m_size * 0.22;
    const QPainterPath shape = RoundedShape::path(tile, radius);

    painter.fillPath(shape, VorlaColor::tileFill(colours));
    QLinearGradient sheen(tile.topLeft(), tile.bottomLeft());
    sheen.setStops(VorlaColor::tileSheen(colours));
    painter.fillPath(shape, sheen);
    // A one-point border inside the tile's edge.
    painter.setPen(QPen(VorlaColor::tileBorder(colours), 1));
    // A pen is centred on its path, so the half-unit inset keeps the whole stroke inside the tile.
    painter.drawPath(RoundedShape::path(tile.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5));

    // The design square carries its own margin, so it is drawn larger than the glyph's point size.
    const qreal symbol = m_size * 0.72;
    // Equal margins centre the symbol: at size 50 it is 36 wide and starts at 7.
    const QRectF box((m_size - symbol) / 2, (m_size - symbol) / 2, symbol, symbol);
    paintSettingsSymbol(painter, m_systemImage, box, m_tint(colours));
}

void SettingsSidebarIcon::changeEvent(QEvent* event) {
    if (event->type() == QEvent::PaletteChange) {
        update();
    }
    QWidget::changeEvent(event);
}

} // namespace vorla

#pragma once

#include <QColor>
#include <QPixmap>
#include <QRectF>
#include <QString>

class QPainter;

namespace vorla {

// The few line symbols the Settings window shows ("gearshape", "clock", "bell", "speaker.wave.2",
// "keyboard", "tag", "exclamationmark.triangle", and for the tags "number", "ellipsis", "magnifyingglass",
// "exclamationmark.circle.fill", "arrow.uturn.backward"), drawn as vectors so they take any tint and size
// without an icon theme. An unknown name draws nothing.
void paintSettingsSymbol(QPainter& painter, const QString& name, const QRectF& box, const QColor& color);

// The symbol on a transparent square of `size` points, sharp at the screen's pixel ratio.
QPixmap settingsSymbolPixmap(const QString& name, int size, const QColor& color, qreal pixelRatio);

} // namespace vorla

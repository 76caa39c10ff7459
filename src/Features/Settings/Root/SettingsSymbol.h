#pragma once

#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;
class QPalette;

namespace vorla {

// The few line symbols the Settings window shows ("gearshape", "clock", "bell", "speaker.wave.2",
// "keyboard", "tag", "exclamationmark.triangle"), drawn as vectors so they take any tint and size
// without an icon theme. An unknown name draws nothing.
void paintSettingsSymbol(QPainter& painter, const QString& name, const QRectF& box, const QColor& color);

// Whether the palette is a dark appearance: the window's background is darker than mid grey.
bool isDarkAppearance(const QPalette& palette);

} // namespace vorla

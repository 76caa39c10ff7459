/*
 * Takes the desktop's general or fixed-width font and sets its size in pixels, which overrides the
 * point size it came with.
 */
#include "DesignSystem/VorlaFont.h"

#include <QFontDatabase>
#include <QGuiApplication>

namespace vorla {

QFont VorlaFont::system(int points, QFont::Weight weight) {
    QFont font = QGuiApplication::font();
    font.setPixelSize(points);
    font.setWeight(weight);
    return font;
}

QFont VorlaFont::monospaced(int points) {
    QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    font.setPixelSize(points);
    return font;
}

} // namespace vorla

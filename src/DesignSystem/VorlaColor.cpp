#include "DesignSystem/VorlaColor.h"

namespace vorla {

namespace {

QColor withAlpha(QColor color, qreal opacity) {
    color.setAlphaF(static_cast<float>(opacity));
    return color;
}

} // namespace

bool VorlaColor::isDark(const QPalette& palette) {
    return palette.color(QPalette::Active, QPalette::Window).lightnessF() < 0.5;
}

QColor VorlaColor::primary(const QPalette& palette) {
    return isDark(palette) ? QColor(Qt::white) : QColor(Qt::black);
}

QColor VorlaColor::secondaryLabel(const QPalette& palette) {
    // Light text on a dark ground needs a little more opacity to read as the same weight.
    return primaryAt(palette, isDark(palette) ? 0.55 : 0.5);
}

QColor VorlaColor::material(const QPalette& palette) {
    return isDark(palette) ? QColor(38, 38, 40, 235) : QColor(246, 246, 247, 235);
}

QColor VorlaColor::orange(const QPalette& palette) {
    return isDark(palette) ? QColor(255, 159, 10) : QColor(240, 134, 0);
}

QColor VorlaColor::red(const QPalette& palette) {
    return isDark(palette) ? QColor(255, 69, 58) : QColor(224, 42, 34);
}

QColor VorlaColor::yellow(const QPalette& palette) {
    return isDark(palette) ? QColor(255, 214, 10) : QColor(240, 186, 0);
}

QColor VorlaColor::blue(const QPalette& palette) {
    return isDark(palette) ? QColor(10, 132, 255) : QColor(0, 122, 255);
}

QColor VorlaColor::primaryAt(const QPalette& palette, qreal opacity) {
    return withAlpha(primary(palette), opacity);
}

QColor VorlaColor::accentAt(const QPalette& palette, qreal opacity) {
    return withAlpha(accent(palette), opacity);
}

} // namespace vorla

/*
 * Derives the colours from a palette. The lightness of its window colour decides between the dark
 * and the light value, and the highlight supplies the accent. The shared fills and labels take
 * black, white or the accent and set an opacity on it, while the named colours are fixed pairs.
 * Two helpers blend colours channel by channel. Nothing is cached, so a changed palette shows at
 * the next call.
 */
#include "DesignSystem/VorlaColor.h"

namespace vorla {

namespace {

// The opacity replaces the alpha the colour had instead of scaling it: a half-transparent
// highlight at 0.12 ends at 0.12, not 0.06.
QColor withAlpha(QColor color, qreal opacity) {
    color.setAlphaF(static_cast<float>(opacity));
    return color;
}

} // namespace

bool VorlaColor::isDark(const QPalette& palette) {
    // Lightness runs from 0 for black to 1 for white, and exactly 0.5 counts as light. The active
    // group is named so that a window losing focus does not change the answer.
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
    // An alpha of 235 out of 255 is about 92 percent, so a little of what lies behind still shows.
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

QColor VorlaColor::gray(const QPalette& palette) {
    return isDark(palette) ? QColor(152, 152, 157) : QColor(128, 128, 133);
}

QColor VorlaColor::purple(const QPalette& palette) {
    return isDark(palette) ? QColor(191, 90, 242) : QColor(168, 76, 214);
}

QColor VorlaColor::green(const QPalette& palette) {
    return isDark(palette) ? QColor(48, 209, 88) : QColor(40, 174, 76);
}

QColor VorlaColor::shadow(qreal opacity) {
    return withAlpha(Qt::black, opacity);
}

QColor VorlaColor::overlayWash(const QPalette& palette) {
    return withAlpha(isDark(palette) ? Qt::black : Qt::white, 0.6);
}

QColor VorlaColor::scrollThumb() {
    return QColor(128, 128, 128, 110);
}

QColor VorlaColor::tileFill(const QPalette& palette) {
    const float level = isDark(palette) ? 0.07F : 0.9F;
    // The levels come to about 18 of 255 on a dark palette and 230 on a light one.
    return QColor::fromRgbF(level, level, level);
}

QGradientStops VorlaColor::tileSheen(const QPalette& palette) {
    if (!isDark(palette)) {
        // Still two stops, so a caller can paint the gradient in either appearance without a
        // special case.
        return {{0, Qt::transparent}, {1, Qt::transparent}};
    }
    return {
        {0, withAlpha(Qt::white, 0.1)}, {0.5, withAlpha(Qt::white, 0.04)}, {1, withAlpha(Qt::black, 0.28)}};
}

QColor VorlaColor::tileBorder(const QPalette& palette) {
    return isDark(palette) ? withAlpha(Qt::white, 0.22) : withAlpha(Qt::black, 0.18);
}

QColor VorlaColor::over(const QColor& fill, const QColor& ground) {
    const float alpha = fill.alphaF();
    // Black at alpha 0.25 over white gives 0 * 0.25 + 1 * 0.75 = 0.75 in each channel. The
    // ground's own alpha is not read, and the result is opaque.
    const auto mix = [alpha](float top, float bottom) { return top * alpha + bottom * (1 - alpha); };
    return QColor::fromRgbF(mix(fill.redF(), ground.redF()), mix(fill.greenF(), ground.greenF()),
                            mix(fill.blueF(), ground.blueF()));
}

QColor VorlaColor::between(const QColor& from, const QColor& to, qreal progress) {
    // Going from 0.2 to 0.6, a progress of 0.5 gives 0.4. Progress is not clamped here, so it has
    // to arrive between 0 and 1.
    const auto mix = [progress](float first, float second) {
        return first + (second - first) * float(progress);
    };
    return QColor::fromRgbF(mix(from.redF(), to.redF()), mix(from.greenF(), to.greenF()),
                            mix(from.blueF(), to.blueF()), mix(from.alphaF(), to.alphaF()));
}

QColor VorlaColor::primaryAt(const QPalette& palette, qreal opacity) {
    return withAlpha(primary(palette), opacity);
}

QColor VorlaColor::accentAt(const QPalette& palette, qreal opacity) {
    return withAlpha(accent(palette), opacity);
}

} // namespace vorla

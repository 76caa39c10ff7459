#pragma once

#include <QMargins>
#include <QtGlobal>

namespace vorla {

// The steps of every padding and margin, in points.
enum class Spacing {
    none = 0,
    xxxSmall = 2,
    xxSmall = 4,
    xSmall = 6,
    small = 8,
    medium = 12,
    large = 16,
    xLarge = 24,
    xxLarge = 32,
    xxxLarge = 40,
};

namespace spacing {

constexpr int points(Spacing step) {
    return static_cast<int>(step);
}

// Margins of the step on the given edges and none on the others: a layout's contents margins or a scroll
// area's viewport margins take them as padding.
constexpr QMargins margins(Qt::Edges edges, Spacing step) {
    const int value = points(step);
    return {edges.testFlag(Qt::LeftEdge) ? value : 0, edges.testFlag(Qt::TopEdge) ? value : 0,
            edges.testFlag(Qt::RightEdge) ? value : 0, edges.testFlag(Qt::BottomEdge) ? value : 0};
}

constexpr QMargins margins(Spacing step) {
    return margins(Qt::LeftEdge | Qt::TopEdge | Qt::RightEdge | Qt::BottomEdge, step);
}

inline constexpr Qt::Edges horizontal = Qt::LeftEdge | Qt::RightEdge;
inline constexpr Qt::Edges vertical = Qt::TopEdge | Qt::BottomEdge;

} // namespace spacing

} // namespace vorla

#pragma once

#include <QtGlobal>
#include <array>
#include <optional>

namespace vorla {

// The corner radii of every rounded shape, in points; shapes draw them with continuous corners.
enum class CornerRadius {
    keycap = 4,
    control = 6,
    row = 8,
    panel = 12,
    window = 16,
    hero = 20,
};

namespace cornerRadius {

inline constexpr std::array allCases{CornerRadius::keycap, CornerRadius::control, CornerRadius::row,
                                     CornerRadius::panel,  CornerRadius::window,  CornerRadius::hero};

constexpr qreal rawValue(CornerRadius radius) {
    return static_cast<qreal>(static_cast<int>(radius));
}

// The radius of exactly these points, or none.
constexpr std::optional<CornerRadius> fromRawValue(qreal points) {
    for (const CornerRadius radius : allCases) {
        if (rawValue(radius) == points) {
            return radius;
        }
    }
    return std::nullopt;
}

} // namespace cornerRadius

} // namespace vorla

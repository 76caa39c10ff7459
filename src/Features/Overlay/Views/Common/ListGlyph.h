#pragma once

#include "DesignSystem/ImageResource.h"

#include <QColor>
#include <QRectF>
#include <QString>
#include <optional>
#include <variant>

class QPainter;

namespace vorla {

// The small monochrome icons of the overlay's screens (section headers, row status, empty states, filter
// pills, the thread header's chips): one of the app's images, or one of the two system symbols the
// overlay shows besides them (and the tag lists' number, plus and check mark), drawn as vectors so they need
// no icon theme or font that holds a pictograph.
class ListGlyph {
public:
    enum class Symbol { snoozed, calendar, number, plus, checkmark };
    using Icon = std::variant<ImageResource, Symbol>;

    // The icon for an image name the list uses ("vorla.resolved", "moon.zzz", ...); none for others.
    static std::optional<Icon> named(const QString& name);
    static void paint(QPainter& painter, const QRectF& rect, const Icon& icon, const QColor& color);
};

} // namespace vorla

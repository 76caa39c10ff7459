#pragma once

#include <QColor>
#include <QRectF>
#include <QString>
#include <optional>

class QPainter;

namespace vorla {

// The small monochrome images of the overlay's screens (section headers, row status, empty states, the
// thread header's chips) and the application's mark, drawn as vectors so they stay sharp at any scale and
// need no font that happens to hold a pictograph.
class ListGlyph {
public:
    enum class Kind { yourTurn, waiting, resolved, thread, snoozed, calendar, reference };

    // The glyph for an image name the list uses ("vorla.resolved", "moon.zzz", ...); none for others.
    static std::optional<Kind> named(const QString& name);
    static void paint(QPainter& painter, const QRectF& rect, Kind kind, const QColor& color);
    // The application's mark in its own colours.
    static void paintMark(QPainter& painter, const QRectF& rect);
};

} // namespace vorla

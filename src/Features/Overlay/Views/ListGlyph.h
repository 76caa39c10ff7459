#pragma once

#include <QColor>
#include <QRectF>
#include <QString>
#include <optional>

class QPainter;

namespace vorla {

// The small monochrome images of the list screen (section headers, row status, empty states) and the
// application's mark, drawn as vectors so they stay sharp at any scale.
class ListGlyph {
public:
    enum class Kind { yourTurn, waiting, resolved, thread, snoozed };

    // The glyph for an image name the list uses ("vorla.resolved", "moon.zzz", ...); none for others.
    static std::optional<Kind> named(const QString& name);
    static void paint(QPainter& painter, const QRectF& rect, Kind kind, const QColor& color);
    // The application's mark in its own colours.
    static void paintMark(QPainter& painter, const QRectF& rect);
};

} // namespace vorla

#pragma once

#include "Features/Overlay/Views/List/ThreadRowText.h"

#include <QPalette>
#include <QRectF>

class QPainter;

namespace vorla {

// Lays out and paints one thread row inside its rect: status icon, title with highlights, tag summary,
// subtitle or excerpt, and the trailing reminder and age column. The two columns stand centred on each
// other, and a row is measured by the same layout it is painted with.
class ThreadRowPainter {
public:
    struct Row {
        const ThreadMatch& match;
        const ThreadRowText& text;
        bool selected = false;
        Date now;
    };

    static void paint(QPainter& painter, const QRectF& rect, const Row& row, const QPalette& palette);
    // The height the row takes at the width: the padding around the taller of its two columns. A search hit
    // keeps room for two lines under its title whatever its excerpt, so that results stand evenly.
    static int height(const Row& row, qreal width, const QPalette& palette);
    // The height every titled row shares: one title line over one subtitle line.
    static int plainHeight();
    // The height every titled search hit shares: one title line over two lines of excerpt.
    static int searchHitHeight();

private:
    class Layout;
};

} // namespace vorla

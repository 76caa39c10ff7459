#pragma once

#include "DesignSystem/StyledText.h"
#include "Features/Overlay/Views/List/ThreadRowText.h"

#include <QPalette>
#include <QRectF>

class QPainter;

namespace vorla {

// Lays out and paints one thread row inside its rect: status icon, title with highlights, tag summary,
// subtitle or excerpt, and the trailing reminder and age column.
class ThreadRowPainter {
public:
    struct Row {
        const ThreadMatch& match;
        const ThreadRowText& text;
        bool selected = false;
        Date now;
    };

    // Draws the text in the font and colour, wrapped to at most maxLines, the last line ending in "…"
    // when the text is longer; returns the height used.
    static qreal drawStyled(QPainter& painter, const StyledText& text, const QFont& font, const QColor& color,
                            const QRectF& rect, int maxLines, const QPalette& palette);
    static QColor toneColor(ThreadRowText::Tone tone, const QPalette& palette);
    static void paint(QPainter& painter, const QRectF& rect, const Row& row, const QPalette& palette);
    static int plainHeight(bool untitled);
    static int searchHitHeight();

private:
    static qreal paintTrailing(QPainter& painter, const QRectF& rect, const Row& row,
                               const QPalette& palette);
    static void paintMain(QPainter& painter, const QRectF& rect, const Row& row, const QPalette& palette);
    static qreal paintTitleLine(QPainter& painter, const QRectF& rect, const Row& row,
                                const QPalette& palette);
};

} // namespace vorla

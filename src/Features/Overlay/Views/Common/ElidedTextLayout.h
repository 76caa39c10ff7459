#pragma once

#include "DesignSystem/StyledText.h"

#include <QStringList>
#include <QTextLayout>
#include <memory>

class QFont;
class QPainter;
class QPalette;
class QPointF;

namespace vorla {

// A styled text in at most a number of lines of one width: every line but the last wraps at a word
// boundary, and a text that goes on past the last line, or breaks within it, ends there in "…" after the
// last whole character that leaves room for it.
class ElidedTextLayout {
public:
    ElidedTextLayout(const StyledText& text, const QFont& font, const QPalette& palette, qreal width,
                     int maxLines);
    ~ElidedTextLayout();
    ElidedTextLayout(const ElidedTextLayout&) = delete;
    ElidedTextLayout& operator=(const ElidedTextLayout&) = delete;

    // What each line reads, "…" included.
    QStringList lineTexts() const;
    qreal height() const { return m_height; }

    // In the painter's pen, with the text's own styles.
    void draw(QPainter& painter, const QPointF& origin) const;

private:
    QTextLayout m_wrapped;
    std::unique_ptr<QTextLayout> m_last;
    qreal m_lastTop = 0;
    qreal m_height = 0;
};

} // namespace vorla

/*
 * Lays out styled text in a limited number of lines and ends it with "…" when it doesn't fit. All
 * lines but the last permitted one are wrapped by one layout; what remains of the text goes to a
 * second, single-line layout that is cut to the width. Formats are positioned by character, so
 * they are shifted or clipped along with the text they belong to. The work is done at
 * construction, and drawing places the second layout right below the first.
 */
#include "Features/Overlay/Views/Common/ElidedTextLayout.h"

#include "DesignSystem/TextWrapping.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>

namespace vorla {
namespace {

constexpr QChar ellipsis(0x2026);

using Formats = QList<QTextLayout::FormatRange>;

// The formats of the text from `start` on, as formats of that tail.
Formats formatsFrom(const Formats& formats, qsizetype start) {
    Formats tail;
    for (QTextLayout::FormatRange range : formats) {
        const qsizetype end = range.start + range.length;
        if (end <= start) {
            continue;
        }
        // With a start of 10, a range at 5 of length 10 ends at 15 and becomes 0 with length 5,
        // while one at 12 of length 3 becomes 2 and keeps its length. The new start must be set
        // first, as the length is worked out from it.
        range.start = static_cast<int>(std::max<qsizetype>(range.start - start, 0));
        range.length = static_cast<int>(end - start - range.start);
        tail.append(range);
    }
    return tail;
}

// The formats of the first `length` characters.
Formats formatsUpTo(const Formats& formats, qsizetype length) {
    Formats head;
    for (QTextLayout::FormatRange range : formats) {
        if (range.start < length) {
            // For a length of 8, a range at 5 of length 10 is clipped to 3 characters.
            range.length = static_cast<int>(std::min<qsizetype>(range.length, length - range.start));
            head.append(range);
        }
    }
    return head;
}

QTextOption wrapping(QTextOption::WrapMode mode) {
    QTextOption option;
    option.setWrapMode(mode);
    return option;
}

// One unwrapped line of the text.
std::unique_ptr<QTextLayout> singleLine(const QString& text, const Formats& formats, const QFont& font,
                                        qreal width) {
    auto layout = std::make_unique<QTextLayout>(text, font);
    layout->setFormats(formats);
    layout->setTextOption(wrapping(QTextOption::NoWrap));
    layout->beginLayout();
    layout->createLine().setLineWidth(width);
    layout->endLayout();
    return layout;
}

// The last line: the rest of the text, or as much of it as leaves room for "…" after it.
std::unique_ptr<QTextLayout> lastLine(const QString& text, const Formats& formats, const QFont& font,
                                      qreal width) {
    std::unique_ptr<QTextLayout> whole = singleLine(text, formats, font, width);
    const QTextLine line = whole->lineAt(0);
    // Both tests are needed: a line separator ends the line before the text does, even where there
    // is width to spare, and an unwrapped line can hold the whole text yet be too wide.
    if (line.textStart() + line.textLength() >= text.size() && line.naturalTextWidth() <= width) {
        return whole;
    }
    // A width narrower than the ellipsis would give negative room, so it stops at zero and "…"
    // stands alone.
    const qreal room = std::max(0.0, width - QFontMetricsF(font).horizontalAdvance(ellipsis));
    int kept = line.xToCursor(room, QTextLine::CursorBetweenCharacters);
    // The nearest cursor position may lie past the room: with 50 available and edges at 44 and 52,
    // 52 is found and the loop steps back to 44. Moving by cursor positions keeps characters made
    // of several code units whole.
    while (kept > 0 && line.cursorToX(kept) > room) {
        kept = whole->previousCursorPosition(kept);
    }
    // A separator left before the "…" would push it to a second line, which the single-line layout
    // never creates.
    while (kept > 0 && text.at(kept - 1) == QChar::LineSeparator) {
        --kept;
    }
    return singleLine(text.left(kept) + ellipsis, formatsUpTo(formats, kept), font, width);
}

} // namespace

ElidedTextLayout::ElidedTextLayout(const StyledText& text, const QFont& font, const QPalette& palette,
                                   qreal width, int maxLines)
    : m_wrapped(QString(text.text).replace(QLatin1Char('\n'), QChar::LineSeparator), font) {
    const QString& shown = m_wrapped.text();
    const Formats formats = text.formats(font, palette);
    m_wrapped.setFormats(formats);
    m_wrapped.setTextOption(wrapping(textWrapping::modeFor(shown)));
    qsizetype start = 0;
    m_wrapped.beginLayout();
    // One line is held back for the ending. With three lines allowed and the first two ending at
    // character 40 of 60, the tail from 40 becomes the third; with one allowed, the loop is
    // skipped and the whole text goes to the last line.
    for (int count = 0; count < maxLines - 1; ++count) {
        QTextLine line = m_wrapped.createLine();
        if (!line.isValid()) {
            break;
        }
        line.setLineWidth(width);
        line.setPosition(QPointF(0, m_lastTop));
        m_lastTop += line.height();
        // The next line starts where this one ended, so after the loop this marks the first
        // character not yet laid out.
        start = line.textStart() + line.textLength();
    }
    m_wrapped.endLayout();
    m_height = m_lastTop;
    // An empty text still takes its one line.
    if (start < shown.size() || m_wrapped.lineCount() == 0) {
        m_last = lastLine(shown.mid(start), formatsFrom(formats, start), font, width);
        m_height += m_last->lineAt(0).height();
    }
}

ElidedTextLayout::~ElidedTextLayout() = default;

QStringList ElidedTextLayout::lineTexts() const {
    QStringList lines;
    for (int index = 0; index < m_wrapped.lineCount(); ++index) {
        const QTextLine line = m_wrapped.lineAt(index);
        lines.append(m_wrapped.text().mid(line.textStart(), line.textLength()));
    }
    if (m_last) {
        // The last line is given as drawn, with its "…" if it was cut.
        lines.append(m_last->text());
    }
    return lines;
}

void ElidedTextLayout::draw(QPainter& painter, const QPointF& origin) const {
    m_wrapped.draw(&painter, origin);
    if (m_last) {
        // The last line's layout starts at its own zero, so it is moved down by the height of the
        // wrapped lines.
        m_last->draw(&painter, origin + QPointF(0, m_lastTop));
    }
}

} // namespace vorla

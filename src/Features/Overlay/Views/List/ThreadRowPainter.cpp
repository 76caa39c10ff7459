/*
 * Lays out one row as a main column (status icon, title, tag summary, subtitle or excerpt) beside
 * a right-aligned trailing column, then either reports its height or draws it. Both height() and
 * paint() build a temporary Layout, which sizes the trailing column first because the main column
 * gets the width that is left. A measuring Layout stops once the height is known; a painting one
 * also places the texts and can then be drawn. plainHeight() and searchHitHeight() skip Layout and
 * add up the same fonts and gaps, so a change to either must be made in both places.
 */
#include "Features/Overlay/Views/List/ThreadRowPainter.h"

#include "DesignSystem/CornerRadius.h"
#include "DesignSystem/InlineMarkdown.h"
#include "DesignSystem/SearchHighlight.h"
#include "DesignSystem/SelectionBackground.h"
#include "DesignSystem/Spacing.h"
#include "DesignSystem/VorlaColor.h"
#include "DesignSystem/VorlaFont.h"
#include "Features/Overlay/Views/Common/ElidedTextLayout.h"
#include "Features/Overlay/Views/Common/ListGlyph.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>
#include <memory>
#include <vector>

namespace vorla {
namespace {

constexpr qreal padding = spacing::points(Spacing::small);
constexpr qreal lineGap = spacing::points(Spacing::xxSmall);
// The column gap on each side and the least room between the main and the trailing column.
constexpr qreal columnGap = spacing::points(Spacing::medium) * 2 + spacing::points(Spacing::large);
constexpr qreal tagSummaryWidth = 140;
constexpr qreal iconSide = 15;
// A search hit keeps room for this many lines of excerpt.
constexpr int excerptLines = 2;

QFont titleFont() {
    return VorlaFont::system(15, QFont::Medium);
}

QFont subtitleFont() {
    return VorlaFont::system(13);
}

QFont captionFont() {
    return VorlaFont::system(11);
}

// Rounds up to a whole unit, so a font 17.2 high takes 18. The fixed row heights and the placed
// texts both count lines with this, which keeps them in step.
qreal lineHeight(const QFont& font) {
    return std::ceil(QFontMetricsF(font).height());
}

// A row shows two lines at most, so it renders no more of a text than two lines could ever hold: a title
// or status of a hundred thousand characters costs a row what a short one does. What is cut ends in "…".
QString rowText(const QString& text) {
    constexpr qsizetype shownAtMost = 1000;
    if (text.size() <= shownAtMost) {
        return text;
    }
    // A text of 1500 units keeps its first 1000. If unit 1000 is the second half of a surrogate
    // pair, the cut moves back to 999 so that no lone first half is left before the "…".
    const qsizetype cut = text[shownAtMost].isLowSurrogate() ? shownAtMost - 1 : shownAtMost;
    return text.left(cut) + QChar(0x2026);
}

StyledText titleText(const ThreadMatch& match, bool searchHit) {
    const QString title = rowText(match.thread.displayTitle());
    if (searchHit) {
        return SearchHighlight::text(title, match.titleHighlights, match.thread.title.isEmpty());
    }
    return match.thread.title.isEmpty() ? InlineMarkdown::render(title) : StyledText::plain(title);
}

// The width of the text on one line with its styles (bold and code runs are wider than plain text).
qreal naturalWidth(const StyledText& text, const QFont& font, const QPalette& palette) {
    QTextLayout layout(text.text, font);
    layout.setFormats(text.formats(font, palette));
    QTextOption option;
    option.setWrapMode(QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    qreal width = 0;
    if (line.isValid()) {
        // The line is given far more width than a row has, so the natural width comes from the
        // text and not from the limit.
        line.setLineWidth(1e6);
        width = line.naturalTextWidth();
    }
    layout.endLayout();
    return width;
}

QColor toneColor(ThreadRowText::Tone tone, const QPalette& palette) {
    switch (tone) {
    case ThreadRowText::Tone::secondary:
        return VorlaColor::secondaryLabel(palette);
    case ThreadRowText::Tone::orange:
        return VorlaColor::orange(palette);
    case ThreadRowText::Tone::red:
        return VorlaColor::red(palette);
    }
    return VorlaColor::secondaryLabel(palette);
}

} // namespace

// Every part of one row at one width, worked out once for both measuring and painting, so that a row is
// exactly as tall as what it draws.
class ThreadRowPainter::Layout {
public:
    // Measuring needs only what decides the height: the trailing column and the title's lines.
    enum class Use { measuring, painting };

    Layout(const Row& row, qreal width, const QPalette& palette, Use use);

    // The height the main column keeps: for a search hit, with room for a whole excerpt.
    qreal keptMainHeight() const { return m_keptMainHeight; }
    qreal trailingHeight() const { return m_trailingHeight; }
    void paint(QPainter& painter, const QRectF& inner, const QPalette& palette) const;

private:
    // A styled text placed in a column: at most some lines of one width, the last ending in "…" when the text
    // goes on, in the whole lines it takes.
    struct PlacedText {
        std::unique_ptr<ElidedTextLayout> layout;
        QFont font;
        QColor color;
        // From the column's top left corner.
        QRectF area;

        // The area is computed from the finished layout's line count, so the layout member must
        // stay declared before it: a text that fills one of two allowed lines takes the height of
        // one.
        PlacedText(const StyledText& text, const QFont& textFont, const QColor& textColor, QPointF origin,
                   qreal width, int maxLines, const QPalette& palette)
            : layout(std::make_unique<ElidedTextLayout>(text, textFont, palette, width, maxLines))
            , font(textFont)
            , color(textColor)
            , area(origin,
                   QSizeF(width, static_cast<qreal>(layout->lineTexts().size()) * lineHeight(textFont))) {}

        void draw(QPainter& painter, const QPointF& column) const {
            painter.save();
            painter.setPen(color);
            const QRectF placed = area.translated(column);
            // Intersecting keeps whatever clip the painter already has, and one extra unit is left
            // open below the last line. The save and restore around it stop the clip from reaching
            // the next text.
            painter.setClipRect(placed.adjusted(0, 0, 0, 1), Qt::IntersectClip);
            layout->draw(painter, placed.topLeft());
            painter.restore();
        }
    };

    void layOutTrailing(const Row& row, const QPalette& palette, Use use);
    qreal layOutTitleLine(const Row& row, qreal width, const QPalette& palette, Use use);
    void layOutSubtitle(const Row& row, qreal top, qreal width, const QPalette& palette);

    std::optional<QString> m_first;
    QFont m_firstFont;
    QColor m_firstColor;
    QString m_age;
    QColor m_ageColor;
    qreal m_trailingWidth = 0;
    qreal m_trailingHeight = 0;

    std::optional<ListGlyph::Icon> m_icon;
    // Stays null when only measuring, so paint() may be called only on a layout made for painting.
    std::unique_ptr<PlacedText> m_title;
    QString m_summary;
    QRectF m_summaryArea;
    std::vector<PlacedText> m_subtitles;
    // What is really drawn, used for centring, as opposed to the room kept for the row's height. A
    // search hit with a single line of excerpt draws less than it keeps.
    qreal m_drawnMainHeight = 0;
    qreal m_keptMainHeight = 0;
};

ThreadRowPainter::Layout::Layout(const Row& row, qreal width, const QPalette& palette, Use use) {
    // Has to come first: the main column's width depends on the trailing width found here.
    layOutTrailing(row, palette, use);
    // In a very narrow row the trailing column and the gap can exceed the width; the main column
    // then gets zero, not a negative width.
    const qreal mainWidth = std::max(0.0, width - (m_trailingWidth + columnGap));
    const qreal titleHeight = layOutTitleLine(row, mainWidth, palette, use);
    m_drawnMainHeight = titleHeight;
    if (row.text.isSearchHit()) {
        // Two excerpt lines are counted whether or not the match has them, so the height needs no
        // look at the excerpt or its source.
        m_keptMainHeight = titleHeight + lineGap + excerptLines * lineHeight(subtitleFont());
    } else {
        // A plain match's subtitle is one line.
        m_keptMainHeight =
            titleHeight + (row.match.showsSubtitle() ? lineGap + lineHeight(subtitleFont()) : 0);
    }
    // The subtitle never changes the kept height, so measuring skips its costly text layout.
    if (use == Use::painting && row.match.showsSubtitle()) {
        layOutSubtitle(row, titleHeight + lineGap, mainWidth, palette);
    }
}

// Works out the texts and the column's size in both uses, but the colours only for painting.
void ThreadRowPainter::Layout::layOutTrailing(const Row& row, const QPalette& palette, Use use) {
    m_first = row.text.trailingTitle();
    const ThreadRowText::Emphasis emphasis = row.text.trailingTitleEmphasis();
    m_firstFont = row.text.isSearchHit() ? captionFont() : VorlaFont::system(12, emphasis.weight);
    m_age = row.text.ageText();
    if (use == Use::painting) {
        m_firstColor = toneColor(emphasis.tone, palette);
        m_ageColor = toneColor(row.text.ageTone(), palette);
    }
    const qreal firstWidth = m_first ? QFontMetricsF(m_firstFont).horizontalAdvance(*m_first) : 0;
    const qreal ageWidth = QFontMetricsF(captionFont()).horizontalAdvance(m_age);
    // The wider of the two lines sets the column: 41.3 and 28 give 42.
    m_trailingWidth = std::ceil(std::max(firstWidth, ageWidth));
    // The age line is counted even when there is no first line, so the column is at least one
    // caption line high.
    m_trailingHeight = (m_first ? lineHeight(m_firstFont) + lineGap : 0) + lineHeight(captionFont());
}

// Returns the height of the title's lines. The icon and the tag summary are worked out even when
// measuring, because both narrow the title and so can decide whether an untitled thread's status
// wraps.
qreal ThreadRowPainter::Layout::layOutTitleLine(const Row& row, qreal width, const QPalette& palette,
                                                Use use) {
    const WorkThread& thread = row.match.thread;
    qreal left = 0;
    // Resolution wins over a snooze, and a snooze whose end has passed shows no icon.
    if (thread.isResolved()) {
        m_icon = ImageResource::vorlaResolved();
    } else if (thread.snoozedUntil && *thread.snoozedUntil > row.now) {
        m_icon = ListGlyph::Symbol::snoozed;
    }
    if (m_icon) {
        left += iconSide + spacing::points(Spacing::xSmall);
    }
    m_summary = row.text.tagSummary();
    const QFontMetricsF summaryMetrics(captionFont());
    // The summary takes its own width up to the cap, so many or long tags cannot squeeze out the
    // title.
    const qreal summaryWidth =
        m_summary.isEmpty()
            ? 0
            : std::min(tagSummaryWidth, std::ceil(summaryMetrics.horizontalAdvance(m_summary)));
    const StyledText title = titleText(row.match, row.text.isSearchHit());
    const qreal room = std::max(
        0.0, width - left - (m_summary.isEmpty() ? 0 : summaryWidth + spacing::points(Spacing::xSmall)));
    // The extra unit is slack, so that a title given exactly its natural width is not elided
    // through rounding.
    const qreal natural = std::ceil(naturalWidth(title, titleFont(), palette)) + 1;
    // A titled thread's title takes one line, as wide as it is; an untitled one's stand-in status wraps onto
    // a second when it is wider than the room.
    const int maxLines = thread.title.isEmpty() ? 2 : 1;
    // Comparing widths is enough to count the lines: a natural width of 301 in a room of 300 gives
    // two lines for an untitled thread and still one for a titled one.
    if (use == Use::measuring) {
        return (maxLines > 1 && natural > room ? 2 : 1) * lineHeight(titleFont());
    }
    // A titled thread's summary follows right after its title, while a status that may wrap takes
    // the whole room and leaves its summary at the column's right edge.
    const qreal titleWidth = maxLines > 1 ? room : std::min(room, natural);
    m_title = std::make_unique<PlacedText>(title, titleFont(), VorlaColor::label(palette), QPointF(left, 0),
                                           titleWidth, maxLines, palette);
    if (!m_summary.isEmpty()) {
        // Lowers the smaller caption text so that it shares the baseline of the title's first
        // line: ascents of 14 and 10 put its top at 4.
        const qreal baseline = QFontMetricsF(titleFont()).ascent();
        m_summaryArea = QRectF(left + titleWidth + spacing::points(Spacing::xSmall),
                               baseline - summaryMetrics.ascent(), summaryWidth, summaryMetrics.height());
        m_summary = summaryMetrics.elidedText(m_summary, Qt::ElideRight, summaryWidth);
    }
    return std::max(m_title->area.height(), lineHeight(titleFont()));
}

// Places the lines below the title and sets the drawn height to the bottom of the last one. A
// plain match gets one line; a search hit gets up to two lines of excerpt, or one of excerpt and
// one of source.
void ThreadRowPainter::Layout::layOutSubtitle(const Row& row, qreal top, qreal width,
                                              const QPalette& palette) {
    const QColor secondary = VorlaColor::secondaryLabel(palette);
    m_subtitles.reserve(2);
    if (!row.text.isSearchHit()) {
        m_subtitles.emplace_back(InlineMarkdown::render(rowText(row.text.subtitle())), subtitleFont(),
                                 secondary, QPointF(0, top), width, 1, palette);
        m_drawnMainHeight = m_subtitles.back().area.bottom();
        return;
    }
    const std::optional<QString> source = row.text.sourceLine();
    // The highlights belong to the bare subtitle, so it is used without the date that subtitle()
    // puts in front. The date goes to the source line instead.
    m_subtitles.emplace_back(
        SearchHighlight::text(rowText(row.match.subtitle), row.match.subtitleHighlights, true),
        subtitleFont(), secondary, QPointF(0, top), width, source ? 1 : excerptLines, palette);
    if (source) {
        // Starts where the excerpt really ends, so the source follows it without a further gap.
        const QPointF below = m_subtitles.back().area.bottomLeft();
        m_subtitles.emplace_back(StyledText::plain(rowText(*source)), captionFont(), secondary, below, width,
                                 1, palette);
    }
    m_drawnMainHeight = m_subtitles.back().area.bottom();
}

// Centres each column on the row's middle by its own height. With the middle at 40, a trailing
// column 30 high starts at 25 and a main column 36 high at 22.
void ThreadRowPainter::Layout::paint(QPainter& painter, const QRectF& inner, const QPalette& palette) const {
    const qreal middle = inner.center().y();
    painter.save();
    // Rounded so that text starts on a whole unit even when the height is odd.
    qreal y = std::round(middle - m_trailingHeight / 2);
    const QRectF trailing(inner.right() - m_trailingWidth, y, m_trailingWidth, m_trailingHeight);
    if (m_first) {
        painter.setFont(m_firstFont);
        painter.setPen(m_firstColor);
        painter.drawText(QRectF(trailing.left(), y, trailing.width(), lineHeight(m_firstFont)),
                         Qt::AlignRight | Qt::AlignVCenter, *m_first);
        y += lineHeight(m_firstFont) + lineGap;
    }
    painter.setFont(captionFont());
    painter.setPen(m_ageColor);
    painter.drawText(QRectF(trailing.left(), y, trailing.width(), lineHeight(captionFont())),
                     Qt::AlignRight | Qt::AlignVCenter, m_age);

    // Uses the drawn height, so a search hit with a short excerpt sits centred in its taller row
    // and not at the top.
    const QPointF column(inner.left(), std::round(middle - m_drawnMainHeight / 2));
    if (m_icon) {
        const qreal titleLine = lineHeight(titleFont());
        ListGlyph::paint(painter,
                         QRectF(column + QPointF(0, (titleLine - iconSide) / 2), QSizeF(iconSide, iconSide)),
                         *m_icon, VorlaColor::secondaryLabel(palette));
    }
    m_title->draw(painter, column);
    if (!m_summary.isEmpty()) {
        painter.setFont(captionFont());
        painter.setPen(VorlaColor::secondaryLabel(palette));
        painter.drawText(m_summaryArea.translated(column), Qt::AlignLeft | Qt::AlignTop, m_summary);
    }
    for (const PlacedText& subtitle : m_subtitles) {
        subtitle.draw(painter, column);
    }
    painter.restore();
}

// Leaves out the trailing column, whose font sizes, 12 and 11, are smaller than the 15 and 13
// counted here.
int ThreadRowPainter::plainHeight() {
    return static_cast<int>(padding * 2 + lineHeight(titleFont()) + lineGap + lineHeight(subtitleFont()));
}

int ThreadRowPainter::searchHitHeight() {
    return static_cast<int>(padding * 2 + lineHeight(titleFont()) + lineGap +
                            excerptLines * lineHeight(subtitleFont()));
}

// Takes the full row width and removes the padding on both sides, as paint() does; measuring at
// another width could wrap an untitled status differently from how it is drawn.
int ThreadRowPainter::height(const Row& row, qreal width, const QPalette& palette) {
    const Layout layout(row, width - padding * 2, palette, Layout::Use::measuring);
    return static_cast<int>(
        std::ceil(padding * 2 + std::max(layout.keptMainHeight(), layout.trailingHeight())));
}

// The selection background fills the whole rect and goes first, so that the texts lie on top of
// it.
void ThreadRowPainter::paint(QPainter& painter, const QRectF& rect, const Row& row, const QPalette& palette) {
    SelectionBackground::paint(
        painter, rect, {.selected = row.selected, .prominent = false, .cornerRadius = CornerRadius::row},
        palette);
    const QRectF inner = rect.adjusted(padding, padding, -padding, -padding);
    Layout(row, inner.width(), palette, Layout::Use::painting).paint(painter, inner, palette);
}

} // namespace vorla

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

namespace vorla {
namespace {

constexpr qreal padding = spacing::points(Spacing::small);
constexpr qreal lineGap = spacing::points(Spacing::xxSmall);
// The column gap on each side and the least room between the main and the trailing column.
constexpr qreal columnGap = spacing::points(Spacing::medium) * 2 + spacing::points(Spacing::large);
constexpr qreal tagSummaryWidth = 140;

QFont titleFont() {
    return VorlaFont::system(15, QFont::Medium);
}

QFont subtitleFont() {
    return VorlaFont::system(13);
}

QFont captionFont() {
    return VorlaFont::system(11);
}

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
        line.setLineWidth(1e6);
        width = line.naturalTextWidth();
    }
    layout.endLayout();
    return width;
}

} // namespace

int ThreadRowPainter::plainHeight(bool untitled) {
    const qreal title = lineHeight(titleFont());
    const qreal content =
        std::max(title + lineGap + lineHeight(subtitleFont()), untitled ? 2 * title : title);
    return static_cast<int>(padding * 2 + content);
}

int ThreadRowPainter::searchHitHeight() {
    return static_cast<int>(padding * 2 + lineHeight(titleFont()) + lineGap + 2 * lineHeight(subtitleFont()));
}

QColor ThreadRowPainter::toneColor(ThreadRowText::Tone tone, const QPalette& palette) {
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

qreal ThreadRowPainter::drawStyled(QPainter& painter, const StyledText& text, const QFont& font,
                                   const QColor& color, const QRectF& rect, int maxLines,
                                   const QPalette& palette) {
    const ElidedTextLayout layout(text, font, palette, rect.width(), maxLines);
    painter.save();
    painter.setPen(color);
    painter.setClipRect(rect.adjusted(0, 0, 0, 1));
    layout.draw(painter, rect.topLeft());
    painter.restore();
    return layout.height();
}

void ThreadRowPainter::paint(QPainter& painter, const QRectF& rect, const Row& row, const QPalette& palette) {
    SelectionBackground::paint(
        painter, rect, {.selected = row.selected, .prominent = false, .cornerRadius = CornerRadius::row},
        palette);
    const QRectF inner = rect.adjusted(padding, padding, -padding, -padding);
    const qreal trailingWidth = paintTrailing(painter, inner, row, palette);
    paintMain(painter, inner.adjusted(0, 0, -(trailingWidth + columnGap), 0), row, palette);
}

qreal ThreadRowPainter::paintTrailing(QPainter& painter, const QRectF& rect, const Row& row,
                                      const QPalette& palette) {
    const std::optional<QString> first = row.text.trailingTitle();
    const ThreadRowText::Emphasis emphasis = row.text.trailingTitleEmphasis();
    const QFont firstFont = row.text.isSearchHit() ? captionFont() : VorlaFont::system(12, emphasis.weight);
    const QString age = row.text.ageText();
    const qreal firstWidth = first ? QFontMetricsF(firstFont).horizontalAdvance(*first) : 0;
    const qreal ageWidth = QFontMetricsF(captionFont()).horizontalAdvance(age);
    const qreal width = std::ceil(std::max(firstWidth, ageWidth));
    const qreal height = (first ? lineHeight(firstFont) + lineGap : 0) + lineHeight(captionFont());
    qreal y = rect.center().y() - height / 2;
    painter.save();
    if (first) {
        painter.setFont(firstFont);
        painter.setPen(toneColor(emphasis.tone, palette));
        painter.drawText(QRectF(rect.right() - width, y, width, lineHeight(firstFont)),
                         Qt::AlignRight | Qt::AlignVCenter, *first);
        y += lineHeight(firstFont) + lineGap;
    }
    painter.setFont(captionFont());
    painter.setPen(toneColor(row.text.ageTone(), palette));
    painter.drawText(QRectF(rect.right() - width, y, width, lineHeight(captionFont())),
                     Qt::AlignRight | Qt::AlignVCenter, age);
    painter.restore();
    return width;
}

qreal ThreadRowPainter::paintTitleLine(QPainter& painter, const QRectF& rect, const Row& row,
                                       const QPalette& palette) {
    const WorkThread& thread = row.match.thread;
    const qreal titleLine = lineHeight(titleFont());
    qreal left = rect.left();
    std::optional<ListGlyph::Icon> icon;
    if (thread.isResolved()) {
        icon = ImageResource::vorlaResolved();
    } else if (thread.snoozedUntil && *thread.snoozedUntil > row.now) {
        icon = ListGlyph::Symbol::snoozed;
    }
    if (icon) {
        const qreal side = 15;
        ListGlyph::paint(painter, QRectF(left, rect.top() + (titleLine - side) / 2, side, side), *icon,
                         VorlaColor::secondaryLabel(palette));
        left += side + spacing::points(Spacing::xSmall);
    }
    const QString summary = row.text.tagSummary();
    const qreal summaryWidth =
        summary.isEmpty()
            ? 0
            : std::min(tagSummaryWidth, std::ceil(QFontMetricsF(captionFont()).horizontalAdvance(summary)));
    const StyledText title = titleText(row.match, row.text.isSearchHit());
    const qreal room =
        rect.right() - left - (summary.isEmpty() ? 0 : summaryWidth + spacing::points(Spacing::xSmall));
    const int maxLines = thread.title.isEmpty() ? 2 : 1;
    const qreal natural = std::ceil(naturalWidth(title, titleFont(), palette)) + 1;
    const qreal titleWidth = std::max(0.0, maxLines > 1 ? room : std::min(room, natural));
    const qreal used =
        drawStyled(painter, title, titleFont(), VorlaColor::label(palette),
                   QRectF(left, rect.top(), titleWidth, titleLine * maxLines), maxLines, palette);
    if (!summary.isEmpty()) {
        painter.save();
        painter.setFont(captionFont());
        painter.setPen(VorlaColor::secondaryLabel(palette));
        const QFontMetricsF metrics(captionFont());
        const qreal baseline = rect.top() + QFontMetricsF(titleFont()).ascent();
        const QRectF box(left + titleWidth + spacing::points(Spacing::xSmall), baseline - metrics.ascent(),
                         summaryWidth, metrics.height());
        painter.drawText(box, Qt::AlignLeft | Qt::AlignTop,
                         metrics.elidedText(summary, Qt::ElideRight, summaryWidth));
        painter.restore();
    }
    return std::max(used, titleLine);
}

void ThreadRowPainter::paintMain(QPainter& painter, const QRectF& rect, const Row& row,
                                 const QPalette& palette) {
    qreal y = rect.top() + paintTitleLine(painter, rect, row, palette) + lineGap;
    if (!row.match.showsSubtitle()) {
        return;
    }
    const QColor secondary = VorlaColor::secondaryLabel(palette);
    const qreal subtitleLine = lineHeight(subtitleFont());
    if (!row.text.isSearchHit()) {
        drawStyled(painter, InlineMarkdown::render(rowText(row.text.subtitle())), subtitleFont(), secondary,
                   QRectF(rect.left(), y, rect.width(), subtitleLine), 1, palette);
        return;
    }
    const std::optional<QString> source = row.text.sourceLine();
    const int lines = source ? 1 : 2;
    y += drawStyled(painter,
                    SearchHighlight::text(rowText(row.match.subtitle), row.match.subtitleHighlights, true),
                    subtitleFont(), secondary, QRectF(rect.left(), y, rect.width(), subtitleLine * lines),
                    lines, palette);
    if (source) {
        drawStyled(painter, StyledText::plain(rowText(*source)), captionFont(), secondary,
                   QRectF(rect.left(), y, rect.width(), subtitleLine), 1, palette);
    }
}

} // namespace vorla

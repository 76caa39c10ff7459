/*
 * Answers which link covers a position and turns the styled runs into format ranges for a text
 * layout. Both work from the same runs, whose ranges index into text and exclude their end. Text
 * outside the runs gets no format and keeps the layout's own font and colour.
 */
#include "DesignSystem/StyledText.h"

#include "DesignSystem/VorlaColor.h"

#include <QFont>
#include <QFontDatabase>
#include <QPalette>

namespace vorla {

std::optional<QUrl> StyledText::linkAt(qsizetype position) const {
    for (const Run& run : runs) {
        // A run at 5 of length 3 answers for positions 5 to 7, not for 8.
        if (run.link && position >= run.range.location && position < run.range.end()) {
            return run.link;
        }
    }
    return std::nullopt;
}

StyledText StyledText::withoutLinks() const {
    StyledText result{text, {}};
    for (Run run : runs) {
        run.link.reset();
        // A run that was only a link has nothing left to show and is dropped.
        if (run.styles) {
            result.runs.append(run);
        }
    }
    return result;
}

QList<QTextLayout::FormatRange> StyledText::formats(const QFont& base, const QPalette& palette) const {
    QList<QTextLayout::FormatRange> formats;
    for (const Run& run : runs) {
        QTextCharFormat format;
        if (run.styles.testFlag(Style::emphasis)) {
            format.setFontItalic(true);
        }
        if (run.styles.testFlag(Style::strong)) {
            format.setFontWeight(QFont::Bold);
        }
        if (run.styles.testFlag(Style::code)) {
            QFont code = QFontDatabase::systemFont(QFontDatabase::FixedFont);
            code.setStyleHint(QFont::TypeWriter);
            // A font sized in points reports a pixel size of −1; the code font then keeps its own
            // size.
            if (base.pixelSize() > 0) {
                code.setPixelSize(base.pixelSize());
            }
            // Properties the code font does not set keep what the steps above gave them.
            format.setFont(code, QTextCharFormat::FontPropertiesSpecifiedOnly);
        }
        if (run.styles.testFlag(Style::strikethrough)) {
            format.setFontStrikeOut(true);
        }
        if (run.styles.testFlag(Style::primaryColor)) {
            format.setForeground(VorlaColor::label(palette));
        }
        // This follows the primary colour so that a run with both ends up in the link colour.
        if (run.link) {
            format.setForeground(palette.color(QPalette::Link));
            format.setAnchor(true);
            format.setAnchorHref(run.link->toString(QUrl::FullyEncoded));
        }
        formats.append({static_cast<int>(run.range.location), static_cast<int>(run.range.length), format});
    }
    return formats;
}

} // namespace vorla

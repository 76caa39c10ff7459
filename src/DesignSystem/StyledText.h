#pragma once

#include "Foundation/TextRange.h"

#include <QFlags>
#include <QList>
#include <QString>
#include <QTextLayout>
#include <QUrl>
#include <optional>

class QFont;
class QPalette;

namespace vorla {

// Text with inline styles, as rendered Markdown and search highlights produce it. It is built from plain
// strings and style flags and drawn through text layouts, so nothing in it is ever read as markup.
struct StyledText {
    enum class Style {
        emphasis = 0x1,
        strong = 0x2,
        code = 0x4,
        strikethrough = 0x8,
        // Drawn in the primary colour even where the text around it is secondary.
        primaryColor = 0x10,
    };
    Q_DECLARE_FLAGS(Styles, Style)

    struct Run {
        TextRange range;
        Styles styles;
        std::optional<QUrl> link;

        friend bool operator==(const Run&, const Run&) = default;
    };

    QString text;
    // Only the styled or linked spans, in text order, never overlapping.
    QList<Run> runs;

    static StyledText plain(const QString& text) { return {text, {}}; }

    // The link at a position of the text, if any.
    std::optional<QUrl> linkAt(qsizetype position) const;
    StyledText withoutLinks() const;

    // Formats for a text layout drawn in the base font; links take the palette's link colour.
    QList<QTextLayout::FormatRange> formats(const QFont& base, const QPalette& palette) const;

    friend bool operator==(const StyledText&, const StyledText&) = default;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(StyledText::Styles)

} // namespace vorla

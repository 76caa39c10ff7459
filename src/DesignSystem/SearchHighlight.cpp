#include "DesignSystem/SearchHighlight.h"

#include "DesignSystem/InlineMarkdown.h"

#include <QSet>
#include <QTextBoundaryFinder>
#include <algorithm>

namespace vorla {

namespace {

using Style = StyledText::Style;
using Styles = StyledText::Styles;

// The styles of every UTF-16 unit, so that marking a span can see which styles it covers.
struct StyleMap {
    QList<Styles> styles;

    explicit StyleMap(const StyledText& text)
        : styles(text.text.size()) {
        for (const StyledText::Run& run : text.runs) {
            for (qsizetype index = run.range.location; index < run.range.end(); ++index) {
                styles[index] = run.styles;
            }
        }
    }

    // Strong emphasis joins the style the span already has; a span across different styles becomes
    // strong alone.
    void markStrong(TextRange span) {
        const Styles first = styles[span.location];
        const bool uniform = std::all_of(styles.begin() + span.location, styles.begin() + span.end(),
                                         [&](Styles styles) { return styles == first; });
        const Styles marked = (uniform ? first : Styles()) | Style::strong | Style::primaryColor;
        std::fill(styles.begin() + span.location, styles.begin() + span.end(), marked);
    }

    QList<StyledText::Run> runs() const {
        QList<StyledText::Run> runs;
        for (qsizetype index = 0; index < styles.size(); ++index) {
            if (!styles[index]) {
                continue;
            }
            if (!runs.isEmpty() && runs.last().range.end() == index && runs.last().styles == styles[index]) {
                ++runs.last().range.length;
            } else {
                runs.append({{index, 1}, styles[index], std::nullopt});
            }
        }
        return runs;
    }
};

// A position between the two halves of a surrogate pair names no character of the text.
bool splitsSurrogatePair(const QString& text, qsizetype position) {
    return position > 0 && position < text.size() && text[position].isLowSurrogate() &&
           text[position - 1].isHighSurrogate();
}

bool isUsable(const QString& text, TextRange range) {
    return range.location >= 0 && range.length > 0 && range.end() <= text.size() &&
           !splitsSurrogatePair(text, range.location) && !splitsSurrogatePair(text, range.end());
}

// Marks every occurrence of each matched term in the shown text; whether anything was marked. The shown
// text's character boundaries are found once: a long title can hold thousands of occurrences.
bool markTerms(const QString& source, const QList<TextRange>& ranges, const QString& shown, StyleMap& map) {
    QTextBoundaryFinder characters(QTextBoundaryFinder::Grapheme, shown);
    const auto isCharacterBoundary = [&](qsizetype position) {
        characters.setPosition(position);
        return characters.isAtBoundary();
    };
    // A term marked once is marked alike again: the search reports one range per occurrence.
    QSet<QString> terms;
    bool marked = false;
    for (const TextRange range : ranges) {
        if (!isUsable(source, range)) {
            continue;
        }
        const QString term = source.mid(range.location, range.length);
        if (terms.contains(term)) {
            continue;
        }
        terms.insert(term);
        for (qsizetype found = shown.indexOf(term, 0, Qt::CaseSensitive); found >= 0;
             found = shown.indexOf(term, found + term.size(), Qt::CaseSensitive)) {
            // An occurrence that starts or ends inside a character is no occurrence of the characters.
            if (isCharacterBoundary(found) && isCharacterBoundary(found + term.size())) {
                map.markStrong({found, term.size()});
                marked = true;
            }
        }
    }
    return marked;
}

} // namespace

StyledText SearchHighlight::text(const QString& source, const QList<TextRange>& ranges, bool markdown) {
    const StyledText base = markdown ? InlineMarkdown::render(source) : StyledText::plain(source);
    if (ranges.isEmpty()) {
        return base.withoutLinks();
    }
    StyleMap map(base);
    const bool marked = markTerms(source, ranges, base.text, map);
    // Every match inside markup (a link's address, a span across a marker): the source itself shows them.
    if (markdown && !marked) {
        return text(source, ranges, false);
    }
    return {base.text, map.runs()};
}

} // namespace vorla

#pragma once

#include "DesignSystem/StyledText.h"
#include "Foundation/TextRange.h"

#include <QList>
#include <QString>

namespace vorla {

// A list row's title or subtitle with the parts the search matched in bold. The search reports ranges in
// the source text, and rendering Markdown removes markup, so each match is carried over by its content:
// every occurrence of the matched substring in the shown text is emphasised.
class SearchHighlight {
public:
    // Ranges that reach past the text, are empty or split a surrogate pair are skipped; unreadable Markdown
    // falls back to the plain source. Links show as their text only.
    static StyledText text(const QString& source, const QList<TextRange>& ranges, bool markdown);
};

} // namespace vorla

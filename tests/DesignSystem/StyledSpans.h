#pragma once

#include "DesignSystem/StyledText.h"

#include <QString>

namespace vorla::testing {

// The visible text with every span in the style between the two marks, as a reader of the screen would
// write it down: "ship [today]" for a word in bold.
inline QString marked(const StyledText& text, StyledText::Style style, QChar open, QChar close) {
    QString shown;
    qsizetype position = 0;
    for (const StyledText::Run& run : text.runs) {
        if (run.styles.testFlag(style)) {
            shown += text.text.mid(position, run.range.location - position) + open +
                     text.text.mid(run.range.location, run.range.length) + close;
            position = run.range.end();
        }
    }
    return shown + text.text.mid(position);
}

} // namespace vorla::testing

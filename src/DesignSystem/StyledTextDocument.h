#pragma once

#include "DesignSystem/StyledText.h"

class QFont;
class QPalette;
class QTextDocument;

namespace vorla {

// A text document holding styled text: its plain strings with their formats, wrapping at word boundaries
// (or anywhere in a word too long for the line), without margins or undo. Nothing in it is read as markup.
class StyledTextDocument {
public:
    static void fill(QTextDocument& document, const StyledText& text, const QFont& font,
                     const QPalette& palette);
};

} // namespace vorla

/*
 * Rebuilds a text document from styled text. It resets the document, picks one wrap mode for the
 * whole text, then walks the format ranges and inserts the plain gap before each range, the range
 * itself and the tail after the last one.
 */
#include "DesignSystem/StyledTextDocument.h"

#include "DesignSystem/TextWrapping.h"

#include <QTextCursor>
#include <QTextDocument>

namespace vorla {

// The document is filled through a cursor, piece by piece as plain strings with their formats.
void StyledTextDocument::fill(QTextDocument& document, const StyledText& text, const QFont& font,
                              const QPalette& palette) {
    document.clear();
    document.setDocumentMargin(0);
    document.setUndoRedoEnabled(false);
    document.setDefaultFont(font);
    QTextOption option = document.defaultTextOption();
    option.setWrapMode(textWrapping::modeFor(text.text));
    document.setDefaultTextOption(option);
    QTextCursor cursor(&document);
    qsizetype position = 0;
    // The empty format is passed explicitly, since the cursor would otherwise carry on with the
    // format of the run before it.
    const auto insertPlain = [&](qsizetype end) {
        if (end > position) {
            cursor.insertText(text.text.mid(position, end - position), QTextCharFormat());
        }
        position = end;
    };
    // The ranges have to ascend without overlapping: for 10 characters and one range of 4 at 3,
    // the pieces are 0–3 plain, 3–7 formatted and 7–10 plain.
    for (const QTextLayout::FormatRange& range : text.formats(font, palette)) {
        insertPlain(range.start);
        cursor.insertText(text.text.mid(range.start, range.length), range.format);
        position = range.start + range.length;
    }
    insertPlain(text.text.size());
}

} // namespace vorla

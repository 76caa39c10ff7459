#pragma once

#include "Foundation/TextRange.h"

#include <QString>

namespace vorla {

// The live value of an overlay text field: its text and its selection, so that the caret is part of the state
// that commands, tag completion and undo work with.
struct OverlayTextInput {
    QString text;
    TextRange selection;

    // The text with the caret after its last UTF-16 unit.
    static OverlayTextInput caretAtEnd(const QString& text) { return {text, {text.size(), 0}}; }

    // Texts compare by canonical equivalence, selections exactly, so a caret move alone is a change.
    friend bool operator==(const OverlayTextInput& first, const OverlayTextInput& second);
};

} // namespace vorla

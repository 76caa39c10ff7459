#pragma once

#include "Foundation/TextRange.h"

#include <QString>
#include <optional>

namespace vorla {

// The hashtag being typed at the caret of a text field.
struct TagCompletion {
    // The whole token: the "#" and every name character, also those after the caret.
    TextRange range;
    // The name characters between the "#" and the caret; empty right after a lone "#".
    QString prefix;

    // Nothing when the selection is not a caret, the caret lies outside the text or inside a character of two
    // UTF-16 units, or no hashtag token touches it.
    static std::optional<TagCompletion> query(const QString& text, TextRange selection);

    friend bool operator==(const TagCompletion&, const TagCompletion&) = default;
};

} // namespace vorla

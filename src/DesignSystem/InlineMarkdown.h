#pragma once

#include "DesignSystem/StyledText.h"

#include <QString>
#include <optional>

namespace vorla {

// Statuses are written as prose with inline Markdown: emphasis, strong emphasis, code, strikethrough and
// links render, while line breaks and runs of spaces stay as typed and block syntax (headings, lists,
// quotes) is shown as the characters the user wrote. Inline HTML is shown as text, never interpreted.
class InlineMarkdown {
public:
    // None when the text cannot be read as inline Markdown; callers then show the source as plain text.
    static std::optional<StyledText> parse(const QString& source);

    // The parsed text, or the source as plain text.
    static StyledText render(const QString& source);
};

} // namespace vorla

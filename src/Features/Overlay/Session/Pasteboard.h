#pragma once

#include <QString>
#include <optional>

namespace vorla {

// The system clipboard as the overlay uses it: plain text in, plain text out.
class Pasteboard {
public:
    virtual ~Pasteboard() = default;

    // The plain text it holds; none when it holds no text.
    virtual std::optional<QString> text() const = 0;
    // Replaces the whole contents with the plain text. False when the text did not arrive, which may leave
    // the clipboard emptied.
    [[nodiscard]] virtual bool setText(const QString& text) = 0;

    // Writes the text; when that fails, puts back the text held before, so a copy that the user is asked to
    // try again never costs them what they had copied.
    [[nodiscard]] bool copy(const QString& text);
};

} // namespace vorla

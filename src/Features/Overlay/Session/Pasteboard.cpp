#include "Features/Overlay/Session/Pasteboard.h"

#include "Foundation/LogCategories.h"

namespace vorla {

bool Pasteboard::copy(const QString& text) {
    // Read before the write, because a failed setText() may already have emptied the clipboard.
    const std::optional<QString> previous = this->text();
    if (setText(text)) {
        return true;
    }
    if (previous && !setText(*previous)) {
        qCWarning(logs::clipboard) << "What the clipboard held before a failed copy could not be put back.";
    }
    // False even when the old text is back: the result speaks only for the new text.
    return false;
}

} // namespace vorla

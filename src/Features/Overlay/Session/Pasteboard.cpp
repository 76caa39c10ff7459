#include "Features/Overlay/Session/Pasteboard.h"

namespace vorla {

bool Pasteboard::copy(const QString& text) {
    const std::optional<QString> previous = this->text();
    if (setText(text)) {
        return true;
    }
    if (previous) {
        setText(*previous);
    }
    return false;
}

} // namespace vorla

/*
 * Builds the overlay's key event by adding the repeat flag to what KeyPress::fromQt reads, and
 * gives none when that reads no key.
 */
#include "Features/Overlay/Commands/OverlayKeyEvent.h"

namespace vorla {

std::optional<OverlayKeyEvent> OverlayKeyEvent::translate(int qtKey, Qt::KeyboardModifiers qtModifiers,
                                                          const QString& text, bool autoRepeat) {
    const std::optional<KeyPress> press = KeyPress::fromQt(qtKey, qtModifiers, text);
    if (!press) {
        return std::nullopt;
    }
    return OverlayKeyEvent{*press, autoRepeat};
}

} // namespace vorla

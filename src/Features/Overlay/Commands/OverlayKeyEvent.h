#pragma once

#include "Foundation/KeyCodes.h"

#include <QString>
#include <Qt>
#include <optional>

namespace vorla {

// One key press as the overlay's key rules read it, with whether the press is an automatic repeat of a
// held key.
struct OverlayKeyEvent : KeyPress {
    bool isRepeat = false;

    // From a Qt key press, as KeyPress::fromQt reads it, and whether it repeats.
    static std::optional<OverlayKeyEvent> translate(int qtKey, Qt::KeyboardModifiers qtModifiers,
                                                    const QString& text, bool autoRepeat);

    // Return or the keypad's Enter.
    bool isReturn() const { return keyCode == keyCode::returnKey || keyCode == keyCode::keypadEnter; }
    // Exactly these modifiers and no other.
    bool has(KeyModifiers exactly) const { return modifiers == exactly; }
    bool hasNoModifiers() const { return modifiers == KeyModifiers(); }
    // The key with exactly these modifiers.
    bool is(int code, KeyModifiers exactly) const { return keyCode == code && modifiers == exactly; }
    // The letter (or other key text) with exactly these modifiers.
    bool is(QStringView text, KeyModifiers exactly) const { return keyText == text && modifiers == exactly; }

    friend bool operator==(const OverlayKeyEvent&, const OverlayKeyEvent&) = default;
};

} // namespace vorla

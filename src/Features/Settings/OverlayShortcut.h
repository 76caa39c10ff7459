#pragma once

#include "Foundation/KeyCodes.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace vorla {

// The global shortcut that summons the overlay, stored as a virtual key code and a modifier mask in the
// hot-key encoding, which the key table maps to and from Qt and X11.
struct OverlayShortcut {
    quint32 keyCode = keyCode::space;
    KeyModifiers carbonModifiers = KeyModifier::option;
    QString keyLabel = QStringLiteral("Space");

    // Option-Space.
    static OverlayShortcut defaultShortcut() { return {}; }

    // Refuses Escape, keys outside the keyboard range, shortcuts without Command, Option or Control,
    // unknown modifier bits, an empty label and the application's own Command-Q, Command-W and Command-,.
    bool isValid() const;

    // The modifier glyphs present, in the order Control, Option, Shift, Command; other bits are ignored.
    QString modifierDisplayText() const;
    // The modifier glyphs followed by the key's label ("⌥Space"). Shown to users through
    // keyGlyphs::linuxText.
    QString displayText() const { return modifierDisplayText() + keyLabel; }

    // The shortcut of a key press, given the pressed key's code, the modifier flags held (flags other than
    // the four modifiers are dropped) and the characters the key types with no modifier applied. None when
    // the press cannot be a shortcut.
    static std::optional<OverlayShortcut> fromKeyPress(quint32 keyCode, KeyModifiers modifiers,
                                                       const QString& unmodifiedCharacters);

    // The stored form: {"keyCode": …, "carbonModifiers": …, "keyLabel": …}.
    QByteArray jsonData() const;
    static std::optional<OverlayShortcut> fromJsonData(const QByteArray& data);

    friend bool operator==(const OverlayShortcut&, const OverlayShortcut&) = default;
};

} // namespace vorla

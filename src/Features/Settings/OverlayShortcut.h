#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>
#include <optional>

namespace vorla {

// The global shortcut that summons the overlay, stored as a virtual key code and a modifier mask in the
// hot-key encoding that the key translation table maps to and from X11.
struct OverlayShortcut {
    static constexpr quint32 commandModifier = 256;
    static constexpr quint32 shiftModifier = 512;
    static constexpr quint32 optionModifier = 2048;
    static constexpr quint32 controlModifier = 4096;

    quint32 keyCode = 49;
    quint32 carbonModifiers = optionModifier;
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

    // The designed name of a key that has one (Space, Return, the arrows, F1…F20), else none.
    static std::optional<QString> keyLabelForKeyCode(quint32 keyCode);

    // The shortcut of a key press, given the pressed key's code, the modifier flags held (in this type's
    // encoding; flags other than the four modifiers are dropped) and the characters the key types with no
    // modifier applied. None when the press cannot be a shortcut.
    static std::optional<OverlayShortcut> fromKeyPress(quint32 keyCode, quint32 modifiers,
                                                       const QString& unmodifiedCharacters);

    // The stored form: {"keyCode": …, "carbonModifiers": …, "keyLabel": …}.
    QByteArray jsonData() const;
    static std::optional<OverlayShortcut> fromJsonData(const QByteArray& data);

    friend bool operator==(const OverlayShortcut&, const OverlayShortcut&) = default;
};

} // namespace vorla

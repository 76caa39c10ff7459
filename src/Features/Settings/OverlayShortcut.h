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

    // The stored form: {"keyCode": …, "carbonModifiers": …, "keyLabel": …}.
    QByteArray jsonData() const;
    static std::optional<OverlayShortcut> fromJsonData(const QByteArray& data);

    friend bool operator==(const OverlayShortcut&, const OverlayShortcut&) = default;
};

} // namespace vorla

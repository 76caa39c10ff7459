#pragma once

#include <QColor>
#include <QPalette>

namespace vorla {

// Every colour a view draws with. The shared translucent fills and outlines are each a base colour at a
// fixed opacity; the base follows the appearance by itself (dark on a light palette, light on a dark one), so
// they have no separate light and dark values. The named colours below them do.
class VorlaColor {
public:
    // Backgrounds of editors and controls.
    static QColor subtleFill(const QPalette& palette) { return primaryAt(palette, 0.035); }
    // Key caps, tag pills, result counts.
    static QColor controlFill(const QPalette& palette) { return primaryAt(palette, 0.055); }
    // The plain selection fill and the hover fill of command hints.
    static QColor selection(const QPalette& palette) { return primaryAt(palette, 0.08); }
    static QColor divider(const QPalette& palette) { return primaryAt(palette, 0.07); }
    // One-point outlines of floating surfaces, section headers and editor frames.
    static QColor border(const QPalette& palette) { return primaryAt(palette, 0.12); }
    // The fill of a prominent (focused) selection.
    static QColor accentSelection(const QPalette& palette) { return accentAt(palette, 0.12); }
    static QColor focusBorder(const QPalette& palette) { return accentAt(palette, 0.5); }

    // The appearance is dark when the palette's window colour is dark: the desktop's colour scheme decides,
    // as the system appearance does elsewhere.
    static bool isDark(const QPalette& palette);

    // The base of the fills: black on a light palette, white on a dark one.
    static QColor primary(const QPalette& palette);
    // Text in the primary, secondary and placeholder styles.
    static QColor label(const QPalette& palette) { return primaryAt(palette, 0.85); }
    static QColor secondaryLabel(const QPalette& palette);
    static QColor placeholder(const QPalette& palette) { return primaryAt(palette, 0.25); }
    // The desktop's accent: the palette's highlight.
    static QColor accent(const QPalette& palette) { return palette.color(QPalette::Active, QPalette::Highlight); }
    // The thick translucent fill that stands in for a blurred material behind floating cards.
    static QColor material(const QPalette& palette);

    // The named colours, each with its own value for the light and the dark appearance (on a light ground
    // a little deeper, so that text and thin symbols in them keep their contrast).
    // Whose turn it is and aging warnings.
    static QColor orange(const QPalette& palette);
    // Errors, destructive actions and the very stale.
    static QColor red(const QPalette& palette);
    // The stale.
    static QColor yellow(const QPalette& palette);
    // Waiting on others.
    static QColor blue(const QPalette& palette);

    static QColor primaryAt(const QPalette& palette, qreal opacity);
    static QColor accentAt(const QPalette& palette, qreal opacity);
};

} // namespace vorla

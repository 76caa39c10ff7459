#pragma once

#include <QColor>
#include <QGradient>
#include <QPalette>

namespace vorla {

// Every colour a view draws with. The shared translucent fills and outlines are each a base colour at a
// fixed opacity; the base follows the appearance by itself (dark on a light palette, light on a dark one), so
// they have no separate light and dark values. The named colours below them do.
class VorlaColor {
public:
    // A colour by name (&VorlaColor::orange), for views that keep it and read it from their palette later.
    using Named = QColor (*)(const QPalette& palette);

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
    static QColor accent(const QPalette& palette) {
        return palette.color(QPalette::Active, QPalette::Highlight);
    }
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
    // The tints of the Settings pages' tiles that no state above claims.
    static QColor gray(const QPalette& palette);
    static QColor purple(const QPalette& palette);
    static QColor green(const QPalette& palette);

    // What is drawn on a coloured fill, such as a switch's knob: white in either appearance.
    static QColor onColor() { return Qt::white; }
    // Shadows are black in either appearance; only their strength differs.
    static QColor shadow(qreal opacity);
    // The wash over the overlay's material that lifts it towards the page: white on a light palette, black
    // on a dark one.
    static QColor overlayWash(const QPalette& palette);
    // A scroll bar's thumb: a mid grey that reads on the light and the dark panel alike.
    static QColor scrollThumb();

    // The tile behind a Settings page's symbol: an opaque grey, a sheen from top to bottom (dark only) and
    // a one-point border.
    static QColor tileFill(const QPalette& palette);
    static QGradientStops tileSheen(const QPalette& palette);
    static QColor tileBorder(const QPalette& palette);

    // The opaque colour that a translucent fill shows over an opaque ground.
    static QColor over(const QColor& fill, const QColor& ground);
    // The colour a part of the way from one to another, transparency included: what a change of colour
    // shows on its way.
    static QColor between(const QColor& from, const QColor& to, qreal progress);

    static QColor primaryAt(const QPalette& palette, qreal opacity);
    static QColor accentAt(const QPalette& palette, qreal opacity);
};

} // namespace vorla

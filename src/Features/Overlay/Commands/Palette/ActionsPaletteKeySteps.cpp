// The keys of the actions palette while it is shown: they come before every other key of the overlay.

#include "Features/Overlay/Commands/OverlayKeyContext.h"
#include "Features/Overlay/Commands/Palette/ShownActionsPalette.h"

#include <array>

namespace vorla {

namespace {

using namespace keyModifiers;

// A palette on its way out takes its keys still, to no effect.
KeyVerdict onPalette(OverlayKeyContext& context, void (*act)(ShownActionsPalette&)) {
    if (context.palette != nullptr) {
        act(*context.palette);
    }
    return KeyVerdict::consume;
}

KeyVerdict closePalette(OverlayKeyContext& context) {
    return onPalette(context, [](ShownActionsPalette& palette) { palette.dismiss(); });
}

KeyVerdict selectNext(OverlayKeyContext& context) {
    return onPalette(context, [](ShownActionsPalette& palette) { palette.moveSelection(1); });
}

KeyVerdict selectPrevious(OverlayKeyContext& context) {
    return onPalette(context, [](ShownActionsPalette& palette) { palette.moveSelection(-1); });
}

// Select all, copy, paste, cut, undo and redo in the search field; quit, hide and minimise for the desktop.
KeyVerdict paletteCommandKey(OverlayKeyContext& context) {
    const QString& letter = context.key.keyText;
    const bool passed = letter.size() == 1 && QStringView(u"acvxzqhm").contains(letter.front());
    return passed ? KeyVerdict::passOn : KeyVerdict::consume;
}

const std::array<OverlayKeyStep, 7> paletteSteps{{
    {"paletteClose",
     [](const OverlayKeyContext& c) { return c.key.is(u"k", command) || c.key.is(u"w", command); },
     closePalette},
    // An input method's unfinished text keeps every other key.
    {"paletteInputMethod", [](const OverlayKeyContext& c) { return c.composing(); },
     [](OverlayKeyContext&) { return KeyVerdict::passOn; }},
    {"paletteEscape", [](const OverlayKeyContext& c) { return c.key.is(keyCode::escape, none); },
     closePalette},
    {"paletteRun", [](const OverlayKeyContext& c) { return c.key.isReturn() && c.key.hasNoModifiers(); },
     [](OverlayKeyContext& c) {
         return onPalette(c, [](ShownActionsPalette& palette) { palette.runSelection(); });
     }},
    {"paletteNext",
     [](const OverlayKeyContext& c) {
         return c.key.hasNoModifiers() &&
                (c.key.keyCode == keyCode::downArrow || c.key.keyCode == keyCode::tab);
     },
     selectNext},
    {"palettePrevious",
     [](const OverlayKeyContext& c) {
         return c.key.is(keyCode::tab, shift) || c.key.is(keyCode::upArrow, none);
     },
     selectPrevious},
    {"paletteCommandKeys",
     [](const OverlayKeyContext& c) { return c.key.modifiers.testFlag(KeyModifier::command); },
     paletteCommandKey},
}};

} // namespace

std::span<const OverlayKeyStep> actionsPaletteKeySteps() {
    return paletteSteps;
}

} // namespace vorla

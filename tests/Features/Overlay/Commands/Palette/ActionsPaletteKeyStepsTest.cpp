/*
 * Presses keys while the actions palette covers the list and checks three things for each: whether
 * the router consumed the key, which step decided, and what reached the palette. The rows run
 * through runCases, which clears the palette state, starts an empty store and only then arranges
 * the row. The second test presents the palette without a card to act on.
 */
#include "Features/Overlay/Commands/OverlayKeyRouterFixture.h"

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

// The actions palette shown over the list, its search field holding the keyboard.
class PaletteStepsTest : public OverlayKeyRouterTest {
protected:
    // Sets both things the router asks about the palette, that it is presented and which card
    // takes its keys, and the field that holds the keyboard. runCases clears all three before each
    // row, so every row has to arrange them itself.
    void show() {
        actionsPresented = true;
        shownPalette = &palette;
        textControl = &text;
    }
};

TEST_F(PaletteStepsTest, KeysCloseRunMoveOrReachTheSearchField) {
    const auto shown = [this] { show(); };
    const auto composing = [this] {
        show();
        text.composing = true;
    };
    // The returned check runs long after this call, so it holds its own copy of the expected list.
    // It also makes sure the key neither opened the palette again nor dismissed the overlay.
    const auto did = [this](const QStringList& done) {
        return [this, done] {
            EXPECT_EQ(palette.done, done);
            EXPECT_EQ(paletteOpenings, 0);
            EXPECT_TRUE(dismissals.isEmpty());
        };
    };
    const QStringList close{u"close"_s};
    const QStringList run{u"run"_s};
    const QStringList next{u"move 1"_s};
    const QStringList previous{u"move -1"_s};
    // Ctrl+K closes even while text is being composed, but Return, Escape and Down then belong to
    // the input method. Ctrl+A, Ctrl+V and Ctrl+Shift+Z pass through to the search field, while
    // Ctrl+N, Ctrl+R and Ctrl+Down are consumed without effect, so the overlay below does not act
    // on them. Qt reports Shift+Tab as Key_Backtab.
    runCases(
        {
            {"Ctrl+K", shown, {Qt::Key_K, ctrl}, true, "paletteClose", did(close)},
            {"Ctrl+W", shown, {Qt::Key_W, ctrl}, true, "paletteClose", did(close)},
            {"Ctrl+K while composing", composing, {Qt::Key_K, ctrl}, true, "paletteClose", did(close)},
            {"Escape", shown, {Qt::Key_Escape}, true, "paletteEscape", did(close)},
            {"Shift+Escape", shown, {Qt::Key_Escape, shift}, false, "paletteUnhandled", did({})},
            {"Return", shown, {Qt::Key_Return}, true, "paletteRun", did(run)},
            {"keypad Enter", shown, {Qt::Key_Enter, Qt::KeypadModifier}, true, "paletteRun", did(run)},
            {"Down", shown, {Qt::Key_Down}, true, "paletteNext", did(next)},
            {"Up", shown, {Qt::Key_Up}, true, "palettePrevious", did(previous)},
            {"Tab", shown, {Qt::Key_Tab}, true, "paletteNext", did(next)},
            {"Shift+Tab", shown, {Qt::Key_Backtab, shift}, true, "palettePrevious", did(previous)},
            {"Super+Tab", shown, {Qt::Key_Tab, Qt::MetaModifier}, false, "paletteUnhandled", did({})},
            {"Alt+Tab", shown, {Qt::Key_Tab, Qt::AltModifier}, false, "paletteUnhandled", did({})},
            {"Return while composing", composing, {Qt::Key_Return}, false, "paletteInputMethod", did({})},
            {"Escape while composing", composing, {Qt::Key_Escape}, false, "paletteInputMethod", did({})},
            {"Down while composing", composing, {Qt::Key_Down}, false, "paletteInputMethod", did({})},
            {"Ctrl+A", shown, {Qt::Key_A, ctrl}, false, "paletteCommandKeys", did({})},
            {"Ctrl+V", shown, {Qt::Key_V, ctrl}, false, "paletteCommandKeys", did({})},
            {"Ctrl+Shift+Z", shown, {Qt::Key_Z, ctrlShift}, false, "paletteCommandKeys", did({})},
            {"Ctrl+N", shown, {Qt::Key_N, ctrl}, true, "paletteCommandKeys", did({})},
            {"Ctrl+R", shown, {Qt::Key_R, ctrl}, true, "paletteCommandKeys", did({})},
            {"Ctrl+Down", shown, {Qt::Key_Down, ctrl}, true, "paletteCommandKeys", did({})},
            {"a letter", shown, {Qt::Key_A}, false, "paletteUnhandled", did({})},
        },
        [this] { start({}); });
}

TEST_F(PaletteStepsTest, APaletteOnItsWayOutTakesItsKeysToNoEffect) {
    // No row sets shownPalette, so it stays null after the reset. Return is still consumed by the
    // run step, which keeps it from opening a thread underneath.
    runCases(
        {
            {"Return",
             [this] { actionsPresented = true; },
             {Qt::Key_Return},
             true,
             "paletteRun",
             [this] { EXPECT_TRUE(palette.done.isEmpty()); }},
            {"a letter",
             [this] { actionsPresented = true; },
             {Qt::Key_A},
             false,
             "paletteUnhandled",
             [this] { EXPECT_TRUE(palette.done.isEmpty()); }},
        },
        [this] { start({}); });
}

} // namespace
} // namespace vorla::testing

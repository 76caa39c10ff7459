#pragma once

#include "Features/Overlay/Commands/FocusedTextControl.h"
#include "Features/Overlay/Commands/OverlayKeyEvent.h"
#include "Features/Overlay/Commands/OverlayKeyRouter.h"
#include "Features/Overlay/Commands/Palette/ShownActionsPalette.h"
#include "Features/Settings/AppPreferences.h"
#include "OverlayCommandsFixture.h"

#include <functional>

namespace vorla::testing {

// The modifier sets the key tables use, as Qt names them (Ctrl stands for the Mac's Command).
constexpr auto ctrl = Qt::ControlModifier;
constexpr auto shift = Qt::ShiftModifier;
constexpr auto ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;

// A text field or editor as the routers see it, with its own undo history.
class FakeTextControl : public FocusedTextControl {
public:
    bool isComposing() const override { return composing; }
    bool isEditable() const override { return editable; }
    QString text() const override { return content; }
    bool hasSelection() const override { return selected; }
    bool canUndo() const override { return undoSteps > 0; }
    bool canRedo() const override { return redoSteps > 0; }
    void undo() override {
        --undoSteps;
        ++undos;
    }
    void redo() override {
        --redoSteps;
        ++redos;
    }

    bool composing = false;
    bool editable = true;
    QString content;
    bool selected = false;
    int undoSteps = 0;
    int redoSteps = 0;
    int undos = 0;
    int redos = 0;
};

// The shown actions palette's card as its keys reach it, recording what each did.
class FakeShownPalette : public ShownActionsPalette {
public:
    void dismiss() override { done.append(QStringLiteral("close")); }
    void runSelection() override { done.append(QStringLiteral("run")); }
    void moveSelection(int offset) override { done.append(QStringLiteral("move %1").arg(offset)); }

    QStringList done;
};

// A key as Qt reports it: Ctrl is Command, Alt is Option, Super is Control.
struct Press {
    int qtKey;
    Qt::KeyboardModifiers modifiers = Qt::NoModifier;
    bool repeat = false;
};

// One row of a router table: the state to start from, a key, what the router must answer and which step
// must decide, and the effect the key must have.
struct RouterCase {
    const char* name;
    std::function<void()> arrange;
    Press press;
    bool consumed;
    const char* step;
    std::function<void()> check;
};

// The overlay's router over a session, its focus and the preferences.
class OverlayKeyRouterTest : public OverlayCommandsTest {
protected:
    OverlayKeyRouter router() {
        return OverlayKeyRouter({*session, focus, preferences, [this] { return actionsPresented; },
                                 [this] { return shownPalette; },
                                 [this](const OverlayActionsRequest& request) {
                                     ++paletteOpenings;
                                     paletteRequest = request;
                                 }});
    }

    KeyDecision press(const Press& key) {
        const std::optional<OverlayKeyEvent> translated =
            OverlayKeyEvent::translate(key.qtKey, key.modifiers, QString(), key.repeat);
        EXPECT_TRUE(translated) << "key " << key.qtKey;
        return router().handleKey(*translated, textControl);
    }

    // Runs each case on a fresh world: `reset` starts the store and the session again.
    void runCases(std::initializer_list<RouterCase> cases, const std::function<void()>& reset) {
        for (const RouterCase& testCase : cases) {
            focus.setField(std::nullopt);
            text = FakeTextControl();
            textControl = nullptr;
            actionsPresented = false;
            palette = FakeShownPalette();
            shownPalette = nullptr;
            paletteOpenings = 0;
            paletteRequest = {};
            pasteboard = FakePasteboard();
            dismissals.clear();
            sounds.clear();
            reset();
            testCase.arrange();
            const KeyDecision decision = press(testCase.press);
            SCOPED_TRACE(testCase.name);
            EXPECT_EQ(decision.consumed, testCase.consumed);
            EXPECT_EQ(decision.step, std::string_view(testCase.step));
            if (testCase.check) {
                testCase.check();
            }
        }
    }

    FakeTextControl text;
    FocusedTextControl* textControl = nullptr;
    bool actionsPresented = false;
    FakeShownPalette palette;
    // The palette's card, while it is shown and not on its way out.
    ShownActionsPalette* shownPalette = nullptr;
    int paletteOpenings = 0;
    // What the last opening of the palette asked for.
    OverlayActionsRequest paletteRequest;
};

} // namespace vorla::testing

#pragma once

#include "Features/Overlay/Commands/DateEditor/DateEditorCommands.h"
#include "Features/Overlay/Commands/FocusedTextControl.h"
#include "Features/Overlay/Commands/History/HistoryCommands.h"
#include "Features/Overlay/Commands/KeyStep.h"
#include "Features/Overlay/Commands/List/ListCommands.h"
#include "Features/Overlay/Commands/OverlayCommands.h"
#include "Features/Overlay/Commands/OverlayFocus.h"
#include "Features/Overlay/Commands/OverlayKeyEvent.h"
#include "Features/Overlay/Commands/Palette/OverlayActionsPresentation.h"
#include "Features/Overlay/Commands/Places/PlaceCommands.h"
#include "Features/Overlay/Commands/Tags/TagCommands.h"
#include "Features/Overlay/Commands/Thread/ThreadCommands.h"
#include "Features/Overlay/Session/OverlaySession.h"

#include <functional>
#include <optional>

namespace vorla {

class AppPreferences;
class ShownActionsPalette;

// Everything a step of the overlay's key routers reads and acts on for one key: the key, the focused text
// control, the session, the focus, and the few things of the overlay's root view.
struct OverlayKeyContext {
    const OverlayKeyEvent& key;
    // None when no text control has the keyboard.
    FocusedTextControl* textControl;
    OverlaySession& session;
    OverlayFocus& focus;
    const AppPreferences& preferences;
    OverlayCommands commands;
    bool actionsPresented;
    // The shown palette's card; none while it is on its way out.
    ShownActionsPalette* palette;
    const ShowActions& showActions;
    // Set when a step handed the key to the steps of the palette or of a tool, which then decided.
    std::optional<KeyDecision> handedDecision;

    // An input method holds uncommitted text in the focused control.
    bool composing() const { return textControl != nullptr && textControl->isComposing(); }
    bool editableText() const { return textControl != nullptr && textControl->isEditable(); }
    QString controlText() const { return textControl != nullptr ? textControl->text() : QString(); }
    bool focusIs(OverlayField::Kind kind) const { return focus.field() && focus.field()->kind == kind; }
    bool onList() const { return session.screen().kind() == OverlayScreen::Kind::list; }
    // The search, title and status fields are out of reach while the Places panel covers them.
    bool inTextFields() const { return !session.isShowing(OverlayTool::Panel::places); }
    bool toolIs(OverlayTool::Kind kind) const { return session.tool() && session.tool()->kind() == kind; }
    Date now() const { return session.services().clock.now(); }
};

using OverlayKeyStep = KeyStep<OverlayKeyContext>;

namespace keyModifiers {
inline constexpr KeyModifiers none;
inline constexpr KeyModifiers command{KeyModifier::command};
inline constexpr KeyModifiers shift{KeyModifier::shift};
inline constexpr KeyModifiers shiftCommand{KeyModifier::shift | KeyModifier::command};
} // namespace keyModifiers

// The blocks of the overlay's router, each a feature's steps or the shared ones, in the order the router
// tests them; a feature's keys sit in several places of the chain where the keys of another must win first.
std::span<const OverlayKeyStep> overlayGateKeySteps();
std::span<const OverlayKeyStep> listSwitchKeySteps();
std::span<const OverlayKeyStep> threadGateKeySteps();
std::span<const OverlayKeyStep> historyShortcutKeySteps();
std::span<const OverlayKeyStep> titleCancelKeySteps();
std::span<const OverlayKeyStep> tagPickerShortcutKeySteps();
std::span<const OverlayKeyStep> inputMethodKeySteps();
std::span<const OverlayKeyStep> listSearchKeySteps();
std::span<const OverlayKeyStep> tagCompletionKeySteps();
std::span<const OverlayKeyStep> placeEditingKeySteps();
std::span<const OverlayKeyStep> backKeySteps();
std::span<const OverlayKeyStep> placesToolKeySteps();
std::span<const OverlayKeyStep> threadKeySteps();
std::span<const OverlayKeyStep> listKeySteps();
std::span<const OverlayKeyStep> threadSaveKeySteps();

// The steps of the palette and of the tools that take the keys from the chain while they are shown.
std::span<const OverlayKeyStep> historyKeySteps();
std::span<const OverlayKeyStep> actionsPaletteKeySteps();
std::span<const OverlayKeyStep> tagPickerKeySteps();
std::span<const OverlayKeyStep> dateEditorKeySteps();

// Lets the given steps decide for the router; a key none of them takes goes on to the focused control.
KeyVerdict handKeyTo(std::span<const OverlayKeyStep> steps, std::string_view unhandled,
                     OverlayKeyContext& context);

} // namespace vorla

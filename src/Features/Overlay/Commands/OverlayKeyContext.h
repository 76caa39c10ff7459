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

// The steps of each block of the overlay's router, in order, and of the palette and the tools whose keys
// come before the overlay-wide ones.
std::span<const OverlayKeyStep> gateAndCommandKeySteps();
std::span<const OverlayKeyStep> textFieldAndPlacesKeySteps();
std::span<const OverlayKeyStep> threadAndListKeySteps();
std::span<const OverlayKeyStep> historyKeySteps();
std::span<const OverlayKeyStep> actionsPaletteKeySteps();
std::span<const OverlayKeyStep> tagPickerKeySteps();
std::span<const OverlayKeyStep> dateEditorKeySteps();

} // namespace vorla

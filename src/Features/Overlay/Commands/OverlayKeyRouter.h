#pragma once

#include "Features/Overlay/Commands/KeyStep.h"
#include "Features/Overlay/Commands/Palette/OverlayActionsPresentation.h"

#include <functional>

namespace vorla {

class AppPreferences;
class FocusedTextControl;
class OverlayFocus;
class OverlaySession;
class ShownActionsPalette;
struct OverlayKeyEvent;

// Decides what every key pressed in the overlay does before any control sees it: run one operation and
// swallow the key, swallow it without effect, or let the focused control have it. One ordered chain of
// steps; the first step that applies decides. The shown actions palette, the tag picker and the reminder or
// snooze editor take the keys before the overlay-wide ones, with steps of their own; History takes them
// once the overlay-wide keys are past. Holds no state: each key reads the session and the focus afresh.
class OverlayKeyRouter {
public:
    struct Services {
        OverlaySession& session;
        OverlayFocus& focus;
        const AppPreferences& preferences;
        // Whether the actions palette is shown; it then takes every key first.
        std::function<bool()> actionsPresented;
        // The shown palette's card, which its keys act on; none while it is on its way out.
        std::function<ShownActionsPalette*()> shownPalette;
        // Opens the actions palette with the requested rows, else those of the current screen and tool.
        ShowActions showActions;
    };

    explicit OverlayKeyRouter(Services services);

    // The deciding step and whether the key was consumed; a key no step takes is passed on.
    KeyDecision handleKey(const OverlayKeyEvent& key, FocusedTextControl* textControl);

private:
    Services m_services;
};

} // namespace vorla

#pragma once

#include "Features/Overlay/Commands/KeyStep.h"

#include <functional>

namespace vorla {

class AppPreferences;
class FocusedTextControl;
class OverlayFocus;
class OverlaySession;
struct OverlayKeyEvent;

// Decides what every key pressed in the overlay does before any control sees it: run one operation and
// swallow the key, swallow it without effect, or let the focused control have it. One ordered chain of
// steps; the first step that applies decides. While History is open the keys go on to its own steps once
// the overlay-wide keys are past. Holds no state: each key reads the session and the focus afresh.
class OverlayKeyRouter {
public:
    struct Services {
        OverlaySession& session;
        OverlayFocus& focus;
        const AppPreferences& preferences;
        // Whether the actions palette is shown; it then takes its keys in its own window.
        std::function<bool()> actionsPresented;
        // Opens the actions palette with the rows of the current screen and tool.
        std::function<void()> showActions;
    };

    explicit OverlayKeyRouter(Services services);

    // The deciding step and whether the key was consumed; a key no step takes is passed on.
    KeyDecision handleKey(const OverlayKeyEvent& key, FocusedTextControl* textControl);

private:
    Services m_services;
};

} // namespace vorla

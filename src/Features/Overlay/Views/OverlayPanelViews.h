#pragma once

#include "Features/Overlay/Commands/Palette/OverlayActionsPresentation.h"

#include <functional>

class QWidget;

namespace vorla {

class OverlayFocus;
class OverlayScene;
class OverlaySession;

// The views the modal panels of the overlay show, one for each: the reminder and snooze editor, the History
// (list and status editor alike), the Places list and the Place editor.
enum class OverlayPanelView { dateEditor, history, places, placeEditor };

// What a panel's view is built with. Each view is given the feature it shows, reads the open tool from the
// scene, closes it through `OverlayCommands`, and moves the keyboard through the focus.
struct OverlayPanelContext {
    OverlaySession& session;
    const OverlayScene& scene;
    OverlayFocus& focus;
    // Opens the actions palette over the overlay, as the panel's "Actions" hint does.
    std::function<void()> showActions;
    // Opens it with an editor's own header and rows, as the reminder and snooze editor does.
    ShowActions showEditorActions;
};

// A new view for the panel, or none where the tool has no view of its own: its panel then shows empty and
// still closes on Escape and on a click beside it. The panel owns the view and deletes it when the panel
// goes or shows another view; the History and Places lists are bounded by their panel's maximum height.
QWidget* makeOverlayPanelView(OverlayPanelView view, const OverlayPanelContext& context);

} // namespace vorla

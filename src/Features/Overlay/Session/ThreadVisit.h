#pragma once

#include "Features/Overlay/Session/Composer/ThreadComposer.h"
#include "Features/Overlay/Session/List/OverlayList.h"
#include "Features/Overlay/Session/OverlaySessionTypes.h"
#include "Features/Overlay/Session/OverlayTool.h"
#include "Features/Overlay/Session/Places/PlacesEditor.h"

#include <optional>

namespace vorla {

// The state of the screen the user left by following a thread link, restored when they return: a snapshot
// across the session's features, so it is the session's own type. No equality.
struct ThreadVisit {
    OverlayScreen screen = OverlayScreen::list();
    // The very tool that was open, with its editor draft.
    std::optional<OverlayTool> tool;
    ThreadComposer::Snapshot composer;
    // Its preferred Place is the thread Place that was followed, focused on return.
    PlacesEditor::Snapshot places;
    OverlayList::Place list;
    bool updatesExpanded = false;
};

} // namespace vorla

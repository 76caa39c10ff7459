#pragma once

namespace vorla {

class HistoryEditor;
class OverlayList;
class OverlayStage;
class OverlayStatusLine;
class PlacesEditor;
class TagEditor;
class ThreadComposer;
class ThreadNavigation;
struct OverlaySessionServices;

// Everything a flow works with: the session's services, the stage it moves, the status line it reports on
// and every feature, all owned by the session, which outlives its flows.
struct SessionParts {
    const OverlaySessionServices& services;
    OverlayStage& stage;
    OverlayStatusLine& status;
    OverlayList& list;
    ThreadComposer& composer;
    TagEditor& tags;
    PlacesEditor& places;
    HistoryEditor& history;
    ThreadNavigation& navigation;
};

} // namespace vorla

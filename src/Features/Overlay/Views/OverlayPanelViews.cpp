/*
 * Chooses and builds the widget a modal panel shows, handing it the parts of the session it works
 * on. Nothing is kept here: each call makes a new widget without passing it a parent, so the
 * caller has to take it over.
 */
#include "Features/Overlay/Views/OverlayPanelViews.h"

#include "Features/Overlay/Commands/OverlayCommands.h"
#include "Features/Overlay/Session/OverlaySession.h"
#include "Features/Overlay/Views/DateEditor/ThreadDateEditorView.h"
#include "Features/Overlay/Views/History/ThreadHistoryView.h"
#include "Features/Overlay/Views/Places/PlaceEditorView.h"
#include "Features/Overlay/Views/Places/PlacesListView.h"

namespace vorla {

QWidget* makeOverlayPanelView(OverlayPanelView view, const OverlayPanelContext& context) {
    OverlaySession& session = context.session;
    const OverlayCommands commands(session, context.focus);
    switch (view) {
    case OverlayPanelView::dateEditor:
        // The editor's view is built around the session's date editor, so without one there is
        // nothing to build and the caller gets null, which it has to handle as an empty panel.
        if (!session.dateEditor()) {
            break;
        }
        return new ThreadDateEditorView(context.scene, session.dateEditor(), commands.dateEditor(),
                                        context.showEditorActions);
    case OverlayPanelView::history:
        return new ThreadHistoryView(context.scene, session.history(), commands, context.focus,
                                     context.showActions);
    case OverlayPanelView::places:
        return new PlacesListView(context.scene, session.places(), session.composer(), commands,
                                  context.focus, context.showActions);
    case OverlayPanelView::placeEditor:
        return new PlaceEditorView(context.scene, session.places(), commands, context.focus,
                                   context.showActions);
    }
    return nullptr;
}

} // namespace vorla

#include "Features/Overlay/Views/OverlayPanelViews.h"

#include "Features/Overlay/Session/OverlaySession.h"
#include "Features/Overlay/Views/History/ThreadHistoryView.h"
#include "Features/Overlay/Views/Places/AddReferenceView.h"
#include "Features/Overlay/Views/Places/ThreadReferencesView.h"
#include "Features/Overlay/Views/Reminders/ThreadDateEditorView.h"

namespace vorla {

QWidget* makeOverlayPanelView(OverlayPanelView view, const OverlayPanelContext& context) {
    switch (view) {
    case OverlayPanelView::dateEditor:
        if (!context.session.dateEditor()) {
            break;
        }
        return new ThreadDateEditorView(context.session, context.session.dateEditor(), context.preferences,
                                        context.showEditorActions);
    case OverlayPanelView::history:
        return new ThreadHistoryView(context.session, context.focus, context.showActions);
    case OverlayPanelView::places:
        return new ThreadReferencesView(context.session, context.focus, context.showActions);
    case OverlayPanelView::placeEditor:
        return new AddReferenceView(context.session, context.focus, context.showActions);
    }
    return nullptr;
}

} // namespace vorla

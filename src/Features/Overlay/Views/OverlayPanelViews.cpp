#include "Features/Overlay/Views/OverlayPanelViews.h"

#include "Features/Overlay/Views/History/ThreadHistoryView.h"
#include "Features/Overlay/Views/Reminders/ThreadDateEditorView.h"

namespace vorla {

QWidget* makeOverlayPanelView(OverlayPanelView view, const OverlayPanelContext& context) {
    switch (view) {
    case OverlayPanelView::dateEditor:
        return new ThreadDateEditorView(context.session, context.preferences, context.focus);
    case OverlayPanelView::history:
        return new ThreadHistoryView(context.session, context.focus, context.showActions);
    case OverlayPanelView::places:
    case OverlayPanelView::placeEditor:
        break;
    }
    return nullptr;
}

} // namespace vorla

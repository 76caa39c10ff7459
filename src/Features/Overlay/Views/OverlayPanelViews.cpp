#include "Features/Overlay/Views/OverlayPanelViews.h"

#include "Features/Overlay/Views/History/ThreadHistoryView.h"

namespace vorla {

QWidget* makeOverlayPanelView(OverlayPanelView view, const OverlayPanelContext& context) {
    switch (view) {
    case OverlayPanelView::history:
        return new ThreadHistoryView(context.session, context.focus, context.showActions);
    case OverlayPanelView::dateEditor:
    case OverlayPanelView::places:
    case OverlayPanelView::placeEditor:
        break;
    }
    return nullptr;
}

} // namespace vorla

#include "Features/Overlay/Views/OverlayPanelViews.h"

#include "Features/Overlay/Views/Places/AddReferenceView.h"
#include "Features/Overlay/Views/Places/ThreadReferencesView.h"

namespace vorla {

QWidget* makeOverlayPanelView(OverlayPanelView view, const OverlayPanelContext& context) {
    switch (view) {
    case OverlayPanelView::dateEditor:
    case OverlayPanelView::history:
        break;
    case OverlayPanelView::places:
        return new ThreadReferencesView(context.session, context.focus, context.showActions);
    case OverlayPanelView::placeEditor:
        return new AddReferenceView(context.session, context.focus, context.showActions);
    }
    return nullptr;
}

} // namespace vorla

#include "Features/Overlay/Views/OverlayPanelViews.h"

namespace vorla {

QWidget* makeOverlayPanelView(OverlayPanelView view, const OverlayPanelContext&) {
    switch (view) {
    case OverlayPanelView::dateEditor:
    case OverlayPanelView::history:
    case OverlayPanelView::places:
    case OverlayPanelView::placeEditor:
        break;
    }
    return nullptr;
}

} // namespace vorla

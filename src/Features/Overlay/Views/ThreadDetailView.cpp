/*
 * A plain, empty widget that keeps none of its arguments and ignores the moment.
 */
#include "Features/Overlay/Views/ThreadDetailView.h"

namespace vorla {

ThreadDetailView::ThreadDetailView(OverlaySession&, AppPreferences&, OverlayFocus&, QWidget* parent)
    : QWidget(parent) {}

void ThreadDetailView::setNow(Date) {}

} // namespace vorla

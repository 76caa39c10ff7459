#pragma once

class QScrollBar;

namespace vorla::slimScrollBar {

// A slim grey thumb on no track, readable on the light and the dark panel alike, without the desktop
// style's arrow buttons: the overlay's scrolling panes all scroll with it.
void apply(QScrollBar& scrollBar);

} // namespace vorla::slimScrollBar

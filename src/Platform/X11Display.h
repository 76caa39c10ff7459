#pragma once

namespace vorla::x11 {

// Whether an X11 display can be opened (DISPLAY is set and the server answers). Qt aborts the process
// when its xcb platform finds no display, so the app asks first and can say why it cannot start.
bool canOpenDisplay();

// Whether the desktop is a Wayland one, where Vorla runs through XWayland and its X11 key grab sees keys
// only while an X11 window has the keyboard.
bool isWaylandSession();

} // namespace vorla::x11

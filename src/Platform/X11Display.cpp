/*
 * Probes the session through a short-lived connection and environment variables, before any Qt
 * application exists.
 */
#include "Platform/X11Display.h"

#include <QByteArray>
#include <QtGlobal>
#include <xcb/xcb.h>

namespace vorla::x11 {

bool canOpenDisplay() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool opened = xcb_connection_has_error(connection) == 0;
    // xcb_connect returns an object even on failure, and it too must be released.
    xcb_disconnect(connection);
    return opened;
}

bool isWaylandSession() {
    return !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") || qgetenv("XDG_SESSION_TYPE") == "wayland";
}

} // namespace vorla::x11

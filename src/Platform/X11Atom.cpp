/*
 * Interns a name in one blocking round trip to the server; the reply is allocated by xcb and freed
 * here on every path, and callers keep the number.
 */
#include "Platform/X11Atom.h"

#include <cstdlib>
#include <cstring>
#include <memory>

namespace vorla::x11 {

xcb_atom_t atom(xcb_connection_t* connection, const char* name) {
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> reply(
        xcb_intern_atom_reply(connection,
                              xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
                              nullptr),
        &free);
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

} // namespace vorla::x11

#pragma once

#include <xcb/xcb.h>

namespace vorla::x11 {

// The atom of that name on the connection's server, made there if it is new; XCB_ATOM_NONE when the server
// does not answer.
xcb_atom_t atom(xcb_connection_t* connection, const char* name);

} // namespace vorla::x11

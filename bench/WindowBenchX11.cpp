/*
 * Drives and observes an X display over one xcb connection: it sends fake key presses, times the
 * repaints of one window and serves a clipboard text. The constructor asks for damage reports on
 * the root's children, old and new, and handleEvents later takes what arrives and passes it to
 * handle, which stamps repaints, watches new windows and answers clipboard requests. Nothing runs
 * in the background, so events are handled only while press, waitUntil or lastOverlayRepaint runs.
 * A caller measures by passing the time that press returns to lastOverlayRepaint. Every other
 * method needs isConnected() to be true first.
 */
#include "WindowBenchX11.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <poll.h>
#include <xcb/xtest.h>

namespace vorla::bench {

namespace {

// xcb hands out replies and events as malloc'ed memory that the caller must free. A null reply,
// which is how a failed request shows, stays null here and has to be tested before use.
template <typename Reply> using Owned = std::unique_ptr<Reply, decltype(&free)>;

template <typename Reply> Owned<Reply> owned(Reply* reply) {
    return Owned<Reply>(reply, &free);
}

// The overlay's window as the launch tests find it: the one top-level window titled just "Vorla".
constexpr QByteArrayView overlayTitle = "Vorla";

} // namespace

// On failure m_connection stays null, which is what isConnected() reports; a connection in error
// still has to be disconnected to release it. The extension data belongs to the connection, so it
// is neither freed here nor read after a disconnect.
WindowBenchX11::WindowBenchX11(const QByteArray& display) {
    xcb_connection_t* connection = xcb_connect(display.constData(), nullptr);
    if (xcb_connection_has_error(connection) != 0) {
        xcb_disconnect(connection);
        return;
    }
    const xcb_query_extension_reply_t* damage = xcb_get_extension_data(connection, &xcb_damage_id);
    const xcb_query_extension_reply_t* test = xcb_get_extension_data(connection, &xcb_test_id);
    if (damage == nullptr || damage->present == 0 || test == nullptr || test->present == 0) {
        xcb_disconnect(connection);
        return;
    }
    m_connection = connection;
    // The server assigns an extension's event numbers at run time, so the number is worked out
    // here from the extension's first event for handle to compare with.
    m_damageEvent = damage->first_event + XCB_DAMAGE_NOTIFY;
    // DAMAGE requires a client to negotiate the version before its other requests, so this
    // precedes the first watch. The answer itself is not needed and is freed at once.
    free(xcb_damage_query_version_reply(m_connection, xcb_damage_query_version(m_connection, 1, 1), nullptr));
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    m_keySymbols = xcb_key_symbols_alloc(m_connection);
    // Every window made from now on is watched as it is made, before anything can be drawn in it.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
    // The mask covers only windows made later, so those that already exist are read from the tree.
    // Asking after the mask is set leaves no gap: a window made in between shows up in the tree,
    // as an event or as both, and m_watched keeps one entry for it.
    if (auto tree =
            owned(xcb_query_tree_reply(m_connection, xcb_query_tree(m_connection, m_root), nullptr))) {
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        for (int index = 0; index < xcb_query_tree_children_length(tree.get()); ++index) {
            watch(children[index]);
        }
    }
    xcb_flush(m_connection);
}

// Both members are null when the constructor gave up. The key symbols were allocated for the
// connection, so they go before it.
WindowBenchX11::~WindowBenchX11() {
    if (m_keySymbols != nullptr) {
        xcb_key_symbols_free(m_keySymbols);
    }
    if (m_connection != nullptr) {
        xcb_disconnect(m_connection);
    }
}

// Needs at least one keysym, as the last one is read with back(). For Control and V it presses
// Control, flushes, reads the clock, presses V and then releases V and Control, so the time
// returned covers the last key alone and not the modifiers before it.
Clock::time_point WindowBenchX11::press(const std::vector<xcb_keysym_t>& keysyms) {
    // Repaints that were already on their way belong to what came before.
    handleEvents(std::chrono::milliseconds(0));
    std::vector<xcb_keycode_t> keys;
    for (const xcb_keysym_t keysym : keysyms) {
        // Several keys may carry one keysym; the first keycode of the list is used.
        const auto codes = owned(xcb_key_symbols_get_keycode(m_keySymbols, keysym));
        keys.push_back(codes ? codes.get()[0] : XCB_NO_SYMBOL);
    }
    // Written as index + 1 because the size is unsigned: size() - 1 would wrap round for an empty
    // list.
    for (std::size_t index = 0; index + 1 < keys.size(); ++index) {
        xcb_test_fake_input(m_connection, XCB_KEY_PRESS, keys[index], XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    }
    xcb_flush(m_connection);
    const Clock::time_point pressed = Clock::now();
    xcb_test_fake_input(m_connection, XCB_KEY_PRESS, keys.back(), XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    for (auto key = keys.rbegin(); key != keys.rend(); ++key) {
        xcb_test_fake_input(m_connection, XCB_KEY_RELEASE, *key, XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
    }
    xcb_flush(m_connection);
    // Events are taken in only by handleEvents, which has not run since the keys were sent, so
    // this forgets earlier repaints and cannot lose one that the keys caused.
    m_lastOverlayRepaint.reset();
    return pressed;
}

void WindowBenchX11::movePointerTo(int x, int y) {
    xcb_test_fake_input(m_connection, XCB_MOTION_NOTIFY, 0, XCB_CURRENT_TIME, m_root, static_cast<int16_t>(x),
                        static_cast<int16_t>(y), 0);
    xcb_flush(m_connection);
}

// The owner is a window that is never mapped; it exists because a selection must belong to a
// window. The text is stored before ownership is claimed, so a request never finds the old one.
// Each call makes a new owner, and answerClipboardRequest refuses requests addressed to an earlier
// one.
void WindowBenchX11::offerClipboard(const QByteArray& text) {
    m_clipboardText = text;
    m_clipboardOwner = xcb_generate_id(m_connection);
    xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, m_clipboardOwner, m_root, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
    xcb_set_selection_owner(m_connection, m_clipboardOwner, atom("CLIPBOARD"), XCB_CURRENT_TIME);
    xcb_flush(m_connection);
}

bool WindowBenchX11::isManaged() {
    const auto property = owned(xcb_get_property_reply(
        m_connection,
        xcb_get_property(m_connection, 0, m_root, atom("_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW, 0, 1),
        nullptr));
    // The property holds one window id of 32 bits, hence 4 bytes. When no window manager has set
    // it, the reply still comes, with a length of 0.
    return property && xcb_get_property_value_length(property.get()) == 4;
}

bool WindowBenchX11::overlayShown() {
    return overlayWindow().has_value();
}

bool WindowBenchX11::overlayHasKeyboard() {
    const std::optional<xcb_window_t> overlay = overlayWindow();
    const auto focus =
        owned(xcb_get_input_focus_reply(m_connection, xcb_get_input_focus(m_connection), nullptr));
    return overlay && focus && focus->focus == *overlay;
}

// The condition is tested before the clock, so it is evaluated at least once even with a cap of 0,
// and success at the deadline still counts. Between tests, events are handled for about 10 ms,
// which keeps clipboard requests answered while the bench waits.
bool WindowBenchX11::waitUntil(const std::function<bool()>& done, std::chrono::milliseconds cap) {
    const Clock::time_point deadline = Clock::now() + cap;
    while (!done()) {
        if (Clock::now() >= deadline) {
            return false;
        }
        handleEvents(std::chrono::milliseconds(10));
    }
    return true;
}

std::optional<Clock::time_point> WindowBenchX11::lastOverlayRepaint(Clock::time_point since,
                                                                    std::chrono::milliseconds quiet,
                                                                    std::chrono::milliseconds cap) {
    // The cap counts from `since`, not from this call, so time spent between the press and the
    // call uses it up.
    const Clock::time_point deadline = since + cap;
    for (;;) {
        const Clock::time_point now = Clock::now();
        // With a quiet time of 100 ms and repaints 20 and 60 ms after `since`, the first check at
        // 160 ms or later returns the moment at 60 ms. The quiet time only decides when to stop
        // and is not part of the result.
        if (m_lastOverlayRepaint && *m_lastOverlayRepaint >= since && now - *m_lastOverlayRepaint >= quiet) {
            return m_lastOverlayRepaint;
        }
        if (now >= deadline) {
            // At the cap, a window that is still repainting yields its latest repaint so far,
            // although it never went quiet.
            return m_lastOverlayRepaint && *m_lastOverlayRepaint >= since ? m_lastOverlayRepaint
                                                                          : std::nullopt;
        }
        handleEvents(std::chrono::milliseconds(5));
    }
}

// The poll only waits for the socket, and the loop then empties the queue, including events that
// xcb read while it waited for a reply. A wait of 0 takes just what is already there.
void WindowBenchX11::handleEvents(std::chrono::milliseconds wait) {
    pollfd socket{xcb_get_file_descriptor(m_connection), POLLIN, 0};
    ::poll(&socket, 1, static_cast<int>(wait.count()));
    while (xcb_generic_event_t* polled = xcb_poll_for_event(m_connection)) {
        const auto event = owned(polled);
        // The time is taken before handle runs, because handle may ask the server for a window's
        // title and that round trip must not count towards the repaint.
        handle(*event, Clock::now());
    }
}

void WindowBenchX11::handle(const xcb_generic_event_t& event, Clock::time_point arrived) {
    // The top bit marks an event that another client sent with SendEvent; without it both kinds
    // compare equal to the plain type.
    const uint8_t type = event.response_type & ~0x80;
    if (type == m_damageEvent) {
        const auto& damage = reinterpret_cast<const xcb_damage_notify_event_t&>(event);
        if (isOverlay(damage.drawable)) {
            m_lastOverlayRepaint = arrived;
        }
    } else if (type == XCB_CREATE_NOTIFY) {
        watch(reinterpret_cast<const xcb_create_notify_event_t&>(event).window);
        // The request for damage reports would otherwise stay in xcb's buffer, and the new window
        // could draw without a report.
        xcb_flush(m_connection);
    } else if (type == XCB_SELECTION_REQUEST) {
        answerClipboardRequest(reinterpret_cast<const xcb_selection_request_event_t&>(event));
    }
}

// Raw rectangles are reported for every drawing without the damage being subtracted in between, as
// the other levels need. Entries are never removed, so m_watched may name windows that are gone.
// The id stays valid when a window manager puts the window into a frame.
void WindowBenchX11::watch(xcb_window_t window) {
    xcb_damage_create(m_connection, xcb_generate_id(m_connection), window,
                      XCB_DAMAGE_REPORT_LEVEL_RAW_RECTANGLES);
    m_watched.emplace(window, std::nullopt);
}

// Whether a window is titled as the overlay's is known once its title is set; until then it is asked again.
bool WindowBenchX11::isOverlay(xcb_window_t window) {
    const auto watched = m_watched.find(window);
    if (watched == m_watched.end()) {
        return false;
    }
    if (!watched->second) {
        const auto name = owned(xcb_get_property_reply(
            m_connection,
            xcb_get_property(m_connection, 0, window, XCB_ATOM_WM_NAME, XCB_GET_PROPERTY_TYPE_ANY, 0, 64),
            nullptr));
        const QByteArrayView title =
            name ? QByteArrayView(static_cast<const char*>(xcb_get_property_value(name.get())),
                                  xcb_get_property_value_length(name.get()))
                 : QByteArrayView();
        if (!title.isEmpty()) {
            // The first title that is not empty settles the answer for good, and the match is
            // exact: "Vorla" gives true, "Vorla Settings" gives false. A window without a title
            // stays undecided.
            watched->second = title == overlayTitle;
        }
    }
    return watched->second.value_or(false);
}

// Qt names its hidden helper windows after the application as well: the overlay's is the one on screen.
std::optional<xcb_window_t> WindowBenchX11::overlayWindow() {
    for (const auto& watched : m_watched) {
        const xcb_window_t window = watched.first;
        if (!isOverlay(window)) {
            continue;
        }
        const auto attributes = owned(xcb_get_window_attributes_reply(
            m_connection, xcb_get_window_attributes(m_connection, window), nullptr));
        // Viewable means that the window and all its ancestors are mapped, so a window inside an
        // unmapped frame does not count. A destroyed window gives no reply and is passed over.
        if (attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE) {
            return window;
        }
    }
    return std::nullopt;
}

// Each request gets a notification, even a refused one, since the requestor waits for it; a
// property of None in it means refusal. The data is written to the requestor's window before the
// notification goes out, so it is there to be read.
void WindowBenchX11::answerClipboardRequest(const xcb_selection_request_event_t& request) {
    const xcb_atom_t utf8 = atom("UTF8_STRING");
    const xcb_atom_t plainUtf8 = atom("text/plain;charset=utf-8");
    const xcb_atom_t targets = atom("TARGETS");
    // Older clients may leave the property out; by convention the target's atom then names it.
    xcb_atom_t property = request.property == XCB_ATOM_NONE ? request.target : request.property;
    if (request.owner != m_clipboardOwner) {
        property = XCB_ATOM_NONE;
    } else if (request.target == targets) {
        const std::array<xcb_atom_t, 4> offered{targets, utf8, plainUtf8, XCB_ATOM_STRING};
        // The length counts items of the given format: 4 atoms of 32 bits here, and single bytes
        // for the text below.
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_ATOM,
                            32, offered.size(), offered.data());
    } else if (request.target == utf8 || request.target == plainUtf8 || request.target == XCB_ATOM_STRING) {
        xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, request.requestor, property, request.target,
                            8, static_cast<uint32_t>(m_clipboardText.size()), m_clipboardText.constData());
    } else {
        property = XCB_ATOM_NONE;
    }
    xcb_selection_notify_event_t notify{};
    notify.response_type = XCB_SELECTION_NOTIFY;
    notify.time = request.time;
    notify.requestor = request.requestor;
    notify.selection = request.selection;
    notify.target = request.target;
    notify.property = property;
    xcb_send_event(m_connection, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&notify));
    xcb_flush(m_connection);
}

// Each call is a round trip to the server. The 0 asks for the atom to be created if it does not
// exist, so None comes back only when the request fails.
xcb_atom_t WindowBenchX11::atom(const char* name) {
    const auto reply = owned(xcb_intern_atom_reply(
        m_connection, xcb_intern_atom(m_connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
        nullptr));
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

} // namespace vorla::bench

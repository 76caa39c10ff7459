/*
 * Turns a key code and modifiers into passive key grabs on the root window and reports matching
 * presses through a signal. Grabbing and listening are separate: grab() registers the combination
 * with the X server, while installHandler() puts the native event filter in place that receives
 * the resulting events. The filter compares each root key event with the list of held grabs and
 * passes presses and releases through a shared repeat state before emitting. Without an X11
 * connection, both steps fail with an error and the object stays inert.
 */
#include "Platform/X11HotKeyGrabber.h"

#include "Foundation/LogCategories.h"

#include <QGuiApplication>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

namespace vorla {
namespace {

constexpr xcb_keysym_t numLockSymbol = 0xff7f;

// Command is Ctrl, Option is Alt, Control is Super, as Qt maps them on the Mac.
std::uint16_t x11Modifiers(KeyModifiers modifiers) {
    // The bits combine into one mask: command with shift gives 0x04 | 0x01 = 0x05.
    const std::pair<KeyModifier, std::uint16_t> table[] = {{KeyModifier::command, XCB_MOD_MASK_CONTROL},
                                                           {KeyModifier::shift, XCB_MOD_MASK_SHIFT},
                                                           {KeyModifier::option, XCB_MOD_MASK_1},
                                                           {KeyModifier::control, XCB_MOD_MASK_4}};
    std::uint16_t mask = 0;
    for (const auto& [flag, x11] : table) {
        if (modifiers.testFlag(flag)) {
            mask |= x11;
        }
    }
    return mask;
}

} // namespace

X11HotKeyGrabber::X11HotKeyGrabber(QObject* parent)
    : HotKeyGrabber(parent) {
    // The offscreen platform answers with an interface but no connection.
    if (auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>(); x11 && x11->connection()) {
        m_connection = x11->connection();
        m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
        m_symbols = xcb_key_symbols_alloc(m_connection);
    }
}

X11HotKeyGrabber::~X11HotKeyGrabber() {
    // Ungrabbing looks up Num Lock in m_symbols, so the table is freed only after this loop.
    // Without a connection the list is empty, since grab() refuses early.
    for (const Grab& grab : std::as_const(m_grabs)) {
        ungrab(grab);
    }
    removeHandler();
    if (m_symbols != nullptr) {
        xcb_key_symbols_free(m_symbols);
    }
}

std::expected<void, int> X11HotKeyGrabber::installHandler() {
    if (m_connection == nullptr) {
        qCWarning(logs::hotKey) << "No X11 connection: the hot key cannot be watched.";
        return std::unexpected(noX11Connection);
    }
    // Repeated calls install the filter once.
    if (!m_handlerInstalled) {
        qApp->installNativeEventFilter(this);
        m_handlerInstalled = true;
    }
    return {};
}

void X11HotKeyGrabber::removeHandler() {
    if (m_handlerInstalled) {
        qApp->removeNativeEventFilter(this);
        m_handlerInstalled = false;
        // Releases go unseen while the filter is out, so no key state is carried over to the next
        // installation.
        m_repeats.reset();
    }
}

// Finds the modifier bits that Caps Lock and Num Lock set. Num Lock has no fixed bit, so its key
// is searched for in the server's modifier mapping on each call; Mod2 is assumed when the mapping
// or the key can't be found.
std::uint16_t X11HotKeyGrabber::lockModifiers() const {
    std::uint16_t numLock = XCB_MOD_MASK_2;
    std::unique_ptr<xcb_get_modifier_mapping_reply_t, decltype(&free)> mapping(
        xcb_get_modifier_mapping_reply(m_connection, xcb_get_modifier_mapping(m_connection), nullptr), &free);
    std::unique_ptr<xcb_keycode_t, decltype(&free)> numLockKeys(
        xcb_key_symbols_get_keycode(m_symbols, numLockSymbol), &free);
    if (mapping && numLockKeys) {
        const xcb_keycode_t* keys = xcb_get_modifier_mapping_keycodes(mapping.get());
        const int perModifier = mapping->keycodes_per_modifier;
        // The mapping has eight rows, one per modifier bit, each with perModifier slots where 0 is
        // an empty one. With four slots per row, index 17 lies in row 4, which gives 1 << 4 =
        // 0x10, Mod2.
        for (int index = 0; index < 8 * perModifier; ++index) {
            if (keys[index] != 0 && keys[index] == *numLockKeys) {
                numLock = static_cast<std::uint16_t>(1U << (index / perModifier));
            }
        }
    }
    return XCB_MOD_MASK_LOCK | numLock;
}

// Succeeds only as a whole: either all variants on all keys are grabbed and the grab is listed, or
// none is kept and an error code is returned.
HotKeyGrabResult X11HotKeyGrabber::grab(quint32 keyCode, KeyModifiers modifiers) {
    constexpr int badValue = 2;
    if (m_connection == nullptr) {
        return std::unexpected(noX11Connection);
    }
    const std::optional<quint32> symbol = keyCodes::x11KeySymbol(int(keyCode));
    std::unique_ptr<xcb_keycode_t, decltype(&free)> keys(
        symbol ? xcb_key_symbols_get_keycode(m_symbols, *symbol) : nullptr, &free);
    Grab grab{HotKeyGrab{m_nextGrab}, {}, x11Modifiers(modifiers)};
    // One symbol may sit on several keys, so each is taken. The list ends with XCB_NO_SYMBOL and
    // is null when nothing was found.
    for (const xcb_keycode_t* key = keys.get(); key != nullptr && *key != XCB_NO_SYMBOL; ++key) {
        grab.keyCodes << *key;
    }
    if (grab.keyCodes.isEmpty()) {
        qCWarning(logs::hotKey) << "No key of this keyboard types the hot key's key code" << keyCode;
        return std::unexpected(badValue);
    }

    const std::uint16_t locks = lockModifiers();
    QList<xcb_void_cookie_t> cookies;
    for (const std::uint8_t key : std::as_const(grab.keyCodes)) {
        // X compares modifiers exactly, so an active lock would defeat a plain grab. With locks at
        // 0x12, the variants add 0, 0x02, 0x10 and 0x12.
        for (const std::uint16_t variant : {std::uint16_t(0), std::uint16_t(locks & XCB_MOD_MASK_LOCK),
                                            std::uint16_t(locks & ~XCB_MOD_MASK_LOCK), locks}) {
            // Events go to the root window even while one of Vorla's own windows has the keyboard, so
            // the combination toggles the overlay from inside it as well.
            cookies << xcb_grab_key_checked(m_connection, 0, m_root, grab.modifiers | variant, key,
                                            XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        }
    }
    int failure = 0;
    // Checked only after all requests are queued, which avoids a wait per grab. The loop runs on
    // after an error so that each cookie is collected; the first code is the one reported.
    for (const xcb_void_cookie_t cookie : std::as_const(cookies)) {
        std::unique_ptr<xcb_generic_error_t, decltype(&free)> error(xcb_request_check(m_connection, cookie),
                                                                    &free);
        if (error && failure == 0) {
            failure = error->error_code;
        }
    }
    if (failure != 0) {
        qCWarning(logs::hotKey) << "The X server refused the hot key grab with error" << failure;
        ungrab(grab);
        return std::unexpected(failure);
    }
    m_grabs << grab;
    ++m_nextGrab;
    return grab.id;
}

// An id that isn't in the list is ignored.
void X11HotKeyGrabber::release(HotKeyGrab grab) {
    const auto found = std::ranges::find(m_grabs, grab, &Grab::id);
    if (found != m_grabs.end()) {
        ungrab(*found);
        m_grabs.erase(found);
    }
}

void X11HotKeyGrabber::ungrab(const Grab& grab) {
    const std::uint16_t locks = lockModifiers();
    for (const std::uint8_t key : grab.keyCodes) {
        for (const std::uint16_t variant : {std::uint16_t(0), std::uint16_t(locks & XCB_MOD_MASK_LOCK),
                                            std::uint16_t(locks & ~XCB_MOD_MASK_LOCK), locks}) {
            xcb_ungrab_key(m_connection, key, m_root, grab.modifiers | variant);
        }
    }
    // Ungrab requests are unchecked and would otherwise sit in the output buffer.
    xcb_flush(m_connection);
}

bool X11HotKeyGrabber::matches(std::uint8_t keyCode, std::uint16_t state) const {
    // Only the keyboard modifiers count, and the locks never do.
    const std::uint16_t held = state & 0xff & ~lockModifiers();
    return std::ranges::any_of(
        m_grabs, [&](const Grab& grab) { return grab.modifiers == held && grab.keyCodes.contains(keyCode); });
}

bool X11HotKeyGrabber::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    // The top bit marks events sent by another client and isn't part of the type.
    const std::uint8_t type = event->response_type & 0x7f;
    // The symbol table is a cached copy of the keyboard layout and must follow its changes for
    // later lookups. Qt still gets the event.
    if (type == XCB_MAPPING_NOTIFY) {
        xcb_refresh_keyboard_mapping(m_symbols, reinterpret_cast<xcb_mapping_notify_event_t*>(
                                                    const_cast<xcb_generic_event_t*>(event)));
        return false;
    }
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) {
        return false;
    }
    const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
    // Key events reported for other windows are ordinary typing and are left to Qt.
    if (key->event != m_root) {
        return false;
    }
    if (type == XCB_KEY_RELEASE) {
        // Taken before any modifier check, because the modifiers may be let go before the key
        // itself.
        m_repeats.release(key->detail, key->time);
        return true;
    }
    if (!matches(key->detail, key->state)) {
        return true;
    }
    if (m_repeats.press(key->detail, key->time)) {
        // Copied out because the event doesn't outlive this call, while the timer runs later.
        const std::uint32_t time = key->time;
        // Reported on the next turn of the event loop, outside the X event dispatch.
        QTimer::singleShot(0, this, [this, time] { Q_EMIT pressed(time); });
    }
    return true;
}

} // namespace vorla

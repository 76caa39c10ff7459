#include "Platform/X11HotKeyGrabber.h"

#include "Foundation/LogCategories.h"

#include <QGuiApplication>
#include <QHash>
#include <QTimer>
#include <algorithm>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>

namespace vorla {
namespace {

constexpr xcb_keysym_t numLockSymbol = 0xff7f;

// The stored virtual key codes, which name positions of the Mac's US keyboard, as the X11 key symbols of
// those positions; the server's key map turns a symbol into the key that types it.
const QHash<quint32, xcb_keysym_t>& keySymbols() {
    static const QHash<quint32, xcb_keysym_t> symbols = [] {
        QHash<quint32, xcb_keysym_t> table{
            {0, 'a'},      {1, 's'},      {2, 'd'},      {3, 'f'},      {4, 'h'},      {5, 'g'},
            {6, 'z'},      {7, 'x'},      {8, 'c'},      {9, 'v'},      {11, 'b'},     {12, 'q'},
            {13, 'w'},     {14, 'e'},     {15, 'r'},     {16, 'y'},     {17, 't'},     {18, '1'},
            {19, '2'},     {20, '3'},     {21, '4'},     {22, '6'},     {23, '5'},     {24, '='},
            {25, '9'},     {26, '7'},     {27, '-'},     {28, '8'},     {29, '0'},     {30, ']'},
            {31, 'o'},     {32, 'u'},     {33, '['},     {34, 'i'},     {35, 'p'},     {37, 'l'},
            {38, 'j'},     {39, '\''},    {40, 'k'},     {41, ';'},     {42, '\\'},    {43, ','},
            {44, '/'},     {45, 'n'},     {46, 'm'},     {47, '.'},     {49, ' '},     {50, '`'},
            {36, 0xff0d},  {48, 0xff09},  {51, 0xff08},  {53, 0xff1b},  {117, 0xffff}, {114, 0xff63},
            {115, 0xff50}, {119, 0xff57}, {116, 0xff55}, {121, 0xff56}, {123, 0xff51}, {124, 0xff53},
            {126, 0xff52}, {125, 0xff54}, {76, 0xff8d},  {65, 0xffae},  {67, 0xffaa},  {69, 0xffab},
            {75, 0xffaf},  {78, 0xffad},  {81, 0xffbd},
        };
        const quint32 functionKeys[] = {122, 120, 99,  118, 96,  97,  98, 100, 101, 109,
                                        103, 111, 105, 107, 113, 106, 64, 79,  80,  90};
        for (xcb_keysym_t index = 0; const quint32 keyCode : functionKeys) {
            table.insert(keyCode, 0xffbe + index++);
        }
        const quint32 keypadDigits[] = {82, 83, 84, 85, 86, 87, 88, 89, 91, 92};
        for (xcb_keysym_t index = 0; const quint32 keyCode : keypadDigits) {
            table.insert(keyCode, 0xffb0 + index++);
        }
        return table;
    }();
    return symbols;
}

// Command is Ctrl, Option is Alt, Control is Super, as Qt maps them on the Mac.
std::uint16_t x11Modifiers(quint32 modifiers) {
    const std::pair<quint32, std::uint16_t> table[] = {{256, XCB_MOD_MASK_CONTROL},
                                                       {512, XCB_MOD_MASK_SHIFT},
                                                       {2048, XCB_MOD_MASK_1},
                                                       {4096, XCB_MOD_MASK_4}};
    std::uint16_t mask = 0;
    for (const auto& [flag, x11] : table) {
        if ((modifiers & flag) != 0) {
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
        m_repeats.reset();
    }
}

std::uint16_t X11HotKeyGrabber::lockModifiers() const {
    std::uint16_t numLock = XCB_MOD_MASK_2;
    std::unique_ptr<xcb_get_modifier_mapping_reply_t, decltype(&free)> mapping(
        xcb_get_modifier_mapping_reply(m_connection, xcb_get_modifier_mapping(m_connection), nullptr), &free);
    std::unique_ptr<xcb_keycode_t, decltype(&free)> numLockKeys(
        xcb_key_symbols_get_keycode(m_symbols, numLockSymbol), &free);
    if (mapping && numLockKeys) {
        const xcb_keycode_t* keys = xcb_get_modifier_mapping_keycodes(mapping.get());
        const int perModifier = mapping->keycodes_per_modifier;
        for (int index = 0; index < 8 * perModifier; ++index) {
            if (keys[index] != 0 && keys[index] == *numLockKeys) {
                numLock = static_cast<std::uint16_t>(1U << (index / perModifier));
            }
        }
    }
    return XCB_MOD_MASK_LOCK | numLock;
}

HotKeyGrabResult X11HotKeyGrabber::grab(quint32 keyCode, quint32 modifiers) {
    constexpr int badValue = 2;
    if (m_connection == nullptr) {
        return std::unexpected(noX11Connection);
    }
    const auto symbol = keySymbols().constFind(keyCode);
    std::unique_ptr<xcb_keycode_t, decltype(&free)> keys(
        symbol == keySymbols().constEnd() ? nullptr : xcb_key_symbols_get_keycode(m_symbols, *symbol), &free);
    Grab grab{HotKeyGrab{m_nextGrab}, {}, x11Modifiers(modifiers)};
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
        for (const std::uint16_t variant : {std::uint16_t(0), std::uint16_t(locks & XCB_MOD_MASK_LOCK),
                                            std::uint16_t(locks & ~XCB_MOD_MASK_LOCK), locks}) {
            // Events go to the root window even while one of Vorla's own windows has the keyboard, so
            // the combination toggles the overlay from inside it as well.
            cookies << xcb_grab_key_checked(m_connection, 0, m_root, grab.modifiers | variant, key,
                                            XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
        }
    }
    int failure = 0;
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
    const std::uint8_t type = event->response_type & 0x7f;
    if (type == XCB_MAPPING_NOTIFY) {
        xcb_refresh_keyboard_mapping(m_symbols, reinterpret_cast<xcb_mapping_notify_event_t*>(
                                                    const_cast<xcb_generic_event_t*>(event)));
        return false;
    }
    if (type != XCB_KEY_PRESS && type != XCB_KEY_RELEASE) {
        return false;
    }
    const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
    if (key->event != m_root) {
        return false;
    }
    if (type == XCB_KEY_RELEASE) {
        m_repeats.release(key->detail, key->time);
        return true;
    }
    if (!matches(key->detail, key->state)) {
        return true;
    }
    if (m_repeats.press(key->detail, key->time)) {
        const std::uint32_t time = key->time;
        // Reported on the next turn of the event loop, outside the X event dispatch.
        QTimer::singleShot(0, this, [this, time] { Q_EMIT pressed(time); });
    }
    return true;
}

} // namespace vorla

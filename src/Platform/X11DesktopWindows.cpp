#include "Platform/X11DesktopWindows.h"

#include "Platform/X11Atom.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWindow>
#include <algorithm>
#include <iterator>
#include <memory>
#include <unistd.h>
#include <xcb/xcb.h>

namespace vorla {
namespace {

template <typename T> using Reply = std::unique_ptr<T, decltype(&free)>;

// X11 speaks in device pixels; Qt places windows in its own, scaled ones.
qreal devicePixelRatio() {
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen != nullptr ? screen->devicePixelRatio() : 1.0;
}

} // namespace

X11DesktopWindows::X11DesktopWindows(QObject* parent)
    : DesktopWindows(parent) {
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    if (x11 == nullptr || x11->connection() == nullptr) {
        return;
    }
    m_connection = x11->connection();
    m_root = xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root;
    m_activeWindowAtom = x11::atom(m_connection, "_NET_ACTIVE_WINDOW");
    m_pidAtom = x11::atom(m_connection, "_NET_WM_PID");
    m_windowManagerCheckAtom = x11::atom(m_connection, "_NET_SUPPORTING_WM_CHECK");
    m_userTimeAtom = x11::atom(m_connection, "_NET_WM_USER_TIME");
    m_userTimeWindowAtom = x11::atom(m_connection, "_NET_WM_USER_TIME_WINDOW");
    m_stateAtom = x11::atom(m_connection, "_NET_WM_STATE");
    m_skipTaskbarAtom = x11::atom(m_connection, "_NET_WM_STATE_SKIP_TASKBAR");
    m_skipPagerAtom = x11::atom(m_connection, "_NET_WM_STATE_SKIP_PAGER");

    // Changes of the active window arrive as property changes of the root window; keep whatever else
    // Qt listens to there.
    const Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(m_connection, xcb_get_window_attributes(m_connection, m_root),
                                        nullptr),
        &free);
    const std::uint32_t mask =
        (attributes ? attributes->your_event_mask : 0) | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(m_connection, m_root, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(m_connection);
    qApp->installNativeEventFilter(this);
}

X11DesktopWindows::~X11DesktopWindows() {
    if (m_connection != nullptr) {
        qApp->removeNativeEventFilter(this);
    }
}

std::optional<std::uint32_t> X11DesktopWindows::cardinal(std::uint32_t window, std::uint32_t property,
                                                         std::uint32_t type) const {
    const Reply<xcb_get_property_reply_t> reply(
        xcb_get_property_reply(m_connection, xcb_get_property(m_connection, 0, window, property, type, 0, 1),
                               nullptr),
        &free);
    if (!reply || reply->type != type || reply->format != 32 ||
        xcb_get_property_value_length(reply.get()) < 4) {
        return std::nullopt;
    }
    return *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
}

std::uint32_t X11DesktopWindows::activeWindow() const {
    return cardinal(m_root, m_activeWindowAtom, XCB_ATOM_WINDOW).value_or(XCB_WINDOW_NONE);
}

std::optional<QRect> X11DesktopWindows::activeWindowFrame() const {
    if (m_connection == nullptr) {
        return std::nullopt;
    }
    const std::uint32_t window = activeWindow();
    if (window == XCB_WINDOW_NONE) {
        return std::nullopt;
    }
    const Reply<xcb_get_geometry_reply_t> geometry(
        xcb_get_geometry_reply(m_connection, xcb_get_geometry(m_connection, window), nullptr), &free);
    const Reply<xcb_translate_coordinates_reply_t> origin(
        xcb_translate_coordinates_reply(
            m_connection, xcb_translate_coordinates(m_connection, window, m_root, 0, 0), nullptr),
        &free);
    if (!geometry || !origin) {
        return std::nullopt;
    }
    const qreal ratio = devicePixelRatio();
    return QRectF(origin->dst_x / ratio, origin->dst_y / ratio, geometry->width / ratio,
                  geometry->height / ratio)
        .toRect();
}

void X11DesktopWindows::activate(QWindow& window, std::optional<quint32> userTime) {
    if (m_connection == nullptr || !userTime) {
        // Qt asks the window manager itself, with the time of the last input it saw.
        window.requestActivate();
        return;
    }
    const auto id = static_cast<std::uint32_t>(window.winId());
    // Focus-stealing prevention compares the window's last user time with that of the active window;
    // Qt may keep that time on a helper window of its own.
    const std::uint32_t timeWindow = cardinal(id, m_userTimeWindowAtom, XCB_ATOM_WINDOW).value_or(id);
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, timeWindow, m_userTimeAtom, XCB_ATOM_CARDINAL,
                        32, 1, &*userTime);
    if (hasWindowManager()) {
        xcb_client_message_event_t request{};
        request.response_type = XCB_CLIENT_MESSAGE;
        request.format = 32;
        request.window = id;
        request.type = m_activeWindowAtom;
        request.data.data32[0] = 1; // asked by an application
        request.data.data32[1] = *userTime;
        request.data.data32[2] = activeWindow();
        xcb_send_event(m_connection, 0, m_root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&request));
    } else {
        // No window manager hands out the focus: the app takes it, as the user's press allows.
        const std::uint32_t above = XCB_STACK_MODE_ABOVE;
        xcb_configure_window(m_connection, id, XCB_CONFIG_WINDOW_STACK_MODE, &above);
        xcb_set_input_focus(m_connection, XCB_INPUT_FOCUS_PARENT, id, *userTime);
    }
    xcb_flush(m_connection);
}

bool X11DesktopWindows::hasWindowManager() const {
    // A window manager that ended without cleaning up leaves the root's property behind; the check window
    // names itself only while it lives.
    const std::optional<std::uint32_t> check = cardinal(m_root, m_windowManagerCheckAtom, XCB_ATOM_WINDOW);
    return check && cardinal(*check, m_windowManagerCheckAtom, XCB_ATOM_WINDOW) == check;
}

bool X11DesktopWindows::isOnScreen(const QWindow& window) const {
    if (m_connection == nullptr) {
        return window.isVisible() && window.windowState() != Qt::WindowMinimized;
    }
    const Reply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(
            m_connection, xcb_get_window_attributes(m_connection, static_cast<std::uint32_t>(window.winId())),
            nullptr),
        &free);
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

void X11DesktopWindows::keepOutOfTaskbar(QWindow& window) {
    if (m_connection == nullptr) {
        return;
    }
    // Set on the window before it is mapped, where the window manager reads it; Qt adds its own states
    // (above others) to these when it maps the window.
    const std::uint32_t states[] = {m_skipTaskbarAtom, m_skipPagerAtom};
    xcb_change_property(m_connection, XCB_PROP_MODE_REPLACE, static_cast<std::uint32_t>(window.winId()),
                        m_stateAtom, XCB_ATOM_ATOM, 32, std::size(states), states);
    xcb_flush(m_connection);
}

bool X11DesktopWindows::isOwnWindow(std::uint32_t window) const {
    const QWindowList windows = QGuiApplication::allWindows();
    if (std::ranges::any_of(windows,
                            [&](const QWindow* own) { return own->handle() && own->winId() == window; })) {
        return true;
    }
    const std::optional<std::uint32_t> pid = cardinal(window, m_pidAtom, XCB_ATOM_CARDINAL);
    return pid && *pid == static_cast<std::uint32_t>(getpid());
}

bool X11DesktopWindows::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) {
    if (eventType != "xcb_generic_event_t") {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    if ((event->response_type & 0x7f) != XCB_PROPERTY_NOTIFY) {
        return false;
    }
    const auto* change = reinterpret_cast<const xcb_property_notify_event_t*>(event);
    if (change->window == m_root && change->atom == m_activeWindowAtom) {
        const std::uint32_t window = activeWindow();
        if (window != XCB_WINDOW_NONE && !isOwnWindow(window)) {
            Q_EMIT otherApplicationActivated();
        }
    }
    // Qt follows root properties too.
    return false;
}

} // namespace vorla

#pragma once

#include "LaunchFixture.h"

#include <QFile>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QString>
#include <QStringList>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <xcb/xcb.h>

namespace vorla {

// Runs xdotool, the user's hands on the X display (the test's own, or the one named), and returns what it
// printed.
inline QString xdotool(const QStringList& arguments, const QString& display = {}) {
    QProcess process;
    if (!display.isEmpty()) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("DISPLAY"), display);
        process.setProcessEnvironment(environment);
    }
    process.start(QStringLiteral("xdotool"), arguments);
    process.waitForFinished(timeoutMilliseconds);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The overlay's window while it is on screen.
inline std::optional<QString> shownOverlay(const QString& display = {}) {
    const QString found = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                   QStringLiteral("--name"), QStringLiteral("^Vorla$")},
                                  display);
    return found.isEmpty() ? std::nullopt : std::optional(found.section(u'\n', 0, 0));
}

// The names of a window's _NET_WM_STATE atoms.
inline QStringList windowStates(const QString& window) {
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(xcb_connect(nullptr, nullptr),
                                                                            &xcb_disconnect);
    const char name[] = "_NET_WM_STATE";
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> atom(
        xcb_intern_atom_reply(connection.get(), xcb_intern_atom(connection.get(), 0, sizeof(name) - 1, name),
                              nullptr),
        &free);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> property(
        xcb_get_property_reply(
            connection.get(),
            xcb_get_property(connection.get(), 0, window.toUInt(), atom->atom, XCB_ATOM_ATOM, 0, 64),
            nullptr),
        &free);
    QStringList names;
    if (!property) {
        return names;
    }
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(property.get()));
    for (int index = 0; index < xcb_get_property_value_length(property.get()) / 4; ++index) {
        std::unique_ptr<xcb_get_atom_name_reply_t, decltype(&free)> atomName(
            xcb_get_atom_name_reply(connection.get(), xcb_get_atom_name(connection.get(), atoms[index]),
                                    nullptr),
            &free);
        if (atomName) {
            names << QString::fromLatin1(xcb_get_atom_name_name(atomName.get()),
                                         xcb_get_atom_name_name_length(atomName.get()));
        }
    }
    return names;
}

// A window's picture once it has been painted: a window that is mapped but not yet painted grabs as black.
inline std::optional<QPixmap> paintedWindow(const QString& window) {
    QPixmap picture;
    const bool painted = QTest::qWaitFor(
        [&] {
            picture = QGuiApplication::primaryScreen()->grabWindow(window.toULongLong());
            const QImage image = picture.toImage();
            return !image.isNull() && image.pixelColor(image.width() / 2, image.height() / 2) != Qt::black;
        },
        timeoutMilliseconds);
    return painted ? std::optional(picture) : std::nullopt;
}

// The test's own X11 client, apart from Qt's: it holds grabs as another application would.
class X11Client {
public:
    // The space bar and the K key of the evdev key map Xvfb starts with.
    static constexpr xcb_keycode_t spaceKey = 65;
    static constexpr xcb_keycode_t kKey = 45;

    X11Client()
        : m_connection(xcb_connect(nullptr, nullptr))
        , m_root(xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root) {}
    ~X11Client() { xcb_disconnect(m_connection); }
    X11Client(const X11Client&) = delete;
    X11Client& operator=(const X11Client&) = delete;

    // The key with the modifiers and each lock variant, as any launcher holds a combination; false when
    // another client holds any of them.
    bool grab(xcb_keycode_t key, std::uint16_t modifiers) {
        bool grabbed = true;
        for (const std::uint16_t locks : lockVariants) {
            const xcb_void_cookie_t cookie = xcb_grab_key_checked(
                m_connection, 0, m_root, modifiers | locks, key, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
            std::unique_ptr<xcb_generic_error_t, decltype(&free)> error(
                xcb_request_check(m_connection, cookie), &free);
            grabbed = grabbed && !error;
        }
        return grabbed;
    }

    void ungrab(xcb_keycode_t key, std::uint16_t modifiers) {
        for (const std::uint16_t locks : lockVariants) {
            xcb_ungrab_key(m_connection, key, m_root, modifiers | locks);
        }
        xcb_flush(m_connection);
    }

    bool grabAltSpace() { return grab(spaceKey, XCB_MOD_MASK_1); }

    // Takes the clipboard, and never answers a request for it: this client reads no events.
    void takeClipboard() {
        const xcb_window_t window = xcb_generate_id(m_connection);
        xcb_create_window(m_connection, XCB_COPY_FROM_PARENT, window, m_root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, 0, nullptr);
        const char name[] = "CLIPBOARD";
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> clipboard(
            xcb_intern_atom_reply(m_connection, xcb_intern_atom(m_connection, 0, sizeof(name) - 1, name),
                                  nullptr),
            &free);
        xcb_set_selection_owner(m_connection, window, clipboard->atom, XCB_CURRENT_TIME);
        std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&free)> owner(
            xcb_get_selection_owner_reply(m_connection,
                                          xcb_get_selection_owner(m_connection, clipboard->atom), nullptr),
            &free);
        EXPECT_EQ(owner->owner, window);
    }

private:
    static constexpr std::uint16_t lockVariants[] = {0, XCB_MOD_MASK_LOCK, XCB_MOD_MASK_2,
                                                     XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2};
    xcb_connection_t* m_connection;
    xcb_window_t m_root;
};

// Waits until the overlay is on screen and the X server sends the keyboard to it.
inline std::optional<QString> overlayWithTheKeyboard() {
    std::optional<QString> overlay;
    const bool shown =
        QTest::qWaitFor([&] { return (overlay = shownOverlay()).has_value(); }, timeoutMilliseconds) &&
        QTest::qWaitFor([&] { return xdotool({QStringLiteral("getwindowfocus")}) == *overlay; },
                        timeoutMilliseconds);
    return shown ? overlay : std::nullopt;
}

// Waits until the overlay's window has left the screen.
inline bool overlayGone() {
    return QTest::qWaitFor([] { return !shownOverlay(); }, timeoutMilliseconds);
}

// Presses the keys and waits until the overlay is on screen, painted and has the keyboard.
inline std::optional<QString> showOverlayWith(const QString& keys) {
    xdotool({QStringLiteral("key"), keys});
    const std::optional<QString> overlay = overlayWithTheKeyboard();
    return overlay && paintedWindow(*overlay) ? overlay : std::nullopt;
}

// A program of the desktop the test starts, ended with the test: SIGTERM, and SIGKILL if that is not enough.
class DesktopProgram {
public:
    DesktopProgram() = default;
    DesktopProgram(const DesktopProgram&) = delete;
    DesktopProgram& operator=(const DesktopProgram&) = delete;
    ~DesktopProgram() {
        if (m_process.state() == QProcess::NotRunning) {
            return;
        }
        m_process.terminate();
        if (!m_process.waitForFinished(timeoutMilliseconds)) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    // Starts it and waits until it has taken up its part of the desktop; false when it cannot.
    bool start(const QString& program, const QStringList& arguments, const std::function<bool()>& ready,
               const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment()) {
        m_process.setProcessEnvironment(environment);
        m_process.start(program, arguments);
        return m_process.waitForStarted(timeoutMilliseconds) &&
               QTest::qWaitFor([&] { return ready() || m_process.state() == QProcess::NotRunning; },
                               timeoutMilliseconds) &&
               m_process.state() == QProcess::Running;
    }

private:
    QProcess m_process;
};

// The owner of a selection of the display's first screen, or none.
inline xcb_window_t selectionOwner(const char* selection) {
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(xcb_connect(nullptr, nullptr),
                                                                            &xcb_disconnect);
    std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> atom(
        xcb_intern_atom_reply(connection.get(),
                              xcb_intern_atom(connection.get(), 0, std::strlen(selection), selection),
                              nullptr),
        &free);
    std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&free)> owner(
        atom ? xcb_get_selection_owner_reply(connection.get(),
                                             xcb_get_selection_owner(connection.get(), atom->atom), nullptr)
             : nullptr,
        &free);
    return owner ? owner->owner : xcb_window_t(XCB_WINDOW_NONE);
}

// Openbox as the user's window manager, with the configuration the window bench uses too.
class WindowManager {
public:
    // Starts it and waits until it manages the screen; false when it cannot.
    bool start() {
        return m_program.start(QStringLiteral("openbox"),
                               {QStringLiteral("--sm-disable"), QStringLiteral("--config-file"),
                                QStringLiteral(VORLA_OPENBOX_CONFIG)},
                               [] { return manages(); });
    }

private:
    // A window manager announces itself on the root window.
    static bool manages() {
        std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(xcb_connect(nullptr, nullptr),
                                                                                &xcb_disconnect);
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection.get())).data->root;
        const char name[] = "_NET_SUPPORTING_WM_CHECK";
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> atom(
            xcb_intern_atom_reply(connection.get(),
                                  xcb_intern_atom(connection.get(), 0, sizeof(name) - 1, name), nullptr),
            &free);
        std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> property(
            xcb_get_property_reply(
                connection.get(),
                xcb_get_property(connection.get(), 0, root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr),
            &free);
        return property && xcb_get_property_value_length(property.get()) == 4;
    }

    DesktopProgram m_program;
};

// trayer, a panel's system tray as the XEmbed protocol has it: the tray icon is a window of the app's own,
// embedded in the tray's window.
class SystemTray {
public:
    // Starts it and waits until it holds the screen's tray selection; false when it cannot.
    bool start() {
        return m_program.start(QStringLiteral("trayer"),
                               {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
                                QStringLiteral("right"), QStringLiteral("--widthtype"),
                                QStringLiteral("request"), QStringLiteral("--height"), QStringLiteral("24"),
                                QStringLiteral("--SetDockType"), QStringLiteral("true")},
                               [] { return selectionOwner("_NET_SYSTEM_TRAY_S0") != XCB_WINDOW_NONE; });
    }

private:
    DesktopProgram m_program;
};

} // namespace vorla

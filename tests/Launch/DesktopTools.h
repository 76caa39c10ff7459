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
#include <memory>
#include <optional>
#include <xcb/xcb.h>

namespace vorla {

// Runs xdotool, the user's hands on the X display, and returns what it printed.
inline QString xdotool(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    process.waitForFinished(timeoutMilliseconds);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The overlay's window while it is on screen.
inline std::optional<QString> shownOverlay() {
    const QString found = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                   QStringLiteral("--name"), QStringLiteral("^Vorla$")});
    return found.isEmpty() ? std::nullopt : std::optional(found.section(u'\n', 0, 0));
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

// Openbox as the user's window manager, with its focus-stealing prevention on. Its own key bindings take
// Alt+Space for its window menu; the user's desktop would not have both, so it runs without them.
class WindowManager {
public:
    explicit WindowManager(const QString& home)
        : m_config(home + QStringLiteral("/openbox.xml")) {}
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;
    ~WindowManager() {
        if (m_process.state() == QProcess::NotRunning) {
            return;
        }
        m_process.terminate();
        if (!m_process.waitForFinished(timeoutMilliseconds)) {
            m_process.kill();
            m_process.waitForFinished();
        }
    }

    // Starts it and waits until it manages the screen; false when it cannot.
    bool start() {
        QFile file(m_config);
        if (!file.open(QIODevice::WriteOnly)) {
            return false;
        }
        file.write(R"(<?xml version="1.0"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>
  <keyboard></keyboard>
  <mouse></mouse>
</openbox_config>
)");
        file.close();
        m_process.start(QStringLiteral("openbox"),
                        {QStringLiteral("--sm-disable"), QStringLiteral("--config-file"), m_config});
        return m_process.waitForStarted(timeoutMilliseconds) &&
               QTest::qWaitFor([] { return manages(); }, timeoutMilliseconds);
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

    QString m_config;
    QProcess m_process;
};

} // namespace vorla

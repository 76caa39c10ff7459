#include "LaunchFixture.h"

#include <QClipboard>
#include <QKeyEvent>
#include <QPixmap>
#include <QRasterWindow>
#include <QScreen>
#include <memory>
#include <xcb/xcb.h>

namespace vorla {
namespace {

// Another application's window: it counts the keys that reach it.
class OtherApplicationWindow final : public QRasterWindow {
public:
    int keyPresses = 0;

protected:
    void keyPressEvent(QKeyEvent*) override { ++keyPresses; }
};

// The test's own X11 client, apart from Qt's: it holds grabs and reads root properties.
class X11Client {
public:
    X11Client()
        : m_connection(xcb_connect(nullptr, nullptr))
        , m_root(xcb_setup_roots_iterator(xcb_get_setup(m_connection)).data->root) {}
    ~X11Client() { xcb_disconnect(m_connection); }

    // Alt+Space with each lock variant, as any launcher holds it.
    bool grabAltSpace() {
        bool grabbed = true;
        for (const int locks : {0, int(XCB_MOD_MASK_LOCK), int(XCB_MOD_MASK_2), XCB_MOD_MASK_LOCK | XCB_MOD_MASK_2}) {
            const xcb_void_cookie_t cookie = xcb_grab_key_checked(
                m_connection, 0, m_root, std::uint16_t(XCB_MOD_MASK_1 | locks), spaceKey, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC);
            std::unique_ptr<xcb_generic_error_t, decltype(&free)> error(xcb_request_check(m_connection, cookie), &free);
            grabbed = grabbed && !error;
        }
        return grabbed;
    }

    bool hasWindowManager() {
        const char name[] = "_NET_SUPPORTING_WM_CHECK";
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&free)> atom(
            xcb_intern_atom_reply(m_connection, xcb_intern_atom(m_connection, 0, sizeof(name) - 1, name), nullptr),
            &free);
        std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> property(
            xcb_get_property_reply(
                m_connection, xcb_get_property(m_connection, 0, m_root, atom->atom, XCB_ATOM_WINDOW, 0, 1), nullptr),
            &free);
        return property && xcb_get_property_value_length(property.get()) == 4;
    }

private:
    // The space bar of the evdev key map Xvfb starts with.
    static constexpr xcb_keycode_t spaceKey = 65;
    xcb_connection_t* m_connection;
    xcb_window_t m_root;
};

QString run(const QStringList& arguments) {
    QProcess process;
    process.start(QStringLiteral("xdotool"), arguments);
    process.waitForFinished(timeoutMilliseconds);
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

// The overlay's window while it is on screen.
std::optional<QString> shownOverlay() {
    const QString found = run({QStringLiteral("search"), QStringLiteral("--onlyvisible"), QStringLiteral("--name"),
                               QStringLiteral("^Vorla$")});
    return found.isEmpty() ? std::nullopt : std::optional(found.section(u'\n', 0, 0));
}

class OverlayHotKeyLaunchTest : public LaunchFixture, public testing::WithParamInterface<bool> {
protected:
    void TearDown() override {
        LaunchFixture::TearDown();
        if (windowManager) {
            windowManager->terminate();
            if (!windowManager->waitForFinished(timeoutMilliseconds)) {
                windowManager->kill();
                windowManager->waitForFinished();
            }
        }
    }

    // Starts Vorla and waits until its hot key is registered (its start-up line says so without a tray).
    QProcess& startVorla(QString& said) {
        QProcess& vorla = start(environment);
        said = waitForErrorLine(vorla, QStringLiteral("to open Vorla."));
        return vorla;
    }

    std::unique_ptr<QProcess> windowManager;
};

TEST_P(OverlayHotKeyLaunchTest, TheHotKeyOpensAndClosesTheOverlayWhichTakesTheKeyboardOnEveryShow) {
    if (!hasDisplay()) {
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    }
    X11Client client;
    if (GetParam()) {
        // Openbox's own key bindings take Alt+Space for its window menu; the user's desktop would not
        // have both, so it runs without them. Its focus-stealing prevention stays on.
        const QString config = home.filePath(QStringLiteral("openbox.xml"));
        QFile file(config);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(R"(<?xml version="1.0"?>
<openbox_config xmlns="http://openbox.org/3.4/rc">
  <focus><focusNew>yes</focusNew><followMouse>no</followMouse></focus>
  <keyboard></keyboard>
  <mouse></mouse>
</openbox_config>
)");
        file.close();
        windowManager = std::make_unique<QProcess>();
        windowManager->start(QStringLiteral("openbox"),
                             {QStringLiteral("--sm-disable"), QStringLiteral("--config-file"), config});
        ASSERT_TRUE(windowManager->waitForStarted(timeoutMilliseconds)) << "openbox is not installed";
        ASSERT_TRUE(QTest::qWaitFor([&] { return client.hasWindowManager(); }, timeoutMilliseconds));
    }
    OtherApplicationWindow other;
    other.setTitle(QStringLiteral("Other application"));
    other.resize(400, 300);
    other.show();

    QString said;
    QProcess& vorla = startVorla(said);
    ASSERT_TRUE(said.contains(u"Press Alt+Space to open Vorla.")) << said.toStdString();

    for (int show = 0; show < 3; ++show) {
        // The other application has the keyboard, as when the user works there: a window manager hands
        // it over as it does for a click, a bare server takes the focus as it is set.
        run({GetParam() ? QStringLiteral("windowactivate") : QStringLiteral("windowfocus"),
             QString::number(other.winId())});
        ASSERT_TRUE(QTest::qWaitFor([&] { return other.isActive(); }, timeoutMilliseconds)) << show;

        run({QStringLiteral("key"), QStringLiteral("alt+space")});
        std::optional<QString> overlay;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (overlay = shownOverlay()).has_value(); }, timeoutMilliseconds))
            << show;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return run({QStringLiteral("getwindowfocus")}) == *overlay && !other.isActive(); },
            timeoutMilliseconds))
            << "show " << show << ": the keyboard stayed with " << run({QStringLiteral("getwindowfocus")}).toStdString();

        // The hot key's Alt went down in the other application; nothing typed from now on may.
        const int keysBefore = other.keyPresses;
        // Typed text lands in the search field; selecting it shows it in the primary selection.
        run({QStringLiteral("type"), QStringLiteral("ab")});
        run({QStringLiteral("key"), QStringLiteral("shift+Home")});
        const QString typed = QStringLiteral("ab").repeated(show + 1);
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return QGuiApplication::clipboard()->text(QClipboard::Selection) == typed; }, timeoutMilliseconds))
            << "show " << show << ": " << QGuiApplication::clipboard()->text(QClipboard::Selection).toStdString();
        run({QStringLiteral("key"), QStringLiteral("End")});
        EXPECT_EQ(other.keyPresses, keysBefore) << show;

        if (show == 0) {
            QPixmap screenshot = QGuiApplication::primaryScreen()->grabWindow(overlay->toULongLong());
            EXPECT_EQ(screenshot.size(), QSize(700, 540));
            QDir().mkpath(QStringLiteral(VORLA_SCREENSHOT_DIR));
            screenshot.save(QStringLiteral(VORLA_SCREENSHOT_DIR "/overlay-%1.png")
                                .arg(GetParam() ? QStringLiteral("openbox") : QStringLiteral("bare")));
        }

        run({QStringLiteral("key"), QStringLiteral("alt+space")});
        ASSERT_TRUE(QTest::qWaitFor([&] { return !shownOverlay(); }, timeoutMilliseconds)) << show;
    }
    EXPECT_EQ(vorla.state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, OverlayHotKeyLaunchTest, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) {
                             return info.param ? "Openbox" : "BareServer";
                         });

using OverlayHotKeyTakenLaunchTest = LaunchFixture;

TEST_F(OverlayHotKeyTakenLaunchTest, AHotKeyHeldByAnotherClientIsAlreadyInUse) {
    if (!hasDisplay()) {
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    }
    X11Client launcher;
    ASSERT_TRUE(launcher.grabAltSpace());
    QProcess& vorla = start(environment);
    const QString said = waitForErrorLine(vorla, QStringLiteral("already using it."));
    EXPECT_TRUE(said.contains(u"Alt+Space is unavailable because another app is already using it."))
        << said.toStdString();
    EXPECT_EQ(vorla.state(), QProcess::Running);
}

} // namespace
} // namespace vorla

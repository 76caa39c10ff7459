#include "AtSpiTree.h"
#include "DesktopTools.h"
#include "LaunchFixture.h"
#include "OverlayState.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>

namespace vorla {
namespace {

using namespace Qt::StringLiterals;

// Weston, a Wayland desktop, listening on a socket of the runtime folder it is given. Nested, it runs in a
// window of the test's X display with XWayland for X11 programs such as Vorla: keys typed into that window
// on the test's display reach the Wayland window that has the keyboard, as a user's keyboard would.
// Headless, it has no X11 at all, and no keyboard.
class Weston {
public:
    enum class Kind { nestedWithXWayland, headless };

    // Starts it and waits until it serves Wayland programs and, nested, X11 ones; false when it cannot.
    bool start(Kind kind, const QProcessEnvironment& environment, const QString& home) {
        m_log = home + u"/weston.log"_s;
        const QString runtime = environment.value(u"XDG_RUNTIME_DIR"_s);
        QStringList arguments{u"--socket="_s + socket, u"--idle-time=0"_s, u"--no-config"_s,
                              u"--log="_s + m_log};
        if (kind == Kind::headless) {
            return m_program.start(
                u"weston"_s, arguments << u"--backend=headless-backend.so"_s,
                [&] { return QFileInfo(runtime + u'/' + socket).exists(); }, environment);
        }
        arguments << u"--backend=x11-backend.so"_s << u"--xwayland"_s << u"--use-pixman"_s
                  << u"--width=1024"_s << u"--height=700"_s;
        static const QRegularExpression listening(u"xserver listening on display (:\\d+)"_s);
        const bool started = m_program.start(
            u"weston"_s, arguments,
            [&] {
                xwaylandDisplay = listening.match(log()).captured(1);
                return !xwaylandDisplay.isEmpty();
            },
            environment);
        window = xdotool({u"search"_s, u"--class"_s, u"weston"_s}).section(u'\n', 0, 0);
        return started && !window.isEmpty();
    }

    QString log() const {
        QFile file(m_log);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    const QString socket = u"vorla-test-wayland"_s;
    // Nested only: XWayland's display, and weston's own window on the test's display.
    QString xwaylandDisplay;
    QString window;

private:
    QString m_log;
    DesktopProgram m_program;
};

bool hasWeston() {
    return !QStandardPaths::findExecutable(u"weston"_s).isEmpty() &&
           !QStandardPaths::findExecutable(u"Xwayland"_s).isEmpty();
}

using WestonLaunchTest = LaunchFixture;

// On a Wayland desktop Vorla runs through XWayland: the overlay that `vorla --toggle` shows is shown by the
// compositor, takes the keyboard, gets what the user types and goes on Escape.
TEST_F(WestonLaunchTest, OnWaylandThroughXWaylandTheOverlayComesTakesTheKeysAndGoes) {
    if (!hasDisplay()) {
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    }
    if (!hasWeston()) {
        GTEST_SKIP() << "weston and XWayland are not installed (scripts/install-deps.sh installs them)";
    }
    std::optional<QDBusConnection> accessibility;
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return (accessibility = AtSpiTree::bus()).has_value(); }, timeoutMilliseconds))
        << "no accessibility bus on the session bus (is at-spi2-core installed?)";
    Weston weston;
    if (!weston.start(Weston::Kind::nestedWithXWayland, environment, home.path())) {
        GTEST_SKIP() << "weston could not start here:\n" << weston.log().toStdString();
    }
    const QString display = weston.xwaylandDisplay;
    environment.insert(u"DISPLAY"_s, display);
    environment.insert(u"WAYLAND_DISPLAY"_s, weston.socket);
    environment.insert(u"QT_LINUX_ACCESSIBILITY_ALWAYS_ON"_s, u"1"_s);
    environment.insert(u"VORLA_TEST_STATE_SOCKET"_s, stateSocket());
    QProcess& vorla = start(environment);
    ASSERT_FALSE(waitForErrorLine(vorla, u"“vorla --toggle”"_s).isEmpty());

    QProcess& toggle = start(environment, {u"--toggle"_s});
    ASSERT_TRUE(toggle.waitForFinished(timeoutMilliseconds));
    ASSERT_EQ(toggle.exitCode(), 0) << QString::fromUtf8(toggle.readAllStandardError()).toStdString();
    std::optional<QString> overlay;
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return (overlay = shownOverlay(display)).has_value(); }, timeoutMilliseconds));
    // The compositor made it the active window and gave it the keyboard.
    EXPECT_TRUE(QTest::qWaitFor([&] { return xdotool({u"getactivewindow"_s}, display) == *overlay; },
                                timeoutMilliseconds))
        << "active: " << xdotool({u"getactivewindow"_s}, display).toStdString();
    // The user types on the desktop's keyboard: weston's window on the test's display, which hands it on to
    // the overlay once it has it: XWayland focuses the overlay's window, and the app its search field.
    xdotool({u"windowfocus"_s, u"--sync"_s, weston.window});
    std::optional<OverlayState> state;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            state = OverlayState::ask(stateSocket());
            return state && state->keyboard && state->focus == u"Search threads"_s &&
                   xdotool({u"getwindowfocus"_s}, display) == *overlay;
        },
        timeoutMilliseconds))
        << "the keyboard never reached the search field; the overlay is " << ::testing::PrintToString(state)
        << ", XWayland's focus " << xdotool({u"getwindowfocus"_s}, display).toStdString();
    xdotool({u"type"_s, u"--delay"_s, u"30"_s, u"budget"_s});
    std::optional<QString> app;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (app = AtSpiTree::application(*accessibility, vorla.processId())).has_value(); },
        timeoutMilliseconds))
        << "the app never joined the accessibility bus";
    QString typed;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const AtSpiTree tree(*accessibility, *app);
            const std::optional<AtSpiNode> search = tree.find(u"text"_s, u"Search threads"_s);
            typed = search ? tree.text(*search) : QString();
            return typed == u"budget"_s;
        },
        timeoutMilliseconds))
        << "the search field holds: " << typed.toStdString();

    xdotool({u"key"_s, u"Escape"_s});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !shownOverlay(display); }, timeoutMilliseconds));
    EXPECT_EQ(vorla.state(), QProcess::Running);
}

// Without any X11 display on a Wayland desktop, Vorla runs on Qt's Wayland platform. It has no hot key of its
// own there and says once, plainly, that the desktop's key for `vorla --toggle` stands in for it; that
// command shows and hides the overlay.
TEST_F(WestonLaunchTest, WithoutX11ItRunsOnWaylandSaysToBindTheToggleCommandAndToggles) {
    if (!hasWeston()) {
        GTEST_SKIP() << "weston is not installed (scripts/install-deps.sh installs it)";
    }
    std::optional<QDBusConnection> accessibility;
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return (accessibility = AtSpiTree::bus()).has_value(); }, timeoutMilliseconds))
        << "no accessibility bus on the session bus (is at-spi2-core installed?)";
    Weston weston;
    if (!weston.start(Weston::Kind::headless, environment, home.path())) {
        GTEST_SKIP() << "weston could not start here:\n" << weston.log().toStdString();
    }
    environment.remove(u"DISPLAY"_s);
    environment.insert(u"WAYLAND_DISPLAY"_s, weston.socket);
    environment.insert(u"QT_LINUX_ACCESSIBILITY_ALWAYS_ON"_s, u"1"_s);
    QProcess& vorla = start(environment);
    const QString said = waitForErrorLine(vorla, u"“vorla --toggle”"_s);
    ASSERT_EQ(vorla.state(), QProcess::Running) << said.toStdString();
    EXPECT_EQ(said.count(u"vorla --toggle"_s), 1) << said.toStdString();
    EXPECT_FALSE(said.contains(u"error -1"_s)) << said.toStdString();
    EXPECT_FALSE(said.contains(u"X11 window has the keyboard"_s)) << said.toStdString();

    std::optional<QString> app;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return (app = AtSpiTree::application(*accessibility, vorla.processId())).has_value(); },
        timeoutMilliseconds))
        << "the app never joined the accessibility bus";
    const auto overlayShown = [&] {
        return AtSpiTree(*accessibility, *app).find(u"dialog"_s, u"Threads"_s).has_value();
    };
    for (const bool shows : {true, false}) {
        QProcess& toggle = start(environment, {u"--toggle"_s});
        ASSERT_TRUE(toggle.waitForFinished(timeoutMilliseconds));
        ASSERT_EQ(toggle.exitCode(), 0) << QString::fromUtf8(toggle.readAllStandardError()).toStdString();
        EXPECT_TRUE(QTest::qWaitFor([&] { return overlayShown() == shows; }, timeoutMilliseconds)) << shows;
    }
    EXPECT_EQ(vorla.state(), QProcess::Running);
}

} // namespace
} // namespace vorla

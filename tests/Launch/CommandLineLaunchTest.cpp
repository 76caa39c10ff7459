#include "DesktopTools.h"
#include "LaunchFixture.h"
#include "Platform/FakeNotificationServer.h"
#include "Platform/IdleConnections.h"
#include "Platform/PrivateBus.h"

#include <QSettings>
#include <algorithm>
#include <csignal>
#include <sys/resource.h>
#include <xcb/xcb.h>

namespace vorla {
namespace {

using namespace Qt::StringLiterals;

// The class part of a window's WM_CLASS, by which desktops match it to its desktop file.
QString windowClass(const QString& window) {
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(xcb_connect(nullptr, nullptr),
                                                                            &xcb_disconnect);
    std::unique_ptr<xcb_get_property_reply_t, decltype(&free)> property(
        xcb_get_property_reply(connection.get(),
                               xcb_get_property(connection.get(), 0, window.toUInt(), XCB_ATOM_WM_CLASS,
                                                XCB_ATOM_STRING, 0, 256),
                               nullptr),
        &free);
    if (!property) {
        return {};
    }
    const QByteArray value(static_cast<const char*>(xcb_get_property_value(property.get())),
                           xcb_get_property_value_length(property.get()));
    // The instance name, then the class, each ending in a zero byte.
    return QString::fromLatin1(value.split('\0').value(1));
}

class CommandLineLaunchTest : public LaunchFixture {
protected:
    // Runs the command to its end, as a desktop's shortcut or a terminal would, and returns its exit code.
    int run(const QStringList& arguments) {
        QProcess& command = start(environment, arguments);
        if (!command.waitForFinished(timeoutMilliseconds)) {
            return -1;
        }
        said = QString::fromUtf8(command.readAllStandardError());
        return command.exitStatus() == QProcess::NormalExit ? command.exitCode() : -1;
    }

    QString said;
};

// Asked for help or its version, the command answers on standard output and starts nothing, even where
// there is no display; arguments it does not know end it with a reason.
TEST_F(CommandLineLaunchTest, HelpAndVersionPrintWithoutADisplayAndUnknownArgumentsAreRefused) {
    environment.remove(u"DISPLAY"_s);
    environment.remove(u"WAYLAND_DISPLAY"_s);
    struct Case {
        QStringList arguments;
        int exitCode;
        QString output;
    };
    const Case cases[] = {
        {{u"--help"_s}, 0, u"--toggle"_s},
        {{u"-h"_s}, 0, u"Bind \"vorla --toggle\" to a key"_s},
        {{u"--version"_s}, 0, u"Vorla 0.1.0\n"_s},
    };
    for (const Case& each : cases) {
        QProcess& command = start(environment, each.arguments);
        ASSERT_TRUE(command.waitForFinished(timeoutMilliseconds)) << each.arguments.join(u' ').toStdString();
        EXPECT_EQ(command.exitCode(), each.exitCode) << each.arguments.join(u' ').toStdString();
        const QString output = QString::fromUtf8(command.readAllStandardOutput()).simplified();
        EXPECT_TRUE(output.contains(each.output.simplified())) << output.toStdString();
    }
    if (!hasDisplay()) {
        GTEST_SKIP() << "the refusals need an X display (run under xvfb-run)";
    }
    environment = QProcessEnvironment::systemEnvironment();
    for (const QStringList& arguments :
         {QStringList{u"--toggel"_s}, QStringList{u"--show"_s, u"--hide"_s}, QStringList{u"notes.txt"_s}}) {
        EXPECT_EQ(run(arguments), 2) << arguments.join(u' ').toStdString();
        EXPECT_TRUE(said.contains(u"vorla --help"_s)) << said.toStdString();
    }
}

// Where Vorla's hot key cannot reach it, the user binds "vorla --toggle" to a key of the desktop: each
// press starts a second process that hands the request to the running Vorla, whose overlay then takes
// the keyboard from the window the user works in.
TEST_F(CommandLineLaunchTest, ASecondProcessTogglesShowsAndHidesTheOverlayOfTheRunningOne) {
    if (!hasDisplay()) {
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    }
    WindowManager windowManager;
    ASSERT_TRUE(windowManager.start()) << "openbox is not installed";
    QProcess& vorla = start(environment);
    ASSERT_FALSE(waitForErrorLine(vorla, u"to open Vorla."_s).isEmpty());

    ASSERT_EQ(run({u"--toggle"_s}), 0) << said.toStdString();
    ASSERT_TRUE(overlayWithTheKeyboard());
    // The desktop file names the windows' class, so that a dock groups them under its icon.
    const QSettings desktopFile(QStringLiteral(VORLA_DESKTOP_FILE), QSettings::IniFormat);
    EXPECT_EQ(windowClass(shownOverlay().value_or(QString())),
              desktopFile.value(u"Desktop Entry/StartupWMClass"_s).toString());
    // A floating panel: above other windows, out of the task bar and the pager.
    const QStringList states = windowStates(shownOverlay().value_or(QString()));
    for (const QString& state :
         {u"_NET_WM_STATE_ABOVE"_s, u"_NET_WM_STATE_SKIP_TASKBAR"_s, u"_NET_WM_STATE_SKIP_PAGER"_s}) {
        EXPECT_TRUE(states.contains(state))
            << state.toStdString() << " in " << states.join(u' ').toStdString();
    }
    ASSERT_EQ(run({u"--toggle"_s}), 0) << said.toStdString();
    ASSERT_TRUE(overlayGone());

    // Showing what shows, or hiding what is hidden, changes nothing.
    for (const QString& request : {u"--show"_s, u"--show"_s}) {
        ASSERT_EQ(run({request}), 0) << said.toStdString();
        ASSERT_TRUE(overlayWithTheKeyboard()) << request.toStdString();
    }
    for (const QString& request : {u"--hide"_s, u"--hide"_s}) {
        ASSERT_EQ(run({request}), 0) << said.toStdString();
        ASSERT_TRUE(overlayGone()) << request.toStdString();
    }

    // Starting Vorla again, as from the desktop's menu, shows the overlay of the one that runs.
    ASSERT_EQ(run({}), 0) << said.toStdString();
    EXPECT_TRUE(said.isEmpty()) << said.toStdString();
    ASSERT_TRUE(overlayWithTheKeyboard());

    // The desktop file's Settings action opens the Settings window in place of the overlay.
    ASSERT_EQ(run({u"--settings"_s}), 0) << said.toStdString();
    EXPECT_TRUE(QTest::qWaitFor(
        [] {
            return !xdotool({u"search"_s, u"--onlyvisible"_s, u"--name"_s, u"^Vorla Settings — General$"_s})
                        .isEmpty();
        },
        timeoutMilliseconds));
    EXPECT_TRUE(overlayGone());
    EXPECT_EQ(vorla.state(), QProcess::Running);
}

// The first press of the desktop's key after login starts Vorla and shows its overlay at once.
TEST_F(CommandLineLaunchTest, ARequestWithNoVorlaRunningStartsItWithTheOverlayShown) {
    if (!hasDisplay()) {
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    }
    WindowManager windowManager;
    ASSERT_TRUE(windowManager.start()) << "openbox is not installed";
    QProcess& vorla = start(environment, {u"--toggle"_s});
    ASSERT_TRUE(overlayWithTheKeyboard()) << QString::fromUtf8(vorla.readAllStandardError()).toStdString();
    EXPECT_EQ(vorla.state(), QProcess::Running);

    ASSERT_EQ(run({u"--hide"_s}), 0) << said.toStdString();
    EXPECT_TRUE(overlayGone());
}

// However many programs connect to the running Vorla's socket and say nothing, it keeps listening: a
// later request still reaches it, and no second Vorla starts beside it.
TEST_F(CommandLineLaunchTest, ACrowdOfSilentConnectionsLeavesTheOneVorlaReachable) {
    if (!hasDisplay()) {
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    }
    WindowManager windowManager;
    ASSERT_TRUE(windowManager.start()) << "openbox is not installed";
    // A crowd of a thousand would use up a desktop session's usual 1,024 descriptors; a small limit lets a
    // smaller crowd stand for it.
    constexpr rlim_t descriptorLimit = 128;
    QProcess& vorla = *processes.emplace_back(std::make_unique<QProcess>());
    vorla.setProcessEnvironment(environment);
    vorla.setChildProcessModifier([] {
        const rlimit limit{descriptorLimit, descriptorLimit};
        setrlimit(RLIMIT_NOFILE, &limit);
    });
    vorla.start(QStringLiteral(VORLA_EXECUTABLE));
    ASSERT_FALSE(waitForErrorLine(vorla, u"to open Vorla."_s).isEmpty());

    testing::IdleConnections crowd(home.filePath(u"run/app.vorla.Vorla.instance"_s));
    while (crowd.size() < 2 * descriptorLimit && crowd.add(testing::IdleConnections::Wait::forRoom)) {
    }
    EXPECT_EQ(crowd.size(), 2 * descriptorLimit) << "Vorla stopped taking connections";
    ASSERT_EQ(run({u"--toggle"_s}), 0) << said.toStdString();
    EXPECT_TRUE(overlayWithTheKeyboard());
    EXPECT_EQ(vorla.state(), QProcess::Running);
}

// A Vorla too busy to take connections, with a full queue of them waiting, is still the one that runs: a
// later start says it cannot reach it and ends, and once it answers again, requests reach it.
TEST_F(CommandLineLaunchTest, AVorlaThatDoesNotAnswerIsReportedAndNeverJoinedByASecond) {
    if (!hasDisplay()) {
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    }
    WindowManager windowManager;
    ASSERT_TRUE(windowManager.start()) << "openbox is not installed";
    QProcess& vorla = start(environment);
    ASSERT_FALSE(waitForErrorLine(vorla, u"to open Vorla."_s).isEmpty());

    ASSERT_EQ(kill(pid_t(vorla.processId()), SIGSTOP), 0);
    testing::IdleConnections waiting(home.filePath(u"run/app.vorla.Vorla.instance"_s));
    while (waiting.size() < 1000 && waiting.add(testing::IdleConnections::Wait::never)) {
    }
    const int busyExit = run({u"--toggle"_s});
    const QString busySaid = said;
    waiting.closeAll();
    ASSERT_EQ(kill(pid_t(vorla.processId()), SIGCONT), 0);
    EXPECT_LT(waiting.size(), 1000U) << "the queue never filled";
    EXPECT_EQ(busyExit, 1) << busySaid.toStdString();
    EXPECT_EQ(busySaid.trimmed(), u"Vorla is running but could not be reached: it did not answer."_s);

    ASSERT_EQ(run({u"--toggle"_s}), 0) << said.toStdString();
    EXPECT_TRUE(overlayWithTheKeyboard());
}

// Started many times at one moment, as a desktop key pressed repeatedly while nothing runs: one Vorla
// stays, and every other start hands it its request and ends.
TEST_F(CommandLineLaunchTest, StartsAtOneMomentLeaveOneVorla) {
    if (!hasDisplay()) {
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    }
    constexpr int starts = 8;
    for (int index = 0; index < starts; ++index) {
        start(environment, {u"--toggle"_s});
    }
    const auto ended = [&] {
        return std::ranges::count_if(
            processes, [](const auto& process) { return process->state() == QProcess::NotRunning; });
    };
    ASSERT_TRUE(QTest::qWaitFor([&] { return ended() == starts - 1; }, timeoutMilliseconds))
        << ended() << " of " << starts << " starts ended";
    for (const auto& process : processes) {
        if (process->state() == QProcess::NotRunning) {
            EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(process->exitCode(), 0) << process->readAllStandardError().toStdString();
        }
    }
}

// Started from the menu or at login, nobody reads its standard error: what the user must act on also
// comes as a desktop notification, whose click opens the overlay.
TEST_F(CommandLineLaunchTest, AProblemToActOnComesAsADesktopNotification) {
    if (!hasDisplay()) {
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    }
    PrivateBus bus;
    ASSERT_TRUE(bus.isValid()) << "dbus-daemon is not installed";
    FakeNotificationServer notifications;
    ASSERT_TRUE(notifications.registerOn(bus.connect()));
    environment.insert(u"DBUS_SESSION_BUS_ADDRESS"_s, bus.address());

    QProcess& vorla = start(environment);
    ASSERT_TRUE(notifications.waitForShown(1))
        << QString::fromUtf8(vorla.readAllStandardError()).toStdString();
    const FakeNotificationServer::Shown& shown = notifications.shown.constFirst();
    EXPECT_EQ(shown.summary, u"Vorla"_s);
    EXPECT_EQ(shown.body, u"Vorla is running without a tray icon, since this desktop has no system tray. "
                          u"Press Alt+Space to open Vorla."_s);
    EXPECT_EQ(shown.hints.value(u"desktop-entry"_s).toString(), u"app.vorla.Vorla"_s);

    notifications.click(shown.id);
    EXPECT_TRUE(QTest::qWaitFor([] { return shownOverlay().has_value(); }, timeoutMilliseconds));
}

} // namespace
} // namespace vorla

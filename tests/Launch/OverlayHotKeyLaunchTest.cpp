#include "OverlayLaunchFixture.h"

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

class OverlayHotKeyLaunchTest : public LaunchFixture, public ::testing::WithParamInterface<bool> {
protected:
    // Starts Vorla and waits until its hot key is registered (its start-up line says so without a tray).
    QProcess& startVorla(QString& said) {
        QProcess& vorla = start(environment);
        said = waitForErrorLine(vorla, QStringLiteral("to open Vorla."));
        return vorla;
    }
};

TEST_P(OverlayHotKeyLaunchTest, TheHotKeyOpensAndClosesTheOverlayWhichTakesTheKeyboardOnEveryShow) {
    if (!hasDisplay()) {
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    }
    WindowManager windowManager;
    if (GetParam()) {
        ASSERT_TRUE(windowManager.start()) << "openbox is not installed";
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
        xdotool({GetParam() ? QStringLiteral("windowactivate") : QStringLiteral("windowfocus"),
                 QString::number(other.winId())});
        ASSERT_TRUE(QTest::qWaitFor([&] { return other.isActive(); }, timeoutMilliseconds)) << show;

        xdotool({QStringLiteral("key"), QStringLiteral("alt+space")});
        std::optional<QString> overlay;
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return (overlay = shownOverlay()).has_value(); }, timeoutMilliseconds))
            << show;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return xdotool({QStringLiteral("getwindowfocus")}) == *overlay && !other.isActive(); },
            timeoutMilliseconds))
            << "show " << show << ": the keyboard stayed with "
            << xdotool({QStringLiteral("getwindowfocus")}).toStdString();

        // The hot key's Alt went down in the other application; nothing typed from now on may.
        const int keysBefore = other.keyPresses;
        // Typed text lands in the search field, replacing the search kept from the last show (the field
        // selects it on every show); selecting it shows it in the primary selection.
        const QString typed =
            QStringList{QStringLiteral("ab"), QStringLiteral("cd"), QStringLiteral("ef")}.at(show);
        xdotool({QStringLiteral("type"), typed});
        xdotool({QStringLiteral("key"), QStringLiteral("shift+Home")});
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return QGuiApplication::clipboard()->text(QClipboard::Selection) == typed; },
            timeoutMilliseconds))
            << "show " << show << ": "
            << QGuiApplication::clipboard()->text(QClipboard::Selection).toStdString();
        xdotool({QStringLiteral("key"), QStringLiteral("End")});
        EXPECT_EQ(other.keyPresses, keysBefore) << show;

        if (show == 0) {
            QPixmap screenshot = QGuiApplication::primaryScreen()->grabWindow(overlay->toULongLong());
            EXPECT_EQ(screenshot.size(), QSize(700, 540));
            QDir().mkpath(QStringLiteral(VORLA_SCREENSHOT_DIR));
            screenshot.save(QStringLiteral(VORLA_SCREENSHOT_DIR "/overlay-%1.png")
                                .arg(GetParam() ? QStringLiteral("openbox") : QStringLiteral("bare")));
        }

        xdotool({QStringLiteral("key"), QStringLiteral("alt+space")});
        ASSERT_TRUE(QTest::qWaitFor([&] { return !shownOverlay(); }, timeoutMilliseconds)) << show;
    }
    EXPECT_EQ(vorla.state(), QProcess::Running);
}

INSTANTIATE_TEST_SUITE_P(WindowManagers, OverlayHotKeyLaunchTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "Openbox" : "BareServer";
                         });

using OverlayHotKeyBurstLaunchTest = OverlayLaunchFixture;

// However fast the presses come, each toggles the overlay once: an odd count leaves it open with the
// keyboard, an even one closed, and the next press opens it again.
TEST_F(OverlayHotKeyBurstLaunchTest, EachOfManyQuickPressesTogglesTheOverlayOnce) {
    ASSERT_NO_FATAL_FAILURE(launch());

    const auto pressQuickly = [](int count) {
        QStringList arguments{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("0")};
        for (int press = 0; press < count; ++press) {
            arguments << QStringLiteral("alt+space");
        }
        xdotool(arguments);
    };
    // The app has had every press so far and has carried out what they add up to: the window manager has
    // done what the last toggle asked.
    const auto handled = [this](int presses) {
        return reaches(
            [presses](const OverlayState& state) { return state.toggles == presses && !state.settling; },
            std::to_string(presses) + " presses handled");
    };

    pressQuickly(49);
    ASSERT_TRUE(handled(49));
    ASSERT_TRUE(overlayState().shown) << "an odd count of presses leaves it open";
    // Typing lands in the overlay's search field: it is open and has the keyboard.
    EXPECT_TRUE(typeInto(QStringLiteral("Search threads"), QStringLiteral("odd")));
    EXPECT_TRUE(shownOverlay()) << "no late press or focus change took it away";

    pressQuickly(49);
    ASSERT_TRUE(handled(98));
    EXPECT_FALSE(overlayState().shown) << "an even count of presses leaves it closed";
    ASSERT_TRUE(hidden());
    press(QStringLiteral("alt+space"));
    ASSERT_TRUE(handled(99));
    ASSERT_TRUE(shows(QStringLiteral("Threads"), QStringLiteral("Search threads")))
        << "one more press opens it: the count was even";
    EXPECT_TRUE(typeInto(QStringLiteral("Search threads"), QStringLiteral("again")));

    vorla->terminate();
    ASSERT_TRUE(vorla->waitForFinished(timeoutMilliseconds));
    said += QString::fromUtf8(vorla->readAllStandardError());
    EXPECT_FALSE(said.contains(u"setNetWmStateOnUnmappedWindow")) << said.toStdString();
}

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
    // The journal keeps the server's own answer under the hot key's category, for whoever diagnoses it.
    EXPECT_TRUE(said.contains(u"vorla.hotkey: The X server refused the hot key grab with error 10"))
        << said.toStdString();
    EXPECT_EQ(vorla.state(), QProcess::Running);
}

} // namespace
} // namespace vorla

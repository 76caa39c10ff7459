#pragma once

#include "DesktopTools.h"
#include "LaunchFixture.h"
#include "OverlayState.h"
#include "SavedRows.h"

#include <QClipboard>
#include <QDir>
#include <QImage>
#include <QScreen>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace vorla {

// Each saved thread as one line, "title: status | status", in the list's order; events that carry no
// text (resolutions) read "(resolved)".
inline QStringList savedThreads(const QString& path) {
    QStringList threads;
    QVariant lastID;
    for (const QVariantList& row :
         savedRows(path, "SELECT threads.id, threads.title, events.text FROM threads "
                         "LEFT JOIN events ON events.threadID = threads.id "
                         "ORDER BY threads.position, threads.id, events.position")) {
        if (row[0] != lastID) {
            threads << row[1].toString() + QStringLiteral(":");
            lastID = row[0];
        } else {
            threads.back() += QStringLiteral(" |");
        }
        threads.back() += u' ' + (row[2].isNull() ? QStringLiteral("(resolved)") : row[2].toString());
    }
    return threads;
}

// How many pixels differ between two pictures of one window.
inline qsizetype differingPixels(const QImage& one, const QImage& other) {
    if (one.size() != other.size()) {
        return qsizetype(one.width()) * one.height();
    }
    qsizetype count = 0;
    for (int y = 0; y < one.height(); ++y) {
        for (int x = 0; x < one.width(); ++x) {
            count += one.pixel(x, y) != other.pixel(x, y) ? 1 : 0;
        }
    }
    return count;
}

// A screen change, an alert, a panel or the palette's dimming redraws a good part of the window; a caret's
// blink is a few dozen pixels.
constexpr qsizetype largeChange = 700 * 540 / 20;

// The real app driven through its overlay: keys as xdotool sends them, the overlay's state as the app tells
// it (OverlayState), pictures of the overlay's window, and the database read back beside the app.
//
// A test waits for states, never for time. Before typing it waits until the control that must take the
// keys has the keyboard (shows, typeInto); after a key it waits for what the user would see next (shows,
// reaches, hidden, or the database); a picture is compared, or kept for a person to look at, only once the
// overlay is at rest (settled, changedFrom). Keys reach the app in order, and the app handles each once the
// ones before it have taken effect, so a key typed behind another acts on what that one left.
class OverlayLaunchFixture : public LaunchFixture {
protected:
    void SetUp() override {
        LaunchFixture::SetUp();
        if (!hasDisplay()) {
            GTEST_SKIP() << "needs an X display (run under xvfb-run)";
        }
        environment.insert(QStringLiteral("VORLA_TEST_STATE_SOCKET"), stateSocket());
    }

    // The app started under a window manager, once it says its hot key opens it; call it through
    // ASSERT_NO_FATAL_FAILURE.
    void launch() {
        windowManager.emplace();
        ASSERT_TRUE(windowManager->start()) << "openbox is not installed";
        vorla = &start(environment);
        said = waitForErrorLine(*vorla, QStringLiteral("to open Vorla."));
        ASSERT_TRUE(said.contains(u"Press Alt+Space to open Vorla.")) << said.toStdString();
    }

    static void press(const QString& keys) { xdotool({QStringLiteral("key"), keys}); }

    static void type(const QString& text) {
        xdotool({QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("30"), text});
    }

    // A click of the left button at a point of the window.
    static void click(const QString& window, const QPoint& point) {
        xdotool({QStringLiteral("mousemove"), QStringLiteral("--window"), window, QString::number(point.x()),
                 QString::number(point.y()), QStringLiteral("click"), QStringLiteral("1")});
    }

    // Alt+Space, and the overlay's window once it is on screen, painted, and has the keyboard as the X server
    // and the app see it.
    std::optional<QString> showOverlay() const {
        const std::optional<QString> overlay = showOverlayWith(QStringLiteral("alt+space"));
        return overlay && reaches([](const OverlayState& state) { return state.shown && state.keyboard; },
                                  "the overlay with the keyboard")
                   ? overlay
                   : std::nullopt;
    }

    // The overlay as the app tells it now; an empty state while the app does not answer.
    OverlayState overlayState() const { return OverlayState::ask(stateSocket()).value_or(OverlayState{}); }

    // Waits until the overlay's state is as `wanted`; a failure names `what` and shows the last state seen.
    ::testing::AssertionResult reaches(const std::function<bool(const OverlayState&)>& wanted,
                                       const std::string& what) const {
        OverlayState last;
        if (QTest::qWaitFor([&] { return wanted(last = overlayState()); }, timeoutMilliseconds)) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure()
               << "never came: " << what << "; the overlay is " << ::testing::PrintToString(last);
    }

    // Waits until the overlay shows `window` (what a screen reader names it: "Threads", "New thread", the
    // open thread's title, "Reminder editor", "Places", "Add place"…) with `control` holding the keyboard:
    // the X server sends keys to the overlay's window, the app has made it its focus window, and the
    // control is its focus.
    ::testing::AssertionResult shows(const QString& window, const QString& control) const {
        return reaches(
            [&](const OverlayState& state) { return state.window == window && hasKeyboard(state, control); },
            "\"" + window.toStdString() + "\" with \"" + control.toStdString() + "\" holding the keyboard");
    }

    // Waits until `control` has the keyboard, types the text, and waits until the control holds just that
    // text: the field was empty, or all it held was selected.
    ::testing::AssertionResult typeInto(const QString& control, const QString& text) const {
        if (::testing::AssertionResult ready =
                reaches([&](const OverlayState& state) { return hasKeyboard(state, control); },
                        "\"" + control.toStdString() + "\" holding the keyboard");
            !ready) {
            return ready;
        }
        type(text);
        return reaches(
            [&](const OverlayState& state) { return state.focus == control && state.text == text; },
            "\"" + control.toStdString() + "\" holding \"" + text.toStdString() + "\"");
    }

    // Waits until the overlay shows the open thread's History list with the keyboard.
    ::testing::AssertionResult showsHistory() const {
        return reaches([](const OverlayState& state) { return state.window == u"History" && state.keyboard; },
                       "the History");
    }

    // From the list: a new thread with its title and first status typed, not saved yet; call it, and the
    // two below, through ASSERT_NO_FATAL_FAILURE.
    void writeNewThread(const QString& title, const QString& status) const {
        press(QStringLiteral("ctrl+n"));
        ASSERT_TRUE(shows(QStringLiteral("New thread"), QStringLiteral("Status update")));
        press(QStringLiteral("ctrl+t"));
        ASSERT_TRUE(typeInto(QStringLiteral("Thread title"), title));
        press(QStringLiteral("Tab"));
        ASSERT_TRUE(typeInto(QStringLiteral("Status update"), status));
    }

    // A new thread made with the overlay just shown, and saved with Shift+Ctrl+Return, which hides it.
    void createThread(const QString& title, const QString& status) const {
        ASSERT_TRUE(showOverlay());
        ASSERT_NO_FATAL_FAILURE(writeNewThread(title, status));
        press(QStringLiteral("shift+ctrl+Return"));
        ASSERT_TRUE(hidden());
    }

    // From the list: a new thread saved, and then opened from the list, where it is selected, on its status
    // field.
    void createAndOpenThread(const QString& title, const QString& status) const {
        ASSERT_NO_FATAL_FAILURE(writeNewThread(title, status));
        press(QStringLiteral("ctrl+Return"));
        ASSERT_TRUE(reaches(
            [&](const OverlayState& state) { return state.window == u"Threads" && state.selected == title; },
            "the list with the new thread selected"));
        press(QStringLiteral("Return"));
        ASSERT_TRUE(shows(title, QStringLiteral("Status update")));
    }

    // Waits until the overlay's window has left the screen.
    static ::testing::AssertionResult hidden() {
        if (overlayGone()) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "the overlay stayed on screen";
    }

    // The text of the line the caret is on, up to the caret, as the field that has the keyboard holds it:
    // selecting it puts it in the primary selection, and the caret goes back to the end.
    static std::string lineBeforeCaret() {
        QGuiApplication::clipboard()->setText(QString(), QClipboard::Selection);
        press(QStringLiteral("shift+Home"));
        QString selected;
        const bool seen = QTest::qWaitFor(
            [&] { return !(selected = QGuiApplication::clipboard()->text(QClipboard::Selection)).isEmpty(); },
            timeoutMilliseconds);
        press(QStringLiteral("End"));
        return seen ? selected.toStdString() : std::string("(nothing selected)");
    }

    // The window's picture once at least `pixels` of it differ from `before` and the overlay is at rest:
    // nothing in it moves, and two pictures in a row agree.
    QImage changedFrom(const QString& window, const QImage& before, qsizetype pixels) const {
        QImage now;
        QImage last;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                now = picture(window);
                const bool steady = now == std::exchange(last, now);
                return steady && differingPixels(before, now) >= pixels && !overlayState().animating;
            },
            timeoutMilliseconds))
            << "the overlay never came to rest on a changed picture";
        return now;
    }

    // The window's picture once the overlay is at rest.
    QImage settled(const QString& window) const { return changedFrom(window, QImage(), 0); }

    static QImage picture(const QString& window) {
        return QGuiApplication::primaryScreen()->grabWindow(window.toULongLong()).toImage();
    }

    static void keep(const QImage& picture, const QString& name) {
        QDir().mkpath(QStringLiteral(VORLA_SCREENSHOT_DIR));
        picture.save(QStringLiteral(VORLA_SCREENSHOT_DIR "/%1.png").arg(name));
    }

    QString databasePath() const {
        return home.filePath(QStringLiteral(".local/share/app.vorla.Vorla/threads.sqlite"));
    }

    std::optional<WindowManager> windowManager;
    QProcess* vorla = nullptr;
    // What the app wrote to its error output until it was ready.
    QString said;

private:
    // The control has the keyboard as both the app and the X server see it.
    static bool hasKeyboard(const OverlayState& state, const QString& control) {
        if (!state.shown || !state.keyboard || state.focus != control) {
            return false;
        }
        const std::optional<QString> overlay = shownOverlay();
        return overlay && xdotool({QStringLiteral("getwindowfocus")}) == *overlay;
    }
};

} // namespace vorla

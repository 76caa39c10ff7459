#include "DesktopTools.h"
#include "LaunchFixture.h"

#include <xcb/xcb.h>

namespace vorla {
namespace {

using namespace Qt::StringLiterals;

// Whether a window lies inside another: the ancestor is its parent, or its parent's, up to the root.
bool isInside(xcb_window_t window, const QList<xcb_window_t>& ancestors) {
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(xcb_connect(nullptr, nullptr),
                                                                            &xcb_disconnect);
    while (window != XCB_WINDOW_NONE) {
        std::unique_ptr<xcb_query_tree_reply_t, decltype(&free)> tree(
            xcb_query_tree_reply(connection.get(), xcb_query_tree(connection.get(), window), nullptr), &free);
        if (!tree || tree->parent == tree->root) {
            return false;
        }
        window = tree->parent;
        if (ancestors.contains(window)) {
            return true;
        }
    }
    return false;
}

QStringList windowsOfClass(const QString& windowClass, bool onlyVisible) {
    QStringList arguments{u"search"_s, u"--class"_s, windowClass};
    if (onlyVisible) {
        arguments.insert(1, u"--onlyvisible"_s);
    }
    const QString found = xdotool(arguments);
    return found.isEmpty() ? QStringList() : found.split(u'\n');
}

class TrayLaunchTest : public LaunchFixture {
protected:
    // Vorla's tray icon: its window embedded in the tray's.
    static std::optional<QString> trayIcon() {
        QList<xcb_window_t> tray;
        for (const QString& window : windowsOfClass(u"trayer"_s, false)) {
            tray << window.toUInt();
        }
        for (const QString& window : windowsOfClass(u"Vorla"_s, true)) {
            if (isInside(window.toUInt(), tray)) {
                return window;
            }
        }
        return std::nullopt;
    }

    // Vorla's menu: a window of Vorla's shown beside the overlay and the tray icon.
    bool showsMenu() const {
        const std::optional<QString> overlay = shownOverlay();
        QStringList others = windowsOfClass(u"Vorla"_s, true);
        others.removeAll(icon);
        if (overlay) {
            others.removeAll(*overlay);
        }
        return !others.isEmpty();
    }

    // A click on the tray icon, after which the pointer leaves it so that no tooltip comes up.
    void click(int button) const {
        xdotool({u"mousemove"_s, u"--window"_s, icon, u"10"_s, u"10"_s, u"click"_s, QString::number(button),
                 u"mousemove"_s, u"5"_s, u"900"_s});
    }

    QString icon;
};

// In a panel's system tray, a left click on the icon shows the overlay and the next one hides it; a right
// click opens the menu, also right after a left click hid the overlay.
TEST_F(TrayLaunchTest, ALeftClickTogglesTheOverlayAndARightClickAlwaysOpensTheMenu) {
    if (!hasDisplay()) {
        GTEST_SKIP() << "needs an X display (run under xvfb-run)";
    }
    WindowManager windowManager;
    ASSERT_TRUE(windowManager.start()) << "openbox is not installed";
    SystemTray tray;
    ASSERT_TRUE(tray.start()) << "trayer is not installed";
    QProcess& vorla = start(environment);
    std::optional<QString> found;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (found = trayIcon()).has_value(); }, timeoutMilliseconds))
        << QString::fromUtf8(vorla.readAllStandardError()).toStdString();
    icon = *found;

    for (int round = 0; round < 2; ++round) {
        click(1);
        ASSERT_TRUE(overlayWithTheKeyboard()) << round;
        EXPECT_FALSE(showsMenu()) << round;
        click(1);
        ASSERT_TRUE(overlayGone()) << round;
        EXPECT_FALSE(showsMenu()) << round;

        click(3);
        ASSERT_TRUE(QTest::qWaitFor([this] { return showsMenu(); }, timeoutMilliseconds)) << round;
        EXPECT_FALSE(shownOverlay().has_value()) << round;
        xdotool({u"key"_s, u"Escape"_s});
        ASSERT_TRUE(QTest::qWaitFor([this] { return !showsMenu(); }, timeoutMilliseconds)) << round;
    }

    // With the overlay shown, a right click opens the menu in its place.
    click(1);
    ASSERT_TRUE(overlayWithTheKeyboard());
    click(3);
    ASSERT_TRUE(QTest::qWaitFor([this] { return showsMenu(); }, timeoutMilliseconds));
    EXPECT_TRUE(overlayGone());
    EXPECT_EQ(vorla.state(), QProcess::Running);
}

} // namespace
} // namespace vorla

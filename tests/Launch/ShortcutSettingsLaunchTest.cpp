#include "AtSpiTree.h"
#include "OverlayLaunchFixture.h"

#include <QFile>
#include <QImage>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>

namespace vorla {
namespace {

class ShortcutSettingsLaunchTest : public OverlayLaunchFixture {
protected:
    // The visible window with exactly this title, once it has the keyboard.
    static std::optional<QString> focusedWindowNamed(const QString& title) {
        std::optional<QString> found;
        const bool focused = QTest::qWaitFor(
            [&] {
                const QString ids = xdotool({QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                             QStringLiteral("--name"), u'^' + title + u'$'});
                found = ids.isEmpty() ? std::nullopt : std::optional(ids.section(u'\n', 0, 0));
                return found && xdotool({QStringLiteral("getwindowfocus")}) == *found;
            },
            timeoutMilliseconds);
        return focused ? found : std::nullopt;
    }

    // The stored shortcut as another program reads the preferences file: the JSON object held, base64
    // encoded, under "overlayShortcut".
    QJsonObject storedShortcut() const {
        QFile file(home.filePath(QStringLiteral(".config/app.vorla.Vorla/preferences.json")));
        if (!file.open(QIODevice::ReadOnly)) {
            return {};
        }
        const QJsonObject preferences = QJsonDocument::fromJson(file.readAll()).object();
        const QByteArray data = QByteArray::fromBase64(preferences.value(QStringLiteral("overlayShortcut"))
                                                           .toObject()
                                                           .value(QStringLiteral("data"))
                                                           .toString()
                                                           .toLatin1());
        return QJsonDocument::fromJson(data).object();
    }

    bool waitForStoredShortcut(int keyCode, int modifiers, const QString& label) const {
        const QJsonObject expected{{QStringLiteral("keyCode"), keyCode},
                                   {QStringLiteral("carbonModifiers"), modifiers},
                                   {QStringLiteral("keyLabel"), label}};
        return QTest::qWaitFor([&] { return storedShortcut() == expected; }, timeoutMilliseconds);
    }

    static bool overlayHides(const QString& keys) {
        press(keys);
        return QTest::qWaitFor([] { return !shownOverlay(); }, timeoutMilliseconds);
    }

    struct ShortcutsPage {
        QString window;
        // Where the recorder is drawn in the window.
        QRect recorder;
        QImage picture;
    };

    // Clicks the recorder and waits until it shows that it records, holding the keyboard: a combination
    // pressed before then would reach the page, or another program's grab.
    static ::testing::AssertionResult startRecording(const ShortcutsPage& page) {
        click(page.window, page.recorder.center());
        const QImage idle = page.picture.copy(page.recorder);
        if (QTest::qWaitFor(
                [&] {
                    const QImage now =
                        QGuiApplication::primaryScreen()->grabWindow(page.window.toULongLong()).toImage();
                    return now.copy(page.recorder) != idle;
                },
                timeoutMilliseconds)) {
            return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "the recorder never showed that it records";
    }

    // The Shortcuts page of the Settings window, reached from the overlay with Ctrl+comma and the sidebar's
    // keys, once its recorder is drawn and the window has the keyboard; call it through
    // ASSERT_NO_FATAL_FAILURE.
    void openShortcutsPage(std::optional<ShortcutsPage>& page);
};

// The smallest rectangle around what is drawn in the text colour inside `area`: on the Shortcuts page's
// light card, the trailing end of a row holds nothing else but its control.
std::optional<QRect> darkArea(const QImage& page, const QRect& area) {
    QRect dark;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            if (qGray(page.pixel(x, y)) < 90) {
                dark |= QRect(x, y, 1, 1);
            }
        }
    }
    return dark.isEmpty() ? std::nullopt : std::optional(dark);
}

// The trailing end of the page's first rows, where the recorder and "Restore Default" sit.
QRect trailingEnd(const QImage& page, int top, int height) {
    return {page.width() * 2 / 3, top, page.width() / 3 - 8, height};
}

void ShortcutSettingsLaunchTest::openShortcutsPage(std::optional<ShortcutsPage>& page) {
    // Settings opens from the overlay with Ctrl+comma; its sidebar has the keyboard and walks to Shortcuts.
    ASSERT_TRUE(showOverlay());
    press(QStringLiteral("ctrl+comma"));
    ASSERT_TRUE(focusedWindowNamed(QStringLiteral("Vorla Settings — General")));
    for (int step = 0; step < 4; ++step) {
        press(QStringLiteral("Down"));
    }
    const std::optional<QString> settings = focusedWindowNamed(QStringLiteral("Vorla Settings — Shortcuts"));
    ASSERT_TRUE(settings);
    // The window takes its new title before a busy machine has drawn the page under it: wait for the
    // recorder.
    std::optional<QRect> recorder;
    QImage picture;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            picture = QGuiApplication::primaryScreen()->grabWindow(settings->toULongLong()).toImage();
            return (recorder = darkArea(picture, trailingEnd(picture, 0, 100))).has_value();
        },
        timeoutMilliseconds))
        << "no recorder on the Shortcuts page";
    page = ShortcutsPage{*settings, *recorder, picture};
}

TEST_F(ShortcutSettingsLaunchTest, ARecordedShortcutTogglesTheOverlayUntilTheDefaultIsRestored) {
    ASSERT_NO_FATAL_FAILURE(launch());
    std::optional<ShortcutsPage> page;
    ASSERT_NO_FATAL_FAILURE(openShortcutsPage(page));
    keep(page->picture, QStringLiteral("launch-settings-shortcuts"));

    // Clicked, the recorder takes the next combination, which the app's preferences then hold.
    ASSERT_TRUE(startRecording(*page));
    press(QStringLiteral("ctrl+alt+k"));
    ASSERT_TRUE(waitForStoredShortcut(40, 0x900, QStringLiteral("K")))
        << "stored: " << QJsonDocument(storedShortcut()).toJson(QJsonDocument::Compact).toStdString();

    // Ctrl+Alt+K now toggles the overlay, and Alt+Space is free for another application to take.
    ASSERT_TRUE(showOverlayWith(QStringLiteral("ctrl+alt+k")));
    ASSERT_TRUE(overlayHides(QStringLiteral("ctrl+alt+k")));
    X11Client other;
    EXPECT_TRUE(other.grabAltSpace()) << "Vorla still holds Alt+Space";
    other.ungrab(X11Client::spaceKey, XCB_MOD_MASK_1);
    EXPECT_FALSE(other.grab(X11Client::kKey, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1))
        << "Vorla does not hold Ctrl+Alt+K";

    // "Restore Default" shows below the recorder once the page has drawn the new shortcut.
    std::optional<QRect> restore;
    QImage recorded;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            recorded = QGuiApplication::primaryScreen()->grabWindow(page->window.toULongLong()).toImage();
            return (restore = darkArea(recorded, trailingEnd(recorded, page->recorder.bottom() + 8, 50)))
                .has_value();
        },
        timeoutMilliseconds));
    ASSERT_TRUE(restore) << "no Restore Default below the recorder";
    keep(recorded, QStringLiteral("launch-settings-shortcuts-recorded"));
    click(page->window, restore->center());
    ASSERT_TRUE(waitForStoredShortcut(49, 0x800, QStringLiteral("Space")));
    ASSERT_TRUE(showOverlay());
    ASSERT_TRUE(overlayHides(QStringLiteral("alt+space")));
    EXPECT_TRUE(other.grab(X11Client::kKey, XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1))
        << "Ctrl+Alt+K is free again";
    EXPECT_EQ(vorla->state(), QProcess::Running);
}

// A keyboard user records a shortcut and, with the recorder still holding the keyboard, presses it: the
// overlay opens, as it does from anywhere else.
TEST_F(ShortcutSettingsLaunchTest, ARecordedShortcutTogglesTheOverlayWhileTheRecorderHasTheKeyboard) {
    ASSERT_NO_FATAL_FAILURE(launch());
    std::optional<ShortcutsPage> page;
    ASSERT_NO_FATAL_FAILURE(openShortcutsPage(page));
    // From the sidebar, Tab reaches the page and then the recorder, and Space starts recording.
    press(QStringLiteral("Tab"));
    press(QStringLiteral("Tab"));
    press(QStringLiteral("space"));
    press(QStringLiteral("ctrl+alt+k"));
    ASSERT_TRUE(waitForStoredShortcut(40, 0x900, QStringLiteral("K")))
        << "stored: " << QJsonDocument(storedShortcut()).toJson(QJsonDocument::Compact).toStdString();

    ASSERT_TRUE(showOverlayWith(QStringLiteral("ctrl+alt+k")));
    EXPECT_TRUE(overlayHides(QStringLiteral("ctrl+alt+k")));
}

// Another program holds Super+Alt+K the way launchers hold their keys. Pressed while the recorder records,
// the combination still reaches it, and the page says that it is unavailable; the shortcut stays as it was.
TEST_F(ShortcutSettingsLaunchTest,
       ACombinationAnotherProgramHoldsReachesTheRecorderWhichSaysItIsUnavailable) {
    std::optional<QDBusConnection> bus;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (bus = AtSpiTree::bus()).has_value(); }, timeoutMilliseconds))
        << "no accessibility bus on the session bus (is at-spi2-core installed?)";
    environment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    X11Client other;
    ASSERT_TRUE(other.grab(X11Client::kKey, XCB_MOD_MASK_4 | XCB_MOD_MASK_1));
    ASSERT_NO_FATAL_FAILURE(launch());
    std::optional<ShortcutsPage> page;
    ASSERT_NO_FATAL_FAILURE(openShortcutsPage(page));

    ASSERT_TRUE(startRecording(*page));
    press(QStringLiteral("super+alt+k"));
    std::optional<QString> app;
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return (app = AtSpiTree::application(*bus, vorla->processId())).has_value(); },
                        timeoutMilliseconds))
        << "the app never joined the accessibility bus";
    // The key names come from the one key-glyph function, in its order: only the sentence is fixed here.
    const auto saysUnavailable = [](const AtSpiTree& tree) {
        return std::ranges::any_of(tree.nodes(), [](const AtSpiNode& node) {
            return node.name.endsWith(
                QStringLiteral(" is unavailable because another app is already using it."));
        });
    };
    std::optional<AtSpiTree> tree;
    EXPECT_TRUE(QTest::qWaitFor([&] { return saysUnavailable(*(tree = AtSpiTree(*bus, *app))); },
                                timeoutMilliseconds))
        << tree->dump().toStdString();
    keep(settled(page->window), QStringLiteral("launch-settings-shortcuts-unavailable"));
    EXPECT_TRUE(storedShortcut().isEmpty()) << "a shortcut was stored";
    ASSERT_TRUE(showOverlay()) << "Alt+Space no longer opens the overlay";
}

} // namespace
} // namespace vorla

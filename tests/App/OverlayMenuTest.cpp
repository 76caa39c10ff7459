#include "App/OverlayMenu.h"

#include "App/ApplicationIcon.h"
#include "support/TestAppearance.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vorla {
namespace {

using namespace Qt::StringLiterals;

// The menu as a user sees it: one line per visible item, "---" for separators, disabled items in
// brackets, shortcuts after a tab (none is shown: a tray menu never hears them).
QStringList seen(QMenu& menu) {
    QStringList lines;
    for (const QAction* action : menu.actions()) {
        if (!action->isVisible()) {
            continue;
        }
        if (action->isSeparator()) {
            lines << QStringLiteral("---");
            continue;
        }
        QString line = action->isEnabled() ? action->text() : u'[' + action->text() + u']';
        if (!action->shortcut().isEmpty()) {
            line += u'\t' + action->shortcut().toString();
        }
        lines << line;
    }
    return lines;
}

QStringList lines(std::initializer_list<const char*> texts) {
    QStringList list;
    for (const char* text : texts) {
        list << QString::fromUtf8(text);
    }
    return list;
}

QAction* item(QMenu& menu, const QString& text) {
    const auto actions = menu.actions();
    const auto found = std::ranges::find(actions, text, &QAction::text);
    return found == actions.end() ? nullptr : *found;
}

TEST(OverlayMenuTest, ShowsItsItemsAndFollowsTheOverlayTheHotKeyAndTheUpdater) {
    OverlayMenu menu;
    EXPECT_EQ(seen(menu.menu()),
              lines({"Show Vorla", "---", "Settings…", "[Check for Updates…]", "---", "Quit Vorla"}));
    EXPECT_EQ(menu.trayIcon().toolTip(), QStringLiteral("Vorla"));
    EXPECT_FALSE(menu.trayIcon().icon().isNull());

    menu.setOverlayVisible(true);
    menu.setRegistrationError(QStringLiteral("Alt+Space is already used by another application."));
    menu.setCanCheckForUpdates(true);
    EXPECT_EQ(seen(menu.menu()),
              lines({"Hide Vorla", "---", "Alt+Space is already used by another application.", "---",
                     "Settings…", "Check for Updates…", "---", "Quit Vorla"}));

    menu.setOverlayVisible(false);
    menu.setRegistrationError(std::nullopt);
    menu.setCanCheckForUpdates(false);
    EXPECT_EQ(seen(menu.menu()),
              lines({"Show Vorla", "---", "Settings…", "[Check for Updates…]", "---", "Quit Vorla"}));
}

// The reason is read in the menu; before the menu is opened, the icon's tooltip says the threads are missing.
TEST(OverlayMenuTest, ShowsWhyTheThreadsCouldNotBeLoaded) {
    OverlayMenu menu;
    const QString loadError = QStringLiteral("The database was saved by a newer version of Vorla.");
    menu.setLoadError(loadError);
    EXPECT_EQ(seen(menu.menu()), lines({"Show Vorla", "---",
                                        "[Saved threads could not be loaded. The database was "
                                        "saved by a newer version of Vorla.]",
                                        "---", "Settings…", "[Check for Updates…]", "---", "Quit Vorla"}));
    EXPECT_EQ(menu.trayIcon().toolTip(), QStringLiteral("Vorla\nSaved threads could not be loaded."));
    menu.setRegistrationError(QStringLiteral("Alt+Space is taken."));
    menu.setRegistrationError(std::nullopt);
    EXPECT_EQ(seen(menu.menu()).mid(0, 3), lines({"Show Vorla", "---",
                                                  "[Saved threads could not be loaded. The "
                                                  "database was saved by a newer version of Vorla.]"}));
    // A title quoted in the reason keeps its "&" rather than turning it into a mnemonic.
    menu.setLoadError(QStringLiteral("The thread “R&D plan” has no status."));
    EXPECT_EQ(seen(menu.menu()).at(2),
              QStringLiteral("[Saved threads could not be loaded. The thread “R&&D plan” has no status.]"));
    menu.setLoadError(std::nullopt);
    EXPECT_EQ(seen(menu.menu()),
              lines({"Show Vorla", "---", "Settings…", "[Check for Updates…]", "---", "Quit Vorla"}));
    EXPECT_EQ(menu.trayIcon().toolTip(), QStringLiteral("Vorla"));
}

TEST(OverlayMenuTest, EachCommandReportsItsChoice) {
    OverlayMenu menu;
    menu.setCanCheckForUpdates(true);
    menu.setRegistrationError(QStringLiteral("Alt+Space is taken."));
    const std::pair<const char*, void (OverlayMenu::*)()> commands[] = {
        {"Show Vorla", &OverlayMenu::toggleOverlayRequested},
        {"Alt+Space is taken.", &OverlayMenu::shortcutSettingsRequested},
        {"Settings…", &OverlayMenu::settingsRequested},
        {"Check for Updates…", &OverlayMenu::checkForUpdatesRequested},
        {"Quit Vorla", &OverlayMenu::quitRequested},
    };
    for (const auto& [text, signal] : commands) {
        QSignalSpy spy(&menu, signal);
        QAction* action = item(menu.menu(), QString::fromUtf8(text));
        ASSERT_NE(action, nullptr) << text;
        action->trigger();
        EXPECT_EQ(spy.count(), 1) << text;
    }
}

// A left click on the icon toggles the overlay; a right click opens the menu, which Qt or the panel shows.
TEST(OverlayMenuTest, ALeftClickOnTheIconTogglesTheOverlayAndNoOtherClickDoes) {
    OverlayMenu menu;
    QSignalSpy toggles(&menu, &OverlayMenu::toggleOverlayRequested);
    for (const auto reason :
         {QSystemTrayIcon::Context, QSystemTrayIcon::MiddleClick, QSystemTrayIcon::DoubleClick}) {
        Q_EMIT menu.trayIcon().activated(reason);
    }
    EXPECT_EQ(toggles.count(), 0);
    EXPECT_FALSE(menu.menu().isVisible());
    Q_EMIT menu.trayIcon().activated(QSystemTrayIcon::Trigger);
    EXPECT_EQ(toggles.count(), 1);
    EXPECT_FALSE(menu.menu().isVisible());
    EXPECT_EQ(menu.trayIcon().contextMenu(), &menu.menu());
}

// The icon keeps its own colours, which read on light and dark panels alike: a dark palette of the app's
// says nothing of the panel's colour.
TEST(OverlayMenuTest, TheTrayIconIsTheSameWhateverTheAppsPalette) {
    const QPalette before = QApplication::palette();
    const auto restore = qScopeGuard([&before] { QApplication::setPalette(before); });
    QList<QImage> pictures;
    for (const bool dark : {false, true}) {
        QApplication::setPalette(testing::appearance(dark));
        OverlayMenu menu;
        pictures << menu.trayIcon().icon().pixmap(QSize(22, 22), 1.0).toImage();
        // A palette that changes while the app runs changes nothing either.
        QApplication::setPalette(testing::appearance(!dark));
        QCoreApplication::processEvents();
        pictures << menu.trayIcon().icon().pixmap(QSize(22, 22), 1.0).toImage();
    }
    for (const QImage& picture : std::as_const(pictures)) {
        EXPECT_EQ(picture, pictures.front());
    }
}

// A tray host that finds icons in the desktop's theme is given the installed monochrome mark's name, which
// it draws in its panel's colours; without it installed, only the picture.
TEST(OverlayMenuTest, TheTrayIconNamesTheInstalledSymbolicMark) {
    EXPECT_TRUE(OverlayMenu().trayIcon().icon().name().isEmpty());

    QTemporaryDir icons;
    ASSERT_TRUE(QDir(icons.path()).mkpath(u"hicolor/symbolic/apps"_s));
    QFile index(icons.filePath(u"hicolor/index.theme"_s));
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.write("[Icon Theme]\nName=Hicolor\nDirectories=symbolic/apps\n\n"
                "[symbolic/apps]\nSize=16\nMinSize=8\nMaxSize=512\nType=Scalable\n");
    index.close();
    ASSERT_TRUE(QFile::copy(QStringLiteral(VORLA_SYMBOLIC_ICON),
                            icons.filePath(u"hicolor/symbolic/apps/"_s + symbolicIconName() + u".svg"_s)));
    const QStringList searchPaths = QIcon::themeSearchPaths();
    const QString theme = QIcon::themeName();
    const auto restore = qScopeGuard([&] {
        QIcon::setThemeSearchPaths(searchPaths);
        QIcon::setThemeName(theme);
    });
    QIcon::setThemeSearchPaths({icons.path()});
    QIcon::setThemeName(u"hicolor"_s);
    const QIcon icon = OverlayMenu().trayIcon().icon();
    EXPECT_EQ(icon.name(), u"app.vorla.Vorla-symbolic"_s);
    EXPECT_EQ(icon.pixmap(QSize(22, 22), 1.0).toImage(),
              applicationIcon().pixmap(QSize(22, 22), 1.0).toImage())
        << "the picture stays the application's icon";
}

} // namespace
} // namespace vorla

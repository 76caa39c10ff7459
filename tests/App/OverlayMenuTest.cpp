#include "App/OverlayMenu.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace vorla {
namespace {

// The menu as a user sees it: one line per visible item, "---" for separators, disabled items in
// brackets, shortcuts after a tab.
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
    EXPECT_EQ(seen(menu.menu()), lines({"Show Vorla", "---", "Settings…\tCtrl+,", "[Check for Updates…]",
                                        "---", "Quit Vorla\tCtrl+Q"}));
    EXPECT_EQ(menu.trayIcon().toolTip(), QStringLiteral("Vorla"));
    EXPECT_FALSE(menu.trayIcon().icon().isNull());

    menu.setOverlayVisible(true);
    menu.setRegistrationError(QStringLiteral("Alt+Space is already used by another application."));
    menu.setCanCheckForUpdates(true);
    EXPECT_EQ(seen(menu.menu()),
              lines({"Hide Vorla", "---", "Alt+Space is already used by another application.", "---",
                     "Settings…\tCtrl+,", "Check for Updates…", "---", "Quit Vorla\tCtrl+Q"}));

    menu.setOverlayVisible(false);
    menu.setRegistrationError(std::nullopt);
    menu.setCanCheckForUpdates(false);
    EXPECT_EQ(seen(menu.menu()), lines({"Show Vorla", "---", "Settings…\tCtrl+,", "[Check for Updates…]",
                                        "---", "Quit Vorla\tCtrl+Q"}));
}

// The reason is read in the menu; before the menu is opened, the icon's tooltip says the threads are missing.
TEST(OverlayMenuTest, ShowsWhyTheThreadsCouldNotBeLoaded) {
    OverlayMenu menu;
    const QString loadError = QStringLiteral("The database was saved by a newer version of Vorla.");
    menu.setLoadError(loadError);
    EXPECT_EQ(seen(menu.menu()),
              lines({"Show Vorla", "---",
                     "[Saved threads could not be loaded. The database was "
                     "saved by a newer version of Vorla.]",
                     "---", "Settings…\tCtrl+,", "[Check for Updates…]", "---", "Quit Vorla\tCtrl+Q"}));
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
    EXPECT_EQ(seen(menu.menu()), lines({"Show Vorla", "---", "Settings…\tCtrl+,", "[Check for Updates…]",
                                        "---", "Quit Vorla\tCtrl+Q"}));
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

} // namespace
} // namespace vorla

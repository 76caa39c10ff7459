/*
 * Builds the whole application object inside the test process and checks its tray menu, its
 * Settings window and its sound cues. The tests act through menu actions or the delegate, then
 * find the outcome by searching Qt's top-level widgets. The run's environment decides whether
 * there is a tray menu at all. A closed window is destroyed by a deferred event, so tests that
 * close one deliver that event by hand before going on.
 */
#include "App/VorlaApp.h"

#include "Features/Settings/Root/SettingsRootView.h"
#include "Features/Settings/Tags/TagsSettingsView.h"
#include "Platform/SoundEffectOutput.h"

#include <QAction>
#include <QApplication>
#include <algorithm>
#include <gtest/gtest.h>

namespace vorla {
namespace {

// The object name is what entitles callers to cast a result to SettingsWindow. Hidden windows are
// left out, so an empty list means that nothing is on screen.
QList<QWidget*> settingsWindows() {
    QList<QWidget*> found;
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (widget->objectName() == SettingsWindow::identifier() && widget->isVisible()) {
            found << widget;
        }
    }
    return found;
}

// Needs a run with a tray menu. The item is matched by its exact text, and if none matches nothing
// happens, which callers notice from the window count.
void chooseSettings(VorlaApp& app) {
    for (QAction* action : app.overlayMenu()->menu().actions()) {
        if (action->text() == u"Settings…") {
            action->trigger();
        }
    }
}

TEST(VorlaAppTest, ALiveRunHasATrayMenuWhoseSettingsItemOpensOneSettingsWindow) {
    VorlaApp app(AppRuntimeEnvironment::live, {});
    ASSERT_NE(app.overlayMenu(), nullptr);
    EXPECT_TRUE(app.overlayMenu()->trayIcon().isVisible());
    // With Qt's default, closing the Settings window could end the application, although the tray
    // should live on.
    EXPECT_FALSE(QGuiApplication::quitOnLastWindowClosed());
    EXPECT_TRUE(settingsWindows().isEmpty());

    chooseSettings(app);
    ASSERT_EQ(settingsWindows().size(), 1);
    QWidget* window = settingsWindows().front();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Vorla Settings — General"));
    EXPECT_EQ(window->size(), QSize(900, 600));
    // The Tags page lists the store's tags.
    SettingsRootView& root = static_cast<SettingsWindow*>(window)->root();
    root.select(SettingsSection::tags);
    EXPECT_NE(qobject_cast<TagsSettingsView*>(root.page()), nullptr);
    root.select(SettingsSection::general);

    // Choosing it again while the window is open, even minimised, fronts the same window.
    window->resize(700, 500);
    window->showMinimized();
    chooseSettings(app);
    ASSERT_EQ(settingsWindows(), QList<QWidget*>{window});
    EXPECT_FALSE(window->isMinimized());

    // Closing ends the window, not the app; the next opening starts afresh at the default size.
    const QPointer<QWidget> closed = window;
    window->close();
    // Deferred deletion normally waits for the event loop, which does not turn here; without this
    // call the pointer below would still be set.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closed.isNull());
    chooseSettings(app);
    ASSERT_EQ(settingsWindows().size(), 1);
    // The first window was last resized to 700 by 500, so 900 by 600 shows that its size was not
    // carried over.
    EXPECT_EQ(settingsWindows().front()->size(), QSize(900, 600));
}

// Offscreen no hot key can be grabbed: the tray says so, and its line leads to where the shortcut is set.
TEST(VorlaAppTest, TheTrayLineOfAShortcutThatDidNotRegisterOpensTheShortcutsPage) {
    VorlaApp app(AppRuntimeEnvironment::live, {});
    const std::optional<QString> problem = app.hotKeyProblem();
    ASSERT_TRUE(problem);
    const QList<QAction*> actions = app.overlayMenu()->menu().actions();
    // The tray line carries the problem's text word for word, so the action is found by comparing
    // its text with the message.
    const auto line = std::ranges::find(actions, *problem, &QAction::text);
    ASSERT_NE(line, actions.end());
    EXPECT_TRUE((*line)->isEnabled());
    (*line)->trigger();
    ASSERT_EQ(settingsWindows().size(), 1);
    auto* window = static_cast<SettingsWindow*>(settingsWindows().front());
    EXPECT_EQ(window->root().selectedSection(), SettingsSection::shortcuts);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Vorla Settings — Shortcuts"));
    // Destroys the window, deferred deletion included, while the application object still exists.
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(VorlaAppTest, AnIsolatedRunHasNoTrayMenuAndNeverOpensSettings) {
    VorlaApp app(AppRuntimeEnvironment::isolated, {});
    EXPECT_EQ(app.overlayMenu(), nullptr);
    // There is no menu to go through, so the request is made directly on the delegate.
    app.delegate().showSettings();
    EXPECT_TRUE(settingsWindows().isEmpty());
}

TEST(VorlaAppTest, EverySoundCueIsBuiltIn) {
    SoundEffectOutput output;
    for (const SoundCue cue : allSoundCues) {
        // A null result means the cue could not be loaded; the message names which one.
        EXPECT_NE(output.load(cue), nullptr) << rawValue(cue).toStdString();
    }
}

} // namespace
} // namespace vorla

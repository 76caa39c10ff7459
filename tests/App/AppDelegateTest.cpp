/*
 * Checks how the application's central object differs between live and isolated runs: where page
 * titles are stored, whether settings open, what reaches the disk and when the overlay is
 * prepared. The tests build real delegates, so the live ones share a database file and stored
 * preferences that outlast each test. A test that depends on what is stored therefore has to mind
 * what an earlier one left behind.
 */
#include "App/AppDelegate.h"

#include "App/OverlayPanel.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <gtest/gtest.h>

namespace vorla {
namespace {

// The file name is worked out from the arguments alone, so no delegate is built and the home
// folder in these paths need not exist. No value means that page titles are not kept on disk.
TEST(AppDelegateTest, PageTitlesLiveBesideTheDatabaseUnlessIsolatedOrRunWithFixtures) {
    const QString database = QStringLiteral("/home/a/.local/share/app.vorla.Vorla/threads.sqlite");
    struct Case {
        AppRuntimeEnvironment environment;
        QStringList arguments;
        std::optional<QString> expected;
    };
    const Case cases[] = {
        {AppRuntimeEnvironment::live,
         {QStringLiteral("vorla")},
         QStringLiteral("/home/a/.local/share/app.vorla.Vorla/page-titles.json")},
        {AppRuntimeEnvironment::live,
         {QStringLiteral("vorla"), QStringLiteral("--vorla-fixtures")},
         std::nullopt},
        // The argument counts only when given whole and exactly.
        {AppRuntimeEnvironment::live,
         {QStringLiteral("vorla"), QStringLiteral("--vorla-fixtures=1"), QStringLiteral("--VORLA-FIXTURES")},
         QStringLiteral("/home/a/.local/share/app.vorla.Vorla/page-titles.json")},
        {AppRuntimeEnvironment::isolated, {QStringLiteral("vorla")}, std::nullopt},
        {AppRuntimeEnvironment::isolated,
         {QStringLiteral("vorla"), QStringLiteral("--vorla-fixtures")},
         std::nullopt},
    };
    // The joined arguments name the failing row; the environment is not part of that message.
    for (const auto& c : cases) {
        EXPECT_EQ(AppDelegate::pageTitlesFile(c.environment, c.arguments, database), c.expected)
            << c.arguments.join(u' ').toStdString();
    }
}

TEST(AppDelegateTest, ShowSettingsOpensTheWindowInLiveRunsOnly) {
    for (const auto environment : {AppRuntimeEnvironment::isolated, AppRuntimeEnvironment::live}) {
        AppDelegate delegate(environment, {});
        int opened = 0;
        // Replacing the callback lets the test count requests without opening a real window.
        delegate.openSettingsWindow = [&] { ++opened; };
        delegate.showSettings();
        EXPECT_EQ(opened, environment == AppRuntimeEnvironment::live ? 1 : 0);
    }
}

// Removing the database first gives the last check its meaning: if the file exists at the end, one
// of these two delegates created it.
TEST(AppDelegateTest, AnIsolatedRunKeepsEverythingInMemoryAndPlaysNoSound) {
    // Live runs earlier in this process may have left a database in the test's data folder.
    QFile::remove(AppDelegate::databaseFile());
    AppDelegate delegate(AppRuntimeEnvironment::isolated, {QStringLiteral("vorla")});
    EXPECT_FALSE(delegate.store().loadError());
    EXPECT_TRUE(delegate.store().threads().isEmpty());
    EXPECT_EQ(delegate.soundFeedback(), nullptr);

    // Built-in preferences: a change holds for this run and is written nowhere.
    delegate.preferences().setBackspaceClosesOverlay(false);
    // The first delegate is still alive and holds false, so reading true here shows that the two
    // share no preferences and that the second starts from the defaults.
    AppDelegate next(AppRuntimeEnvironment::isolated, {QStringLiteral("vorla")});
    EXPECT_TRUE(next.preferences().backspaceClosesOverlay());
    EXPECT_FALSE(QFileInfo::exists(AppDelegate::databaseFile()));
}

// The inner scope destroys the first delegate before the second is built, so whatever the second
// one reports must have come from storage. The count of exactly one thread needs a database that
// held none when the test began.
TEST(AppDelegateTest, ALiveRunKeepsThreadsAndPreferencesInTheUsersFolders) {
    {
        AppDelegate delegate(AppRuntimeEnvironment::live, {QStringLiteral("vorla")});
        ASSERT_FALSE(delegate.store().loadError());
        EXPECT_NE(delegate.soundFeedback(), nullptr);
        // Asserted rather than expected, because the checks after reopening have nothing to find
        // if the thread was not created.
        ASSERT_TRUE(delegate.store()
                        .create(QStringLiteral("Launch plan"), QStringLiteral("Draft ready"),
                                ThreadTurn::mine, std::nullopt, {}, {}, Date(800000000))
                        .has_value());
        delegate.preferences().setBackspaceClosesOverlay(false);
    }
    EXPECT_TRUE(QFileInfo::exists(AppDelegate::databaseFile()));
    AppDelegate reopened(AppRuntimeEnvironment::live, {QStringLiteral("vorla")});
    // The size is asserted first because the next line takes the first element, which an empty
    // list does not have.
    ASSERT_EQ(reopened.store().threads().size(), 1);
    EXPECT_EQ(reopened.store().threads().first().title, QStringLiteral("Launch plan"));
    EXPECT_FALSE(reopened.preferences().backspaceClosesOverlay());
}

// Construction alone must not build the panel: it is still null before the launch call and appears
// only while the event loop runs afterwards.
TEST(AppDelegateTest, ALiveRunPreparesTheOverlayAndItsSoundsOnceItHasStarted) {
    AppDelegate delegate(AppRuntimeEnvironment::live, {QStringLiteral("vorla")});
    ASSERT_NE(delegate.soundFeedback(), nullptr);
    EXPECT_EQ(delegate.overlayController().panel(), nullptr);
    delegate.applicationDidFinishLaunching();
    // Prepared while nothing else is to be done, hidden and silent, before any summon.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            // The panel is fetched anew on each turn, since it is null at first. Waiting for its
            // content as well keeps a half-built panel from passing; the wait ends after ten
            // seconds at the latest.
            const OverlayPanel* panel = delegate.overlayController().panel();
            return panel != nullptr && panel->content() != nullptr;
        },
        10000));
    EXPECT_FALSE(delegate.overlayController().panel()->isVisible());
    EXPECT_FALSE(delegate.overlayController().isVisible());
    EXPECT_TRUE(delegate.soundFeedback()->isLoaded(SoundCue::overlayOpened));
    EXPECT_TRUE(delegate.soundFeedback()->isLoaded(SoundCue::overlayClosed));
    delegate.applicationWillTerminate();
}

} // namespace
} // namespace vorla

/*
 * Fills an isolated store with tagged threads, then opens a new Settings window under a light and
 * a dark palette, selects each section in turn and saves a picture of it. The palette belongs to
 * the whole application, so it is set before each window is built and put back at the end.
 */
#include "App/AppDelegate.h"
#include "App/SettingsWindowPages.h"
#include "Features/Settings/Root/SettingsRootView.h"
#include "Features/Settings/Root/SettingsWindow.h"
#include "support/TestAppearance.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QStyleFactory>
#include <gtest/gtest.h>

namespace vorla {
namespace {

// Every page of the Settings window as a user first sees it, light and dark, saved for review.
TEST(SettingsWindowScreenshotTest, EveryPageRendersInLightAndDark) {
    // A fixed style keeps the pictures from depending on the style of the desktop that runs the
    // test.
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    const QPalette original = QApplication::palette();
    QDir().mkpath(QStringLiteral(VORLA_SCREENSHOT_DIR));
    AppDelegate delegate(AppRuntimeEnvironment::isolated, {});
    delegate.preferences().setDefaultReminderTime(17 * 60 + 30);
    ThreadStore& store = delegate.store();
    // The tags cover repeats and number order: "work" is on three threads, and plain text order
    // would put "sprint-10" before "sprint-2".
    const QList<QStringList> threadTags{{QStringLiteral("work"), QStringLiteral("q3")},
                                        {QStringLiteral("work")},
                                        {QStringLiteral("design"), QStringLiteral("sprint-2")},
                                        {QStringLiteral("sprint-10")},
                                        {QStringLiteral("home")},
                                        {QStringLiteral("work"), QStringLiteral("hiring")}};
    for (const QStringList& names : threadTags) {
        const auto id = store.create(QStringLiteral("Thread"), QStringLiteral("Status"), ThreadTurn::mine,
                                     std::nullopt, {}, {}, Date(0));
        ASSERT_TRUE(id && store.addTags(*id, names));
    }

    for (const auto& [appearance, palette] :
         {std::pair{"light", testing::appearance(false)}, std::pair{"dark", testing::appearance(true)}}) {
        QApplication::setPalette(palette);
        SettingsWindow window(settingsWindowPages(delegate, nullptr, QStringLiteral("0.1.0")));
        window.show();
        for (const SettingsSection section : allSettingsSections()) {
            window.root().select(section);
            // Selecting a page can leave layout and paint events queued, so they are handled
            // before the picture is taken.
            QCoreApplication::processEvents();
            const QPixmap shot = window.grab();
            EXPECT_EQ(shot.size(), QSize(900, 600));
            // The folder macro must expand to a string literal, since it is joined to the file
            // name at compile time. Passing both values to one arg call fills the two places
            // together, so a percent sign in a title is not taken for another place.
            const QString name =
                QStringLiteral(VORLA_SCREENSHOT_DIR "/settings-%1-%2.png")
                    .arg(settingsSectionTitle(section).toLower(), QString::fromUtf8(appearance));
            EXPECT_TRUE(shot.save(name)) << name.toStdString();
        }
    }
    QApplication::setPalette(original);
}

} // namespace
} // namespace vorla

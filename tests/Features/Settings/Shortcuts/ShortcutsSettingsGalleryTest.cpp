/*
 * Drives the settings window through one recording and saves four pictures of it in each
 * appearance, eight in all. Mouse and key events go to the recorder, while the registration error
 * is set by hand on the fake controller. The pictures are only written, not compared with earlier
 * ones; the test fails when the window does not become active, a transition does not end or a
 * picture cannot be saved.
 */
#include "Features/Settings/InMemoryUserDefaults.h"
#include "Features/Settings/Root/SettingsRootView.h"
#include "Features/Settings/Root/SettingsWindow.h"
#include "Features/Settings/SettingsPageReader.h"
#include "Features/Settings/Shortcuts/FakeShortcutSettings.h"
#include "Features/Settings/Shortcuts/ShortcutRecorderButton.h"
#include "Features/Settings/Shortcuts/ShortcutsSettingsView.h"
#include "support/TestAppearance.h"

#include <QApplication>
#include <QDir>
#include <QStyleFactory>
#include <QVariantAnimation>

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

// The recorder's states on the Shortcuts page, light and dark, saved for review: recording, a refused key,
// and a shortcut of the user's own that could not be registered; and the recorder a quarter of the way
// from its shortcut to recording.
TEST(ShortcutsSettingsGalleryTest, DrawsTheRecorderInEachStateInTheLightAndTheDarkAppearance) {
    QApplication::setStyle(QStyleFactory::create(u"Fusion"_s));
    // Kept so that tests run later in the same process get the palette back.
    const QPalette original = QApplication::palette();
    QDir().mkpath(u"screenshots"_s);
    InMemoryUserDefaults defaults;
    AppPreferences preferences(&defaults);
    FakeShortcutSettings controller(preferences);
    for (const bool dark : {false, true}) {
        QApplication::setPalette(appearance(dark));
        const QString suffix = dark ? u"dark"_s : u"light"_s;
        // The light turn ends with Ctrl+Alt+K and a registration error, so both are reset before
        // the dark window is built.
        preferences.setShortcut(OverlayShortcut::defaultShortcut());
        controller.setRegistrationError(std::nullopt);
        SettingsWindow window({{SettingsSection::shortcuts, [&](QWidget* parent) -> QWidget* {
                                    return new ShortcutsSettingsView(preferences, controller, parent);
                                }}});
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        window.root().select(SettingsSection::shortcuts);
        auto& recorder = *control<ShortcutRecorderButton>(*window.root().page(), u"Overlay shortcut"_s);

        auto* motion = recorder.findChild<QVariantAnimation*>();
        const auto settle = [motion] {
            EXPECT_TRUE(QTest::qWaitFor([motion] { return motion->state() == QAbstractAnimation::Stopped; }));
        };

        QTest::mouseClick(&recorder, Qt::LeftButton);
        // Paused first, so that the clock cannot move the picture on between setting the time and
        // the grab.
        motion->pause();
        motion->setCurrentTime(motion->duration() / 4);
        EXPECT_TRUE(
            window.grab().save(u"screenshots/settings-shortcuts-entering-recording-%1.png"_s.arg(suffix)));
        motion->resume();
        settle();
        EXPECT_TRUE(window.grab().save(u"screenshots/settings-shortcuts-recording-%1.png"_s.arg(suffix)));
        // K without a modifier is refused but recording goes on, so the next combination still
        // reaches the recorder.
        QTest::keyClick(&recorder, Qt::Key_K);
        settle();
        EXPECT_TRUE(window.grab().save(u"screenshots/settings-shortcuts-refused-%1.png"_s.arg(suffix)));
        QTest::keyClick(&recorder, Qt::Key_K, Qt::ControlModifier | Qt::AltModifier);
        controller.setRegistrationError(
            u"Ctrl+Alt+K is unavailable because another app is already using it."_s);
        settle();
        EXPECT_TRUE(window.grab().save(u"screenshots/settings-shortcuts-unavailable-%1.png"_s.arg(suffix)));
    }
    QApplication::setPalette(original);
}

} // namespace
} // namespace vorla::testing

/*
 * Exercises the overlay controller with a real panel, session and store, while the desktop is a
 * fake and, in the fixture, the clock is a variable the test advances. The tests read the outcome
 * of a show, toggle or dismissal from three places: the controller's state, the cues and
 * activation requests recorded on the way, and the window itself. Focus, activation and exposure
 * arrive through the event loop, so those checks wait up to five seconds for them. The time spent
 * hidden decides whether a session is kept or renewed, with the limit at 60 seconds.
 */
#include "App/OverlayController.h"

#include "App/OverlayPanel.h"
#include "FakeDesktopWindows.h"
#include "Features/Overlay/Session/Flows/NavigationFlows.h"
#include "Features/Overlay/Session/List/OverlayList.h"
#include "Features/Overlay/Session/Navigation/ThreadNavigation.h"
#include "Features/Overlay/Session/OverlaySession.h"
#include "Features/Places/PlacePageTitles.h"
#include "Features/Settings/AppPreferences.h"
#include "Features/Threads/ThreadDatabase.h"
#include "Features/Threads/ThreadStore.h"
#include "support/TestThreads.h"

#include <QApplication>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QWindow>
#include <gtest/gtest.h>
#include <sqlite3.h>

namespace vorla {
namespace {

using namespace std::chrono_literals;

class OverlayControllerTest : public ::testing::Test {
protected:
    // The callbacks capture the fixture, so the clock reads now afresh at each call and a test
    // moves time by adding to it. The store, page titles, preferences and desktop have to exist
    // before this is called.
    OverlayController::Services services(bool enabled = true) {
        return {
            .store = store,
            .pageTitles = pageTitles,
            .preferences = preferences,
            .desktop = &desktop,
            .isEnabled = enabled,
            .onSound = [this](SoundCue cue) { cues << cue; },
            .onOpenSettings = [] {},
            .canCheckForUpdates = [] { return false; },
            .onCheckForUpdates = [] {},
            .openURL = [](const QUrl&) { return false; },
            .clock = {[this] { return now; }},
        };
    }

    // Looked up at each call, because a renewed session brings new content and a field kept from
    // before would belong to the old one. A show or prepare must come first, since there is no
    // panel until then.
    QLineEdit& searchField() const {
        auto* field = controller.panel()->findChild<QLineEdit*>();
        EXPECT_NE(field, nullptr);
        return *field;
    }

    // What the user sees: the panel on screen with the keyboard in its search field.
    bool showsWithKeyboard() const {
        // The two visibility checks come first, so a hidden overlay fails at once instead of
        // waiting for a focus that cannot come.
        return controller.isVisible() && controller.panel()->isVisible() &&
               QTest::qWaitFor([this] { return searchField().hasFocus(); }, 5000);
    }

    ThreadStore store{std::optional<QString>()};
    PlacePageTitles pageTitles{std::nullopt, {}};
    AppPreferences preferences;
    FakeDesktopWindows desktop;
    MonotonicClock::Instant now = 1000s;
    QList<SoundCue> cues;
    // Declared last, since its initializer uses the members above; being destroyed first, it also
    // does not outlive the store, desktop and cue list it works with.
    OverlayController controller{services()};
};

TEST_F(OverlayControllerTest, ShowAndDismissPlayTheirCuesOnlyWhenTheyChangeSomething) {
    controller.show(true, 42);
    ASSERT_TRUE(showsWithKeyboard());
    // Already visible, so this plays no second opening cue and makes no second activation request:
    // the one recorded still carries 42.
    controller.show(true);
    EXPECT_EQ(controller.panel()->size(), QSize(700, 540));
    controller.dismiss(true);
    EXPECT_FALSE(controller.isVisible());
    EXPECT_FALSE(controller.panel()->isVisible());
    controller.dismiss(true);
    EXPECT_EQ(cues, (QList{SoundCue::overlayOpened, SoundCue::overlayClosed}));
    ASSERT_EQ(desktop.activations.size(), 1);
    EXPECT_EQ(desktop.activations.front().window, controller.panel()->windowHandle());
    EXPECT_EQ(desktop.activations.front().userTime, 42U);
}

TEST_F(OverlayControllerTest, EveryShowAsksForTheKeyboardWithItsOwnInputTime) {
    QWidget otherWindow;
    otherWindow.show();
    const std::pair<quint32, QString> shows[] = {
        {10U, QStringLiteral("a")}, {20U, QStringLiteral("b")}, {30U, QStringLiteral("c")}};
    // The clock stands still here, so the session and its text survive each dismissal. The second
    // round finds "a" in the field, and the expected "b" appears only if that text was selected;
    // otherwise the result would be "ab".
    for (const auto& [time, typed] : shows) {
        // Between shows the user works in another window.
        otherWindow.activateWindow();
        // The other window has to be active first, or the overlay could pass by keeping a focus it
        // had not lost.
        ASSERT_TRUE(QTest::qWaitFor([&] { return otherWindow.isActiveWindow(); }, 5000));
        controller.show(false, time);
        ASSERT_TRUE(showsWithKeyboard()) << time;
        // The search kept from the last show is selected, so what is typed replaces it. The field publishes
        // its edits on the next turn of the event loop.
        QTest::keyClicks(&searchField(), typed);
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return controller.session()->list().searchInput().text == typed; }, 5000))
            << time << ": " << controller.session()->list().searchInput().text.toStdString();
        controller.dismiss(false);
    }
    QList<std::optional<quint32>> times;
    for (const auto& activation : std::as_const(desktop.activations)) {
        times << activation.userTime;
    }
    EXPECT_EQ(times, (QList<std::optional<quint32>>{10U, 20U, 30U}));
}

TEST_F(OverlayControllerTest, ASessionComesBackWithinAMinuteAndIsRenewedAfterIt) {
    controller.show(true);
    ASSERT_TRUE(showsWithKeyboard());
    QTest::keyClicks(&searchField(), QStringLiteral("invoice"));
    // A zoomed panel keeps its size across shows and sessions.
    QTest::keyClick(controller.panel()->windowHandle(), Qt::Key_Plus, Qt::ControlModifier);
    const QSize zoomed = controller.panel()->size();
    EXPECT_EQ(zoomed, QSize(700, 600));
    // Compared while the session is expected to be kept. The renewal further down is told by the
    // empty text and the revision instead, because a new session may be given the address of a
    // freed one.
    const OverlaySession* first = controller.session();
    controller.dismiss(true);

    // One millisecond short of the limit: the same session returns, and its revision goes from 1
    // to 2 with the second show.
    now += 59'999ms;
    controller.show(true);
    EXPECT_EQ(controller.session(), first);
    EXPECT_EQ(searchField().text(), QStringLiteral("invoice"));
    EXPECT_EQ(controller.session()->presentationRevision(), 2);
    controller.dismiss(true);

    // Counted from the latest dismissal, not from the first: exactly 60 seconds hidden is enough
    // to renew, and the new session's revision starts again at 1.
    now += 60s;
    controller.show(true);
    EXPECT_EQ(controller.session()->list().searchInput().text, QString());
    EXPECT_EQ(searchField().text(), QString());
    EXPECT_EQ(controller.session()->presentationRevision(), 1);
    EXPECT_EQ(controller.panel()->size(), zoomed);
}

TEST_F(OverlayControllerTest, APreparedOverlayIsBuiltHiddenAndSilentlyAndTheFirstShowShowsIt) {
    controller.prepare();
    ASSERT_NE(controller.panel(), nullptr);
    // A QPointer turns null when its widget is destroyed, so the later comparisons would fail if
    // the content had been rebuilt in between.
    const QPointer<QWidget> prepared = controller.panel()->content();
    ASSERT_NE(prepared, nullptr);
    ASSERT_NE(controller.session(), nullptr);
    EXPECT_FALSE(controller.panel()->isVisible());
    EXPECT_FALSE(controller.isVisible());
    EXPECT_TRUE(cues.isEmpty());
    EXPECT_TRUE(desktop.activations.isEmpty());

    controller.show(true);
    ASSERT_TRUE(showsWithKeyboard());
    EXPECT_EQ(controller.panel()->content(), prepared);
    EXPECT_EQ(controller.session()->presentationRevision(), 1);
    EXPECT_EQ(cues, QList{SoundCue::overlayOpened});
    // Shown, the overlay is what the user sees: preparing leaves it alone.
    controller.prepare();
    EXPECT_EQ(controller.panel()->content(), prepared);
}

TEST_F(OverlayControllerTest, PreparingAfterAMinuteHiddenRenewsTheSessionAheadOfTheNextShow) {
    controller.show(true);
    ASSERT_TRUE(showsWithKeyboard());
    QTest::keyClicks(&searchField(), QStringLiteral("invoice"));
    controller.dismiss(true);

    // Preparing at 59 seconds keeps the search and does not restart the count, as one more second
    // then reaches 60 and renews the session.
    now += 59s;
    controller.prepare();
    EXPECT_EQ(searchField().text(), QStringLiteral("invoice"));

    now += 1s;
    controller.prepare();
    const QPointer<QWidget> renewed = controller.panel()->content();
    EXPECT_EQ(controller.session()->list().searchInput().text, QString());
    EXPECT_EQ(searchField().text(), QString());
    EXPECT_FALSE(controller.panel()->isVisible());

    // However much later the user comes back, the renewed overlay is the one shown.
    now += 10min;
    controller.show(true);
    ASSERT_TRUE(showsWithKeyboard());
    // Ten minutes exceed the limit, yet the content is the same: once the session has been
    // renewed, the time since the last dismissal no longer matters.
    EXPECT_EQ(controller.panel()->content(), renewed);
    EXPECT_EQ(controller.session()->presentationRevision(), 1);
}

TEST_F(OverlayControllerTest, UnfinishedWorkIsKeptHowEverLongTheOverlayWasHidden) {
    controller.show(true);
    controller.session()->navigationFlows().createThread();
    QTest::keyClicks(&searchField(), QStringLiteral("draft"));
    controller.dismiss(true);
    // Ten times the limit, and both prepare and show get the chance to renew; the open create
    // screen and its typed text must come through both.
    now += 10min;
    controller.prepare();
    controller.show(true);
    EXPECT_EQ(controller.session()->screen().kind(), OverlayScreen::Kind::create);
    EXPECT_EQ(searchField().text(), QStringLiteral("draft"));
}

TEST_F(OverlayControllerTest, APanelTheWindowManagerHidLeavesTheControllerReadyToShowAgain) {
    controller.show(true);
    ASSERT_TRUE(controller.isVisible());
    // Minimised by the window manager: the controller notices and forgets it showed, without a cue.
    desktop.hiddenByWindowManager = true;
    controller.panel()->showMinimized();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !controller.isVisible(); }, 5000));
    EXPECT_EQ(cues, QList{SoundCue::overlayOpened});

    desktop.hiddenByWindowManager = false;
    controller.show(true);
    EXPECT_TRUE(controller.isVisible());
    // Two openings in a row with no closing between them: the second show was treated as a fresh
    // one, not as a repeat on a visible overlay.
    EXPECT_EQ(cues, (QList{SoundCue::overlayOpened, SoundCue::overlayOpened}));

    // Hidden without the controller hearing of it: the next dismissal still resets it, silently.
    desktop.hiddenByWindowManager = true;
    controller.dismiss(true);
    EXPECT_FALSE(controller.isVisible());
    EXPECT_EQ(cues, (QList{SoundCue::overlayOpened, SoundCue::overlayOpened}));
}

// Toggles that come before the window system has carried out the last one wait for it, and each counts.
TEST_F(OverlayControllerTest, QuickTogglesEachCountOnceAfterTheLastHasTakenEffect) {
    // Odd counts must end shown and even ones hidden, as each round starts from a hidden overlay.
    for (const int toggles : {1, 2, 3, 6}) {
        cues.clear();
        for (int toggle = 0; toggle < toggles; ++toggle) {
            controller.toggle(static_cast<quint32>(100 + toggle));
        }
        const bool shows = toggles % 2 == 1;
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                // Both have to agree: the controller's flag is its own view, the exposure is what
                // the window system has carried out.
                return controller.isVisible() == shows &&
                       controller.panel()->windowHandle()->isExposed() == shows;
            },
            5000))
            << toggles;
        // Pairs that came while one was under way cancel out.
        EXPECT_LE(cues.size(), toggles) << toggles;
        // A cancelled pair takes away two cues, so the parity stays: three toggles leave three
        // cues or one, six leave an even number down to none.
        EXPECT_EQ(cues.size() % 2, toggles % 2) << toggles;
        if (shows) {
            // Brings the overlay back to hidden, without a cue, and waits for the window to
            // follow; otherwise the next round would start from a shown overlay and its expected
            // parity would be reversed.
            controller.dismiss(false);
            ASSERT_TRUE(
                QTest::qWaitFor([&] { return !controller.panel()->windowHandle()->isExposed(); }, 5000));
        }
    }
}

TEST_F(OverlayControllerTest, TheOutsideWorldDismissesSilently) {
    QWidget settings;
    settings.setObjectName(QStringLiteral("Vorla.settings"));
    settings.resize(300, 200);
    const std::pair<const char*, std::function<void()>> outsides[] = {
        {"another application", [this] { Q_EMIT desktop.otherApplicationActivated(); }},
        {"a click in another Vorla window", [&] { QTest::mouseClick(&settings, Qt::LeftButton); }},
        {"the keyboard elsewhere", [&] { settings.activateWindow(); }},
    };
    for (const auto& [name, leave] : outsides) {
        settings.show();
        // Opening silently keeps the list of cues empty, so one found at the end could come only
        // from a dismissal.
        controller.show(false);
        ASSERT_TRUE(showsWithKeyboard()) << name;
        // Clicks inside the overlay keep it.
        QTest::mouseClick(&searchField(), Qt::LeftButton);
        EXPECT_TRUE(controller.isVisible()) << name;
        leave();
        EXPECT_TRUE(QTest::qWaitFor([this] { return !controller.isVisible(); }, 5000)) << name;
        settings.hide();
    }
    EXPECT_TRUE(cues.isEmpty());
}

TEST_F(OverlayControllerTest, ANotificationShowsTheOverlayWithoutTheOpeningCue) {
    controller.openNotification(std::nullopt);
    EXPECT_TRUE(controller.isVisible());
    EXPECT_TRUE(cues.isEmpty());
}

// The database was busy past the wait when Vorla started: summoning the overlay tries again, and the user
// finds the threads instead of a banner for the rest of the session.
TEST(OverlayControllerLoadTest, ThreadsThatCouldNotBeLoadedAreLoadedWhenTheOverlayIsNextShown) {
    int opens = 0;
    ThreadStore store(
        [&opens]() -> std::expected<std::shared_ptr<SqliteConnection>, SqliteError> {
            // The first open fails as a locked database would and later ones succeed; the counter
            // tells how often the store tried.
            if (++opens == 1) {
                return std::unexpected(SqliteError{SQLITE_BUSY, QStringLiteral("database is locked")});
            }
            return ThreadDatabase::open(std::nullopt);
        },
        ThreadList{
            testing::workThread(testing::fixedID(1), QStringLiteral("Quarterly numbers"),
                                {testing::update(testing::fixedID(2), Date(0), QStringLiteral("Sent"))})});
    // The failed first attempt is behind the store by now, so opens is 1 before the overlay is
    // shown.
    ASSERT_TRUE(store.loadError());
    PlacePageTitles pageTitles{std::nullopt, {}};
    AppPreferences preferences;
    FakeDesktopWindows desktop;
    OverlayController controller({.store = store,
                                  .pageTitles = pageTitles,
                                  .preferences = preferences,
                                  .desktop = &desktop,
                                  .isEnabled = true,
                                  .onSound = {},
                                  .onOpenSettings = {},
                                  .canCheckForUpdates = [] { return false; },
                                  .onCheckForUpdates = {},
                                  .openURL = {}});
    controller.show(false);
    EXPECT_EQ(opens, 2);
    EXPECT_EQ(store.loadError(), std::nullopt);
    ASSERT_NE(controller.session(), nullptr);
    EXPECT_EQ(controller.session()->list().selectedID(), std::optional(testing::fixedID(1)));
    controller.dismiss(false);
    controller.show(false);
    EXPECT_EQ(opens, 2) << "a loaded store is not opened again";
}

TEST(OverlayControllerDisabledTest, ADisabledControllerNeverShows) {
    ThreadStore store{std::optional<QString>()};
    PlacePageTitles pageTitles{std::nullopt, {}};
    AppPreferences preferences;
    OverlayController controller({.store = store,
                                  .pageTitles = pageTitles,
                                  .preferences = preferences,
                                  .desktop = nullptr,
                                  .isEnabled = false,
                                  .onSound = {},
                                  .onOpenSettings = {},
                                  .canCheckForUpdates = {},
                                  .onCheckForUpdates = {},
                                  .openURL = {}});
    // Both ways in are tried, then a dismissal with nothing to dismiss. The null panel shows that
    // being disabled stops them before a window is built, not merely before it appears.
    controller.show(true);
    controller.openNotification(std::nullopt);
    controller.dismiss(true);
    EXPECT_FALSE(controller.isVisible());
    EXPECT_EQ(controller.panel(), nullptr);
}

} // namespace
} // namespace vorla

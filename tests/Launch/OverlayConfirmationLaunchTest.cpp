#include "OverlayLaunchFixture.h"

namespace vorla {
namespace {

using namespace Qt::StringLiterals;

using OverlayConfirmationLaunchTest = OverlayLaunchFixture;

TEST_F(OverlayConfirmationLaunchTest, AThreadIsDeletedOnlyWhenConfirmedAndToolsLetTheKeyboardGo) {
    ASSERT_NO_FATAL_FAILURE(launch());

    // Made from Ctrl+N, so that the list's search stays empty and Ctrl+Z later reaches the saved changes.
    ASSERT_NO_FATAL_FAILURE(createThread(u"Offsite"_s, u"Kickoff"_s));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return savedThreads(databasePath()) == QStringList{u"Offsite: Kickoff"_s}; },
                        timeoutMilliseconds))
        << savedThreads(databasePath()).join(u'\n').toStdString();

    const std::optional<QString> overlay = showOverlay();
    ASSERT_TRUE(overlay);
    press(u"Return"_s);
    ASSERT_TRUE(shows(u"Offsite"_s, u"Status update"_s));

    // A click on the scrim beside the reminder editor closes it, and the status field takes what is typed
    // next.
    press(u"ctrl+r"_s);
    ASSERT_TRUE(shows(u"Reminder editor"_s, u"Reminder expression"_s));
    keep(settled(*overlay), u"reminder-scrim"_s);
    click(*overlay, {12, 270});
    EXPECT_TRUE(typeInto(u"Status update"_s, u"x"_s)) << "the status field has the keyboard again";
    press(u"BackSpace"_s);

    const QString resolved = u"Offsite: Kickoff | (resolved)"_s;
    press(u"shift+ctrl+Return"_s);
    ASSERT_TRUE(QTest::qWaitFor([&] { return savedThreads(databasePath()) == QStringList{resolved}; },
                                timeoutMilliseconds))
        << savedThreads(databasePath()).join(u'\n').toStdString();

    // Resolving went back to the list; the resolved threads show there on Ctrl+Shift+R.
    ASSERT_TRUE(shows(u"Threads"_s, u"Search threads"_s));
    press(u"shift+ctrl+r"_s);
    ASSERT_TRUE(reaches([](const OverlayState& state) { return state.selected == u"Offsite"_s; },
                        "the resolved thread listed and selected"));
    press(u"Return"_s);
    ASSERT_TRUE(
        reaches([](const OverlayState& state) { return state.window == u"Offsite"_s && state.keyboard; },
                "the resolved thread's screen"));

    // Asked first, and Escape keeps the thread.
    press(u"ctrl+BackSpace"_s);
    ASSERT_TRUE(reaches([](const OverlayState& state) { return state.asking == u"Delete “Offsite”?"_s; },
                        "the question whether to delete the thread"));
    keep(settled(*overlay), u"delete-thread-alert"_s);
    press(u"Escape"_s);
    ASSERT_TRUE(reaches([](const OverlayState& state) { return state.asking.isEmpty() && state.shown; },
                        "the question gone, the overlay kept"));
    EXPECT_EQ(savedThreads(databasePath()), QStringList{resolved});

    // Confirmed, it goes; undone, it is back.
    press(u"ctrl+BackSpace"_s);
    ASSERT_TRUE(reaches([](const OverlayState& state) { return !state.asking.isEmpty(); },
                        "the question whether to delete the thread"));
    press(u"Return"_s);
    EXPECT_TRUE(QTest::qWaitFor([&] { return savedThreads(databasePath()).isEmpty(); }, timeoutMilliseconds))
        << savedThreads(databasePath()).join(u'\n').toStdString();
    press(u"ctrl+z"_s);
    EXPECT_TRUE(QTest::qWaitFor([&] { return savedThreads(databasePath()) == QStringList{resolved}; },
                                timeoutMilliseconds))
        << savedThreads(databasePath()).join(u'\n').toStdString();
    EXPECT_EQ(vorla->state(), QProcess::Running);
}

} // namespace
} // namespace vorla

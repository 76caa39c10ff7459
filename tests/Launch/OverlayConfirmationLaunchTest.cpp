#include "OverlayLaunchFixture.h"

namespace vorla {
namespace {

using namespace Qt::StringLiterals;

using OverlayConfirmationLaunchTest = OverlayLaunchFixture;

TEST_F(OverlayConfirmationLaunchTest, AThreadIsDeletedOnlyWhenConfirmedAndToolsLetTheKeyboardGo) {
    ASSERT_NO_FATAL_FAILURE(launch());

    // Made from Ctrl+N, so that the list's search stays empty and Ctrl+Z later reaches the saved changes.
    std::optional<QString> overlay = showOverlay();
    ASSERT_TRUE(overlay);
    QImage before = settled(*overlay);
    press(QStringLiteral("ctrl+n"));
    changedFrom(*overlay, before, largeChange);
    press(QStringLiteral("ctrl+t"));
    type(QStringLiteral("Offsite"));
    ASSERT_EQ(lineBeforeCaret(), "Offsite") << "the title field has the keyboard";
    press(QStringLiteral("Tab"));
    type(QStringLiteral("Kickoff"));
    ASSERT_EQ(lineBeforeCaret(), "Kickoff") << "the status field has the keyboard";
    press(QStringLiteral("shift+ctrl+Return"));
    ASSERT_TRUE(QTest::qWaitFor([] { return !shownOverlay(); }, timeoutMilliseconds));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return savedThreads(databasePath()) == QStringList{u"Offsite: Kickoff"_s}; },
                        timeoutMilliseconds))
        << savedThreads(databasePath()).join(u'\n').toStdString();

    overlay = showOverlay();
    ASSERT_TRUE(overlay);
    before = settled(*overlay);
    press(QStringLiteral("Return"));
    changedFrom(*overlay, before, largeChange);

    // A click on the scrim beside the reminder editor closes it, and the status field takes what is typed
    // next.
    before = settled(*overlay);
    press(QStringLiteral("ctrl+r"));
    keep(changedFrom(*overlay, before, largeChange), u"reminder-scrim"_s);
    click(*overlay, {12, 270});
    type(QStringLiteral("x"));
    EXPECT_EQ(lineBeforeCaret(), "x") << "the status field has the keyboard again";
    press(QStringLiteral("BackSpace"));

    const QString resolved = u"Offsite: Kickoff | (resolved)"_s;
    press(QStringLiteral("shift+ctrl+Return"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return savedThreads(databasePath()) == QStringList{resolved}; },
                                timeoutMilliseconds))
        << savedThreads(databasePath()).join(u'\n').toStdString();

    // Resolving went back to the list; the resolved threads show there on Ctrl+Shift+R.
    before = settled(*overlay);
    press(QStringLiteral("shift+ctrl+r"));
    changedFrom(*overlay, before, largeChange / 4);
    before = picture(*overlay);
    press(QStringLiteral("Return"));
    changedFrom(*overlay, before, largeChange);

    // Asked first, and Escape keeps the thread.
    before = settled(*overlay);
    press(QStringLiteral("ctrl+BackSpace"));
    keep(changedFrom(*overlay, before, largeChange), u"delete-thread-alert"_s);
    press(QStringLiteral("Escape"));
    QTest::qWait(500);
    EXPECT_EQ(savedThreads(databasePath()), QStringList{resolved});
    EXPECT_TRUE(shownOverlay());

    // Confirmed, it goes; undone, it is back.
    before = settled(*overlay);
    press(QStringLiteral("ctrl+BackSpace"));
    changedFrom(*overlay, before, largeChange);
    press(QStringLiteral("Return"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return savedThreads(databasePath()).isEmpty(); }, timeoutMilliseconds))
        << savedThreads(databasePath()).join(u'\n').toStdString();
    press(QStringLiteral("ctrl+z"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return savedThreads(databasePath()) == QStringList{resolved}; },
                                timeoutMilliseconds))
        << savedThreads(databasePath()).join(u'\n').toStdString();
    EXPECT_EQ(vorla->state(), QProcess::Running);
}

} // namespace
} // namespace vorla

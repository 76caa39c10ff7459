/*
 * Takes one status through correction, deletion and undo, using key presses alone. Each step waits
 * for the overlay to report the expected screen before the next key is pressed, then polls the
 * database until the saved threads match, so what is shown and what is stored are both checked.
 * The steps build on one another: the undo at the end has to restore the text that the edit left.
 */
#include "OverlayLaunchFixture.h"

namespace vorla {
namespace {

using namespace Qt::StringLiterals;

using HistoryLaunchTest = OverlayLaunchFixture;

TEST_F(HistoryLaunchTest, TheLatestStatusIsCorrectedDeletedAndBroughtBack) {
    ASSERT_NO_FATAL_FAILURE(launch());

    // A thread with two statuses, made from the keyboard.
    const std::optional<QString> overlay = showOverlay();
    ASSERT_TRUE(overlay);
    ASSERT_NO_FATAL_FAILURE(createAndOpenThread(u"Offsite"_s, u"Kickoff"_s));
    // Compared once, without polling, so this relies on createAndOpenThread returning only after
    // the thread is saved.
    ASSERT_EQ(savedThreads(databasePath()), QStringList{u"Offsite: Kickoff"_s});
    ASSERT_TRUE(typeInto(u"Status update"_s, u"Venue booked"_s));
    press(u"ctrl+Return"_s);
    const QString twoStatuses = u"Offsite: Kickoff | Venue booked"_s;
    ASSERT_TRUE(QTest::qWaitFor([&] { return savedThreads(databasePath()) == QStringList{twoStatuses}; },
                                timeoutMilliseconds))
        << savedThreads(databasePath()).join(u'\n').toStdString();

    // Return edits the latest status; its text replaced, Return saves it.
    press(u"ctrl+h"_s);
    ASSERT_TRUE(showsHistory());
    keep(settled(*overlay), u"history-list"_s);
    press(u"Return"_s);
    ASSERT_TRUE(shows(u"Edit status"_s, u"Edit status text"_s));
    EXPECT_EQ(overlayState().text, u"Venue booked"_s);
    // The editor opens with the saved text. Without selecting it first, "Fixed" would be typed
    // into "Venue booked" rather than replace it.
    press(u"ctrl+a"_s);
    ASSERT_TRUE(typeInto(u"Edit status text"_s, u"Fixed"_s));
    keep(settled(*overlay), u"history-editor"_s);
    press(u"Return"_s);
    const QString fixed = u"Offsite: Kickoff | Fixed"_s;
    EXPECT_TRUE(QTest::qWaitFor([&] { return savedThreads(databasePath()) == QStringList{fixed}; },
                                timeoutMilliseconds))
        << savedThreads(databasePath()).join(u'\n').toStdString();

    // Out of History and back in; the latest status goes once the question is confirmed.
    ASSERT_TRUE(showsHistory());
    press(u"Escape"_s);
    ASSERT_TRUE(shows(u"Offsite"_s, u"Status update"_s));
    press(u"ctrl+h"_s);
    ASSERT_TRUE(showsHistory());
    press(u"ctrl+BackSpace"_s);
    // Return edits in the list but confirms in the question, so the question must be up before the
    // key is pressed.
    ASSERT_TRUE(reaches([](const OverlayState& state) { return state.asking == u"Delete this status?"_s; },
                        "the question whether to delete the status"));
    keep(settled(*overlay), u"history-delete-alert"_s);
    press(u"Return"_s);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return savedThreads(databasePath()) == QStringList{u"Offsite: Kickoff"_s}; },
                        timeoutMilliseconds))
        << savedThreads(databasePath()).join(u'\n').toStdString();

    // One undo takes back the deletion alone: the status returns as "Fixed", not as the earlier
    // "Venue booked".
    press(u"ctrl+z"_s);
    EXPECT_TRUE(QTest::qWaitFor([&] { return savedThreads(databasePath()) == QStringList{fixed}; },
                                timeoutMilliseconds))
        << savedThreads(databasePath()).join(u'\n').toStdString();
    EXPECT_EQ(vorla->state(), QProcess::Running);
}

} // namespace
} // namespace vorla

#include "OverlayLaunchFixture.h"

namespace vorla {
namespace {

using namespace Qt::StringLiterals;

// The History panel coming or going redraws a good part of the window; switching its body, a part of it.
constexpr qsizetype panelChange = 700 * 540 / 20;
constexpr qsizetype bodyChange = 2000;

using HistoryLaunchTest = OverlayLaunchFixture;

TEST_F(HistoryLaunchTest, TheLatestStatusIsCorrectedDeletedAndBroughtBack) {
    ASSERT_NO_FATAL_FAILURE(launch());

    // A thread with two statuses, made from the keyboard.
    std::optional<QString> overlay = showOverlay();
    ASSERT_TRUE(overlay);
    QImage before = settled(*overlay);
    press(QStringLiteral("ctrl+n"));
    changedFrom(*overlay, before, panelChange);
    press(QStringLiteral("ctrl+t"));
    type(QStringLiteral("Offsite"));
    press(QStringLiteral("Tab"));
    type(QStringLiteral("Kickoff"));
    ASSERT_EQ(lineBeforeCaret(), "Kickoff") << "the status field has the keyboard";
    press(QStringLiteral("ctrl+Return"));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return savedThreads(databasePath()) == QStringList{u"Offsite: Kickoff"_s}; },
                        timeoutMilliseconds))
        << savedThreads(databasePath()).join(u'\n').toStdString();
    // A new thread goes back to the list, with the thread selected; Return opens it for its next status.
    before = settled(*overlay);
    press(QStringLiteral("Return"));
    changedFrom(*overlay, before, panelChange);
    type(QStringLiteral("Venue booked"));
    ASSERT_EQ(lineBeforeCaret(), "Venue booked") << "the status field has the keyboard";
    press(QStringLiteral("ctrl+Return"));
    const QString twoStatuses = u"Offsite: Kickoff | Venue booked"_s;
    ASSERT_TRUE(QTest::qWaitFor([&] { return savedThreads(databasePath()) == QStringList{twoStatuses}; },
                                timeoutMilliseconds))
        << savedThreads(databasePath()).join(u'\n').toStdString();

    // Return edits the latest status; its text replaced, Return saves it.
    before = settled(*overlay);
    press(QStringLiteral("ctrl+h"));
    keep(changedFrom(*overlay, before, panelChange), u"history-list"_s);
    before = picture(*overlay);
    press(QStringLiteral("Return"));
    changedFrom(*overlay, before, bodyChange);
    ASSERT_EQ(lineBeforeCaret(), "Venue booked") << "the status text has the keyboard";
    press(QStringLiteral("ctrl+a"));
    type(QStringLiteral("Fixed"));
    ASSERT_EQ(lineBeforeCaret(), "Fixed");
    keep(settled(*overlay), u"history-editor"_s);
    press(QStringLiteral("Return"));
    const QString fixed = u"Offsite: Kickoff | Fixed"_s;
    EXPECT_TRUE(QTest::qWaitFor([&] { return savedThreads(databasePath()) == QStringList{fixed}; },
                                timeoutMilliseconds))
        << savedThreads(databasePath()).join(u'\n').toStdString();

    // Out of History and back in; the latest status goes once the question is confirmed.
    before = settled(*overlay);
    press(QStringLiteral("Escape"));
    changedFrom(*overlay, before, panelChange);
    before = settled(*overlay);
    press(QStringLiteral("ctrl+h"));
    changedFrom(*overlay, before, panelChange);
    before = settled(*overlay);
    press(QStringLiteral("ctrl+BackSpace"));
    keep(changedFrom(*overlay, before, panelChange), u"history-delete-alert"_s);
    press(QStringLiteral("Return"));
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return savedThreads(databasePath()) == QStringList{u"Offsite: Kickoff"_s}; },
                        timeoutMilliseconds))
        << savedThreads(databasePath()).join(u'\n').toStdString();

    press(QStringLiteral("ctrl+z"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return savedThreads(databasePath()) == QStringList{fixed}; },
                                timeoutMilliseconds))
        << savedThreads(databasePath()).join(u'\n').toStdString();
    EXPECT_EQ(vorla->state(), QProcess::Running);
}

} // namespace
} // namespace vorla

#include "OverlayLaunchFixture.h"

namespace vorla {
namespace {

using namespace Qt::StringLiterals;

// Clearing the search redraws the list below it.
constexpr qsizetype listChange = 400;

using FirstMinuteLaunchTest = OverlayLaunchFixture;

TEST_F(FirstMinuteLaunchTest, AThreadIsCreatedFoundAndMovedOnFromTheKeyboardAlone) {
    ASSERT_NO_FATAL_FAILURE(launch());

    // A new thread, titled from what was searched for, with its first status; saving it hides the overlay.
    std::optional<QString> overlay = showOverlay();
    ASSERT_TRUE(overlay);
    type(QStringLiteral("Plan the offsite"));
    ASSERT_EQ(lineBeforeCaret(), "Plan the offsite");
    QImage before = picture(*overlay);
    press(QStringLiteral("Return"));
    changedFrom(*overlay, before, largeChange);
    type(QStringLiteral("Booked the venue"));
    ASSERT_EQ(lineBeforeCaret(), "Booked the venue") << "the status field has the keyboard";
    keep(settled(*overlay), QStringLiteral("new-thread"));
    press(QStringLiteral("shift+ctrl+Return"));
    ASSERT_TRUE(QTest::qWaitFor([] { return !shownOverlay(); }, timeoutMilliseconds));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return savedThreads(databasePath()).size() == 1; }, timeoutMilliseconds));
    EXPECT_EQ(savedThreads(databasePath()).join(u'\n').toStdString(), "Plan the offsite: Booked the venue");

    // Found again by a word of its title, it opens on Return and takes the next status.
    overlay = showOverlay();
    ASSERT_TRUE(overlay);
    keep(settled(*overlay), QStringLiteral("thread-list-kept-search"));
    type(QStringLiteral("offsite"));
    ASSERT_EQ(lineBeforeCaret(), "offsite") << "the search field has the keyboard";
    before = picture(*overlay);
    press(QStringLiteral("Return"));
    keep(changedFrom(*overlay, before, largeChange), QStringLiteral("thread-detail"));
    type(QStringLiteral("Sent the invites"));
    ASSERT_EQ(lineBeforeCaret(), "Sent the invites") << "the status field has the keyboard";
    press(QStringLiteral("ctrl+Return"));
    press(QStringLiteral("Escape"));

    const QStringList expected{u"Plan the offsite: Booked the venue | Sent the invites"_s};
    QStringList saved;
    EXPECT_TRUE(QTest::qWaitFor([&] { return (saved = savedThreads(databasePath())) == expected; },
                                timeoutMilliseconds))
        << saved.join(u'\n').toStdString();
    // Escape went back to the list, which keeps the overlay up and takes what is typed next; without a
    // search it shows the thread under its section.
    type(QStringLiteral("venue"));
    EXPECT_EQ(lineBeforeCaret(), "venue");
    EXPECT_TRUE(shownOverlay());
    before = picture(*overlay);
    press(QStringLiteral("shift+Home"));
    press(QStringLiteral("BackSpace"));
    keep(changedFrom(*overlay, before, listChange), QStringLiteral("thread-list"));
    EXPECT_EQ(vorla->state(), QProcess::Running);
}

} // namespace
} // namespace vorla

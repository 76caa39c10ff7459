#include "OverlayLaunchFixture.h"

namespace vorla {
namespace {

using namespace Qt::StringLiterals;

class ActionsPaletteLaunchTest : public OverlayLaunchFixture {
protected:
    // Two threads, each made from Ctrl+N and saved with the overlay dismissed.
    void makeTwoThreads() {
        for (const auto& [title, status] :
             {std::pair{u"Offsite"_s, u"Kickoff"_s}, std::pair{u"Budget"_s, u"Draft"_s}}) {
            const std::optional<QString> overlay = showOverlay();
            ASSERT_TRUE(overlay);
            const QImage before = settled(*overlay);
            press(QStringLiteral("ctrl+n"));
            changedFrom(*overlay, before, largeChange);
            press(QStringLiteral("ctrl+t"));
            type(title);
            press(QStringLiteral("Tab"));
            type(status);
            ASSERT_EQ(lineBeforeCaret(), status.toStdString()) << "the status field has the keyboard";
            press(QStringLiteral("shift+ctrl+Return"));
            ASSERT_TRUE(QTest::qWaitFor([] { return !shownOverlay(); }, timeoutMilliseconds));
        }
        const QStringList saved{u"Offsite: Kickoff"_s, u"Budget: Draft"_s};
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return savedThreads(databasePath()) == saved; }, timeoutMilliseconds))
            << savedThreads(databasePath()).join(u'\n').toStdString();
    }

    // The overlay shown, Offsite found by its search and opened, and the palette opened over its screen.
    void openPaletteOnOffsite(std::optional<QString>& overlay) {
        overlay = showOverlay();
        ASSERT_TRUE(overlay);
        type(QStringLiteral("off"));
        ASSERT_EQ(lineBeforeCaret(), "off");
        const QImage list = settled(*overlay);
        press(QStringLiteral("Return"));
        const QImage thread = changedFrom(*overlay, list, largeChange);
        press(QStringLiteral("ctrl+k"));
        changedFrom(*overlay, thread, largeChange);
    }
};

TEST_F(ActionsPaletteLaunchTest, APaletteRowResolvesTheSelectedThreadAndEscapeGivesTheKeyboardBack) {
    ASSERT_NO_FATAL_FAILURE(launch());

    makeTwoThreads();

    // Searched for and opened, the thread's screen has the palette; its search takes what is typed.
    std::optional<QString> overlay;
    ASSERT_NO_FATAL_FAILURE(openPaletteOnOffsite(overlay));
    keep(settled(*overlay), u"actions-palette-thread"_s);
    type(QStringLiteral("resolve"));
    ASSERT_EQ(lineBeforeCaret(), "resolve") << "the palette's search field has the keyboard";
    keep(settled(*overlay), u"actions-palette-resolve"_s);
    press(QStringLiteral("Return"));
    const QStringList resolved{u"Offsite: Kickoff | (resolved)"_s, u"Budget: Draft"_s};
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return savedThreads(databasePath()) == resolved; }, timeoutMilliseconds))
        << savedThreads(databasePath()).join(u'\n').toStdString();
    EXPECT_TRUE(shownOverlay()) << "resolving goes back to the list";

    // On the list nothing matches "zzz", and Return runs nothing.
    QImage before = settled(*overlay);
    press(QStringLiteral("ctrl+k"));
    keep(changedFrom(*overlay, before, largeChange), u"actions-palette-list"_s);
    type(QStringLiteral("zzz"));
    ASSERT_EQ(lineBeforeCaret(), "zzz");
    keep(settled(*overlay), u"actions-palette-no-match"_s);
    press(QStringLiteral("Return"));

    // Escape closes the palette, and what is typed next searches the list.
    before = settled(*overlay);
    press(QStringLiteral("Escape"));
    changedFrom(*overlay, before, largeChange);
    EXPECT_EQ(savedThreads(databasePath()), resolved);
    type(QStringLiteral("bud"));
    ASSERT_EQ(lineBeforeCaret(), "bud") << "the list's search field has the keyboard again";
    before = settled(*overlay);
    press(QStringLiteral("Return"));
    changedFrom(*overlay, before, largeChange);
    type(QStringLiteral("Sent"));
    press(QStringLiteral("Return"));
    const QStringList updated{u"Offsite: Kickoff | (resolved)"_s, u"Budget: Draft | Sent"_s};
    EXPECT_TRUE(QTest::qWaitFor([&] { return savedThreads(databasePath()) == updated; }, timeoutMilliseconds))
        << savedThreads(databasePath()).join(u'\n').toStdString();
    EXPECT_EQ(vorla->state(), QProcess::Running);
}

// Hidden and shown again soon, the overlay keeps its session and with it the open palette, which has the
// keyboard again: the search goes on where it was and Return runs the row.
TEST_F(ActionsPaletteLaunchTest, ThePaletteOpenWhenTheOverlayHidesIsBackWithTheKeyboard) {
    ASSERT_NO_FATAL_FAILURE(launch());
    makeTwoThreads();

    std::optional<QString> overlay;
    ASSERT_NO_FATAL_FAILURE(openPaletteOnOffsite(overlay));
    type(QStringLiteral("reso"));
    ASSERT_EQ(lineBeforeCaret(), "reso");

    press(QStringLiteral("alt+space"));
    ASSERT_TRUE(QTest::qWaitFor([] { return !shownOverlay(); }, timeoutMilliseconds));
    overlay = showOverlay();
    ASSERT_TRUE(overlay);
    keep(settled(*overlay), u"actions-palette-shown-again"_s);
    type(QStringLiteral("lve"));
    ASSERT_EQ(lineBeforeCaret(), "resolve") << "the palette's search field has the keyboard again";
    press(QStringLiteral("Return"));
    const QStringList resolved{u"Offsite: Kickoff | (resolved)"_s, u"Budget: Draft"_s};
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return savedThreads(databasePath()) == resolved; }, timeoutMilliseconds))
        << savedThreads(databasePath()).join(u'\n').toStdString();
    EXPECT_EQ(vorla->state(), QProcess::Running);
}

} // namespace
} // namespace vorla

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
            ASSERT_NO_FATAL_FAILURE(createThread(title, status));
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
        ASSERT_TRUE(typeInto(u"Search threads"_s, u"off"_s));
        ASSERT_TRUE(reaches([](const OverlayState& state) { return state.selected == u"Offsite"_s; },
                            "Offsite found and selected"));
        press(u"Return"_s);
        ASSERT_TRUE(shows(u"Offsite"_s, u"Status update"_s));
        press(u"ctrl+k"_s);
        ASSERT_TRUE(showsPalette());
    }

    // Waits until the palette is up with its search field holding the keyboard; the overlay's window is
    // named for the palette meanwhile.
    ::testing::AssertionResult showsPalette() const {
        if (::testing::AssertionResult searching = shows(u"Vorla Actions"_s, u"Search actions"_s);
            !searching) {
            return searching;
        }
        return reaches([](const OverlayState& state) { return state.palette; }, "the palette");
    }
};

TEST_F(ActionsPaletteLaunchTest, APaletteRowResolvesTheSelectedThreadAndEscapeGivesTheKeyboardBack) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_NO_FATAL_FAILURE(makeTwoThreads());

    // Searched for and opened, the thread's screen has the palette; its search takes what is typed.
    std::optional<QString> overlay;
    ASSERT_NO_FATAL_FAILURE(openPaletteOnOffsite(overlay));
    keep(settled(*overlay), u"actions-palette-thread"_s);
    ASSERT_TRUE(typeInto(u"Search actions"_s, u"resolve"_s)) << "the palette's search field has the keyboard";
    keep(settled(*overlay), u"actions-palette-resolve"_s);
    press(u"Return"_s);
    const QStringList resolved{u"Offsite: Kickoff | (resolved)"_s, u"Budget: Draft"_s};
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return savedThreads(databasePath()) == resolved; }, timeoutMilliseconds))
        << savedThreads(databasePath()).join(u'\n').toStdString();
    EXPECT_TRUE(shows(u"Threads"_s, u"Search threads"_s)) << "resolving goes back to the list";

    // On the list nothing matches "zzz", and Return runs nothing.
    press(u"ctrl+k"_s);
    ASSERT_TRUE(showsPalette());
    keep(settled(*overlay), u"actions-palette-list"_s);
    ASSERT_TRUE(typeInto(u"Search actions"_s, u"zzz"_s));
    keep(settled(*overlay), u"actions-palette-no-match"_s);
    press(u"Return"_s);

    // Escape closes the palette, and what is typed next searches the list.
    press(u"Escape"_s);
    ASSERT_TRUE(reaches([](const OverlayState& state) { return !state.palette; }, "the palette closed"));
    EXPECT_EQ(savedThreads(databasePath()), resolved);
    ASSERT_TRUE(typeInto(u"Search threads"_s, u"bud"_s)) << "the list's search field has the keyboard again";
    ASSERT_TRUE(reaches([](const OverlayState& state) { return state.selected == u"Budget"_s; },
                        "Budget found and selected"));
    press(u"Return"_s);
    ASSERT_TRUE(typeInto(u"Status update"_s, u"Sent"_s));
    press(u"Return"_s);
    const QStringList updated{u"Offsite: Kickoff | (resolved)"_s, u"Budget: Draft | Sent"_s};
    EXPECT_TRUE(QTest::qWaitFor([&] { return savedThreads(databasePath()) == updated; }, timeoutMilliseconds))
        << savedThreads(databasePath()).join(u'\n').toStdString();
    EXPECT_EQ(vorla->state(), QProcess::Running);
}

// Hidden and shown again soon, the overlay keeps its session and with it the open palette, which has the
// keyboard again: the search goes on where it was and Return runs the row.
TEST_F(ActionsPaletteLaunchTest, ThePaletteOpenWhenTheOverlayHidesIsBackWithTheKeyboard) {
    ASSERT_NO_FATAL_FAILURE(launch());
    ASSERT_NO_FATAL_FAILURE(makeTwoThreads());

    std::optional<QString> overlay;
    ASSERT_NO_FATAL_FAILURE(openPaletteOnOffsite(overlay));
    ASSERT_TRUE(typeInto(u"Search actions"_s, u"reso"_s));

    press(u"alt+space"_s);
    ASSERT_TRUE(hidden());
    overlay = showOverlay();
    ASSERT_TRUE(overlay);
    ASSERT_TRUE(showsPalette()) << "the palette's search field has the keyboard again";
    keep(settled(*overlay), u"actions-palette-shown-again"_s);
    type(u"lve"_s);
    ASSERT_TRUE(reaches([](const OverlayState& state) { return state.text == u"resolve"_s; },
                        "the palette's search going on where it was"));
    press(u"Return"_s);
    const QStringList resolved{u"Offsite: Kickoff | (resolved)"_s, u"Budget: Draft"_s};
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return savedThreads(databasePath()) == resolved; }, timeoutMilliseconds))
        << savedThreads(databasePath()).join(u'\n').toStdString();
    EXPECT_EQ(vorla->state(), QProcess::Running);
}

} // namespace
} // namespace vorla

#include "OverlayLaunchFixture.h"

namespace vorla {
namespace {

using namespace Qt::StringLiterals;

using FirstMinuteLaunchTest = OverlayLaunchFixture;

TEST_F(FirstMinuteLaunchTest, AThreadIsCreatedFoundAndMovedOnFromTheKeyboardAlone) {
    ASSERT_NO_FATAL_FAILURE(launch());

    // A new thread, titled from what was searched for, with its first status; saving it hides the overlay.
    std::optional<QString> overlay = showOverlay();
    ASSERT_TRUE(overlay);
    ASSERT_TRUE(typeInto(u"Search threads"_s, u"Plan the offsite"_s));
    press(u"Return"_s);
    ASSERT_TRUE(shows(u"New thread"_s, u"Status update"_s));
    ASSERT_TRUE(typeInto(u"Status update"_s, u"Booked the venue"_s)) << "the status field has the keyboard";
    keep(settled(*overlay), u"new-thread"_s);
    press(u"shift+ctrl+Return"_s);
    ASSERT_TRUE(hidden());
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return savedThreads(databasePath()).size() == 1; }, timeoutMilliseconds));
    EXPECT_EQ(savedThreads(databasePath()).join(u'\n').toStdString(), "Plan the offsite: Booked the venue");

    // Found again by a word of its title, it opens on Return and takes the next status.
    overlay = showOverlay();
    ASSERT_TRUE(overlay);
    ASSERT_TRUE(shows(u"Threads"_s, u"Search threads"_s));
    keep(settled(*overlay), u"thread-list-kept-search"_s);
    ASSERT_TRUE(typeInto(u"Search threads"_s, u"offsite"_s)) << "the kept search is replaced";
    ASSERT_TRUE(reaches([](const OverlayState& state) { return state.selected == u"Plan the offsite"_s; },
                        "the thread found and selected"));
    press(u"Return"_s);
    ASSERT_TRUE(shows(u"Plan the offsite"_s, u"Status update"_s));
    keep(settled(*overlay), u"thread-detail"_s);
    ASSERT_TRUE(typeInto(u"Status update"_s, u"Sent the invites"_s)) << "the status field has the keyboard";
    press(u"ctrl+Return"_s);
    press(u"Escape"_s);

    const QStringList expected{u"Plan the offsite: Booked the venue | Sent the invites"_s};
    QStringList saved;
    EXPECT_TRUE(QTest::qWaitFor([&] { return (saved = savedThreads(databasePath())) == expected; },
                                timeoutMilliseconds))
        << saved.join(u'\n').toStdString();
    // Escape went back to the list, which keeps the overlay up and takes what is typed next; without a
    // search it shows the thread under its section.
    EXPECT_TRUE(typeInto(u"Search threads"_s, u"venue"_s));
    EXPECT_TRUE(shownOverlay());
    press(u"shift+Home"_s);
    press(u"BackSpace"_s);
    EXPECT_TRUE(reaches(
        [](const OverlayState& state) {
            return state.text.isEmpty() && state.listed == QStringList{u"Plan the offsite"_s};
        },
        "the list without a search"));
    keep(settled(*overlay), u"thread-list"_s);
    EXPECT_EQ(vorla->state(), QProcess::Running);
}

} // namespace
} // namespace vorla

/*
 * Runs the list directly on the services, stage and status line of a FeatureWorld. The fixture
 * records what searchTextReplaced carries, in order, and the tests compare that record, the status
 * line and the cues after calling the list. Where a thread has to be open, the screen is set on
 * the stage by hand.
 */
#include "Features/Overlay/Session/FeatureWorld.h"
#include "Features/Overlay/Session/List/OverlayList.h"

#include <gtest/gtest.h>

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

// The list over two threads with no session: what replaces the search text is announced for whoever
// completes tags in it.
class OverlayListAloneTest : public ::testing::Test {
protected:
    // Connects in the constructor body, when list and replacements both exist and no test has
    // touched the search yet.
    OverlayListAloneTest() {
        QObject::connect(&list, &OverlayList::searchTextReplaced,
                         [this](const std::optional<QString>& text) { replacements.append(text); });
    }

    FeatureWorld world{{makeThread(u"Budget review"_s, ThreadTurn::mine, berlin(2026, 3, 9, 9)),
                        makeThread(u"Hiring"_s, ThreadTurn::theirs, berlin(2026, 3, 9, 10))}};
    // Declared after world because it is built from parts of world and has to be destroyed before
    // them.
    OverlayList list{world.services, world.stage, world.status};
    QList<std::optional<QString>> replacements;
};

TEST_F(OverlayListAloneTest, AnnouncesEveryNewSearchTextButNoCaretMove) {
    list.setSearchInput(OverlayTextInput::caretAtEnd(u"bud"_s));
    list.setSearchInput({u"bud"_s, {0, 0}});
    list.toggleResolvedThreads();
    list.clearSearch();
    list.clearSearch();
    // Typing announces the text, switching lists announces no value, and the first clear announces
    // an empty text. The caret move and the second clear change no text and add nothing.
    EXPECT_EQ(replacements, (QList<std::optional<QString>>{u"bud"_s, std::nullopt, QString()}));
}

TEST_F(OverlayListAloneTest, TheSwitchesStayOffTheListWhileAThreadIsOpen) {
    world.stage.setScreen(OverlayScreen::detail(list.matches().first().id()));
    list.toggleResolvedThreads();
    EXPECT_FALSE(list.query().showingResolved());
    EXPECT_TRUE(replacements.isEmpty());
}

TEST_F(OverlayListAloneTest, CopyingTheUpdateReportsOnTheStatusLine) {
    list.copyUpdate();
    EXPECT_EQ(world.status.notice()->text, u"Copied 2 threads."_s);
    EXPECT_EQ(world.cues, QList<SoundCue>{SoundCue::updateCopied});
    // Both the copy and the restore fail here, and the list still reports a single error message.
    world.pasteboard.failingWrites = 2;
    list.copyUpdate();
    EXPECT_EQ(world.status.error(), u"The update could not be copied. Try again."_s);
    EXPECT_EQ(world.cues.last(), SoundCue::error);
}

} // namespace
} // namespace vorla::testing

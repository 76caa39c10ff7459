/*
 * Tests the composer's status draft: when it counts as changed, how draft steps restore it, and
 * when those steps are refused or dropped. The composer reads the current screen and tool from the
 * stage, so the tests steer it by changing the stage directly. A draft step is recorded before the
 * change it covers; stepping then restores status and turn in the composer and returns the Places
 * part to the caller.
 */
#include "Features/Overlay/Session/Composer/ThreadComposer.h"

#include "Features/Overlay/Session/FeatureWorld.h"
#include "Features/Overlay/Session/Places/PlaceEditorDraft.h"

#include <gtest/gtest.h>
#include <memory>

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

// A composer loaded for one open thread whose turn is theirs, with no session: the stage is all it reads.
class ThreadComposerTest : public ::testing::Test {
protected:
    // The screen is set first, so the stage already shows the thread when the composer loads it.
    ThreadComposerTest() {
        world.stage.setScreen(OverlayScreen::detail(thread.id));
        composer.load(thread);
    }

    // Members are initialised in the order of declaration: the world needs the thread, and the
    // composer needs the world's stage. Reordering them would use a member before it exists.
    WorkThread thread = makeThread(u"Budget review"_s, ThreadTurn::theirs, berlin(2026, 3, 9, 9));
    FeatureWorld world{{thread}};
    ThreadComposer composer{world.stage};
};

TEST_F(ThreadComposerTest, StatusChangesCountOnlyOnAnOpenThread) {
    // A new turn counts without any text. The last two rows hold both a text and a new turn and
    // still count as unchanged, because no thread is open on those screens.
    const struct {
        QString status;
        ThreadTurn turn;
        OverlayScreen screen;
        bool changes;
    } cases[] = {
        {QString(), ThreadTurn::theirs, OverlayScreen::detail(thread.id), false},
        {u"Sent the draft"_s, ThreadTurn::theirs, OverlayScreen::detail(thread.id), true},
        {QString(), ThreadTurn::mine, OverlayScreen::detail(thread.id), true},
        {u"Sent the draft"_s, ThreadTurn::mine, OverlayScreen::create(), false},
        {u"Sent the draft"_s, ThreadTurn::mine, OverlayScreen::list(), false},
    };
    for (const auto& c : cases) {
        // The composer is not loaded again between cases, so screen, status and turn are all set
        // anew each time.
        world.stage.setScreen(c.screen);
        composer.setStatusInput(OverlayTextInput::caretAtEnd(c.status));
        composer.setTurn(c.turn);
        EXPECT_EQ(composer.hasStatusChanges(), c.changes) << c.status.toStdString();
    }
}

TEST_F(ThreadComposerTest, ADraftStepPutsBackItsStatusAndHandsBackThePlacesDraftItWasGiven) {
    const QList<ThreadReference> placesBefore{place(fixedID(1), u"Spec"_s, u"https://example.com/spec"_s)};
    composer.setStatusInput(OverlayTextInput::caretAtEnd(u"Waiting on Anna"_s));
    composer.setTurn(ThreadTurn::mine);
    // Recorded ahead of the reset, because the step has to hold the text and turn that the reset
    // wipes.
    composer.recordDraftStep(u"Reset composer"_s, placesBefore, true);
    composer.resetStatus();
    ASSERT_TRUE(composer.statusInput().text.isEmpty());
    ASSERT_EQ(composer.turn(), ThreadTurn::theirs) << "back to the thread's turn";

    // The second argument is the caller's Places draft at this moment. Undo returns the one given
    // on recording and keeps this one, none, for redo to return.
    const std::optional<DraftHistoryEntry> undone = composer.stepDraft(UndoDirection::undo, std::nullopt);
    ASSERT_TRUE(undone);
    EXPECT_EQ(undone->places, placesBefore);
    EXPECT_EQ(composer.statusInput().text, u"Waiting on Anna"_s);
    EXPECT_EQ(composer.turn(), ThreadTurn::mine);

    // Redo returns to the state undo left, Places included as the caller had them then.
    const std::optional<DraftHistoryEntry> redone = composer.stepDraft(UndoDirection::redo, placesBefore);
    ASSERT_TRUE(redone);
    // This is the missing draft passed to undo, not the one passed to redo just now.
    EXPECT_EQ(redone->places, std::nullopt);
    EXPECT_TRUE(composer.statusInput().text.isEmpty());
    EXPECT_EQ(composer.turn(), ThreadTurn::theirs);
}

// A refused step must also leave the history as it was, since the same step is taken successfully
// at the end.
TEST_F(ThreadComposerTest, TakesNoDraftStepWhileAToolKeepsUndoToItself) {
    composer.setStatusInput(OverlayTextInput::caretAtEnd(u"Waiting on Anna"_s));
    composer.recordDraftStep(u"Reset composer"_s, std::nullopt, true);
    composer.resetStatus();
    const OverlayTool keepers[] = {
        OverlayTool::placeEditor(std::make_shared<PlaceEditorDraft>(std::nullopt)),
        OverlayTool::history(),
        OverlayTool::reminder(),
    };
    for (const OverlayTool& tool : keepers) {
        world.stage.setTool(tool);
        EXPECT_FALSE(composer.stepDraft(UndoDirection::undo, std::nullopt)) << static_cast<int>(tool.kind());
        // The status was emptied by the reset, so text here would mean that the step had been
        // applied despite the refusal.
        EXPECT_TRUE(composer.statusInput().text.isEmpty());
    }
    world.stage.setTool(OverlayTool::places());
    EXPECT_TRUE(composer.stepDraft(UndoDirection::undo, std::nullopt))
        << "the Places tool works on the draft";
}

// The step is recorded twice because load() and clearStatus() each have to drop it on their own.
TEST_F(ThreadComposerTest, LoadingEndsTheDraftSteps) {
    composer.recordDraftStep(u"Remove Place"_s, std::nullopt, false);
    ASSERT_TRUE(composer.draftHistory().canStep(UndoDirection::undo));
    composer.load(thread);
    EXPECT_FALSE(composer.draftHistory().canStep(UndoDirection::undo));
    composer.recordDraftStep(u"Remove Place"_s, std::nullopt, false);
    composer.clearStatus();
    EXPECT_FALSE(composer.draftHistory().canStep(UndoDirection::undo)) << "nor do they outlive the screen";
}

} // namespace
} // namespace vorla::testing

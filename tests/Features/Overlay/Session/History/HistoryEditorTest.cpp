/*
 * Runs the history editor directly on the stage of a small test world, checking which status is
 * selected and when its Places can be reverted. The answers depend on the tool that is open on the
 * stage, so the tests switch tools between calls.
 */
#include "Features/Overlay/Session/History/HistoryEditor.h"

#include "Features/Overlay/Session/FeatureWorld.h"
#include "Features/Overlay/Session/History/HistoryEditorDraft.h"

#include <gtest/gtest.h>
#include <memory>

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

// The History of a thread with three statuses, the latest of which changed its Places, with no session.
class HistoryEditorTest : public ::testing::Test {
protected:
    HistoryEditorTest() {
        // The timeline must be filled before the world is built from the thread. The empty list
        // given to the third status still counts as a change of Places, unlike giving none.
        thread.timeline = {update(fixedID(1), berlin(2026, 3, 7, 9), u"Kicked off"_s),
                           update(fixedID(2), berlin(2026, 3, 8, 9), u"Sent the draft"_s, ThreadTurn::theirs),
                           update(fixedID(3), berlin(2026, 3, 9, 9), u"Added the spec"_s, ThreadTurn::mine,
                                  QList<ThreadReference>{})};
        world = std::make_unique<FeatureWorld>(QList<WorkThread>{thread});
        history = std::make_unique<HistoryEditor>(world->stage);
        world->stage.setScreen(OverlayScreen::detail(thread.id));
    }

    // Numbers count from 1 like the fixed ids, so 3 reads index 2 of the timeline. The entry must
    // be a status update, since the result is dereferenced unchecked.
    void editStatus(int number) {
        const ThreadEvent::Update status = *thread.timeline.at(number - 1).update();
        world->stage.setTool(OverlayTool::historyEditor(std::make_shared<HistoryEditorDraft>(status)));
    }

    WorkThread thread = workThread(QUuid::createUuid(), u"Budget review"_s);
    // The editor is built on the world's stage, so it is declared after the world and destroyed
    // before it.
    std::unique_ptr<FeatureWorld> world;
    std::unique_ptr<HistoryEditor> history;
};

TEST_F(HistoryEditorTest, AGoneSelectionMovesToTheNewestOnlyWhileTheHistoryIsOpen) {
    history->select(QUuid::createUuid());
    history->reconcileSelection();
    EXPECT_FALSE(history->selectedStatus()) << "the History is closed";
    world->stage.setTool(OverlayTool::history());
    history->reconcileSelection();
    EXPECT_EQ(history->selectedID(), fixedID(3));
    // Moving by 1 goes towards older statuses, from the third to the second.
    history->moveSelection(1, Wrapping::clamped);
    EXPECT_EQ(history->selectedID(), fixedID(2));
}

TEST_F(HistoryEditorTest, OnlyTheLatestStatusThatChangedPlacesOffersToRevertThem) {
    world->stage.setTool(OverlayTool::history());
    history->selectNewest();
    EXPECT_FALSE(history->canRevertPlaces()) << "only in the status editor";
    editStatus(3);
    EXPECT_TRUE(history->canRevertPlaces());
    editStatus(2);
    EXPECT_FALSE(history->canRevertPlaces());
}

} // namespace
} // namespace vorla::testing

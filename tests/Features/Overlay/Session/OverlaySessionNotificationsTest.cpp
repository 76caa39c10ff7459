/*
 * Checks how an overlay session answers a clicked notification: it goes to the thread or the list
 * at once, or keeps a thread waiting while unfinished input blocks the way. openNotification takes
 * a thread ID, or nullopt for a grouped notification, and resumePendingNotification tries a held
 * thread again once the input is gone. notificationNavigationRevision rises when a navigation is
 * carried out, so the tests use it to tell a real move from a held, ignored or dropped click.
 */
#include "OverlaySessionFixture.h"

using namespace vorla;
using namespace vorla::testing;
using namespace Qt::StringLiterals;

namespace {

const QString holdBack = u"Save or cancel this draft to open the notification."_s;

class NotificationTest : public OverlaySessionTest {
protected:
    void SetUp() override {
        tag = WorkTag{QUuid::createUuid(), u"ops"_s};
        // Of the open threads on the user's turn, t has waited longest (300 seconds against 200
        // for u), which puts it first in the list.
        t = makeThread(u"Reminder thread"_s, ThreadTurn::mine, now.addingSeconds(-300), {}, {tag.id});
        u = makeThread(u"Other thread"_s, ThreadTurn::mine, now.addingSeconds(-200), {}, {tag.id});
        v = makeThread(u"Third"_s, ThreadTurn::theirs, now.addingSeconds(-100));
        // Older than t, but resolved, so it must not be picked when the open list chooses a
        // selection.
        done = resolvedThread(makeThread(u"Done"_s, ThreadTurn::mine, now.addingSeconds(-900)), now);
        start({t, u, v, done}, {tag});
    }

    WorkTag tag;
    WorkThread t;
    WorkThread u;
    WorkThread v;
    WorkThread done;
};

} // namespace

TEST_F(NotificationTest, OpensTheThreadAtOnceFromTheList) {
    // The title and tag of t match both filters, and both are expected to survive the jump. The
    // resolved switch is turned off all the same.
    session->setSearchInput(OverlayTextInput::caretAtEnd(u"thread"_s));
    session->setFilterTagIDs({tag.id});
    session->toggleResolvedThreads();
    session->openNotification(t.id);
    EXPECT_EQ(session->screen(), OverlayScreen::detail(t.id));
    EXPECT_FALSE(session->showingResolved());
    EXPECT_EQ(session->searchInput().text, u"thread"_s);
    EXPECT_EQ(session->filterTagIDs(), QList<QUuid>{tag.id});
    EXPECT_EQ(session->notificationNavigationRevision(), 1);
}

TEST_F(NotificationTest, HoldsTheThreadBackWhileAStatusIsTyped) {
    session->open(u.id, false);
    session->setStatusInput(OverlayTextInput::caretAtEnd(u"half written"_s));
    session->openNotification(t.id);
    EXPECT_EQ(session->screen(), OverlayScreen::detail(u.id));
    ASSERT_TRUE(session->notice());
    EXPECT_EQ(session->notice()->text, holdBack);
    EXPECT_FALSE(session->notice()->offersDraftUndo);

    session->resumePendingNotification();
    EXPECT_EQ(session->screen(), OverlayScreen::detail(u.id)) << "still held while the draft stands";

    session->setStatusInput({});
    session->resumePendingNotification();
    EXPECT_EQ(session->screen(), OverlayScreen::detail(t.id));
    EXPECT_FALSE(session->notice());
    EXPECT_EQ(session->notificationNavigationRevision(), 1);

    // The first resume used up the held destination, so a repeated call finds nothing to do and
    // the revision stays at 1.
    session->resumePendingNotification();
    EXPECT_EQ(session->notificationNavigationRevision(), 1) << "a destination is carried out once";
}

TEST_F(NotificationTest, IgnoresTheThreadAlreadyOnScreen) {
    session->open(t.id, false);
    session->setStatusInput(OverlayTextInput::caretAtEnd(u"typed"_s));
    // The target is already on screen, so the typed status blocks nothing: no notice appears and
    // nothing is kept for the later resume.
    session->openNotification(t.id);
    EXPECT_FALSE(session->notice());
    session->setStatusInput({});
    session->resumePendingNotification();
    EXPECT_EQ(session->notificationNavigationRevision(), 0);
}

TEST_F(NotificationTest, AGroupedNotificationShowsTheWholeOpenList) {
    // Both filters hide v, which is titled "Third" and has no tag. Once they are cleared v is
    // listed again, so its selection can stay.
    session->setSearchInput(OverlayTextInput::caretAtEnd(u"other"_s));
    session->setFilterTagIDs({tag.id});
    session->setSelectedID(v.id);
    session->openNotification(std::nullopt);
    EXPECT_EQ(session->screen(), OverlayScreen::list());
    EXPECT_EQ(session->searchInput(), OverlayTextInput());
    EXPECT_TRUE(session->filterTagIDs().isEmpty());
    EXPECT_EQ(session->selectedID(), v.id) << "the selection stays while it is listed";
    EXPECT_EQ(session->notificationNavigationRevision(), 1);

    // A resolved thread is missing from the open list, so the selection cannot stay on it and
    // falls to the first row, t.
    session->open(done.id, false);
    session->openNotification(std::nullopt);
    EXPECT_EQ(session->screen(), OverlayScreen::list());
    EXPECT_EQ(session->selectedID(), t.id);
}

TEST_F(NotificationTest, AGroupedNotificationOverAnOpenToolLeavesNoneOfTheThreadsDraftSteps) {
    session->open(u.id, false);
    session->showPlaces();
    const ThreadReference place = makePlace(u"Note"_s);
    session->updatePlacesDraft({place}, u"Add Place"_s);
    // Adding a Place and removing it again brings the draft back to the saved empty list, so the
    // session is free to leave u although steps were taken.
    ASSERT_TRUE(session->removeReference(place.id));
    ASSERT_FALSE(session->preventsAutomaticReset());

    session->openNotification(std::nullopt);
    EXPECT_EQ(session->screen(), OverlayScreen::list());
    EXPECT_FALSE(session->tool());
    EXPECT_TRUE(session->draftUndoHistory().isEmpty());
    EXPECT_EQ(session->selectedID(), u.id) << "the thread that was open stays selected while it is listed";
    EXPECT_EQ(session->notificationNavigationRevision(), 1);
}

TEST_F(NotificationTest, AClickOnAResolvedThreadDropsTheHeldOne) {
    // The new thread screen holds t back. The click on the resolved thread then discards t without
    // waiting in its place, and the unknown ID adds nothing, so the resume after back() leaves the
    // list alone.
    session->create();
    session->openNotification(t.id);
    session->openNotification(done.id);
    session->openNotification(QUuid::createUuid());
    session->back();
    session->resumePendingNotification();
    EXPECT_EQ(session->screen(), OverlayScreen::list());
    EXPECT_EQ(session->notificationNavigationRevision(), 0);
}

TEST_F(NotificationTest, AHeldThreadThatIsGoneOpensNothingAndClearsTheNotice) {
    session->open(u.id, false);
    session->setStatusInput(OverlayTextInput::caretAtEnd(u"typed"_s));
    session->openNotification(t.id);
    ASSERT_EQ(session->notice()->text, holdBack);
    deleteFromStore(t.id);
    session->setStatusInput({});
    session->resumePendingNotification();
    EXPECT_EQ(session->screen(), OverlayScreen::detail(u.id));
    EXPECT_FALSE(session->notice()) << "nothing is waiting any more";
    EXPECT_EQ(session->notificationNavigationRevision(), 0);

    session->back();
    // Resolving a held thread has the same effect as deleting it: it no longer opens. The snoozed
    // switch is turned on first to show that the resume still resets it.
    session->toggleSnoozedThreads();
    session->create();
    session->openNotification(v.id);
    resolveInStore(v.id);
    session->back();
    session->resumePendingNotification();
    EXPECT_FALSE(session->showingSnoozed()) << "the switches are off even when nothing opens";
    EXPECT_EQ(session->screen(), OverlayScreen::list());
}

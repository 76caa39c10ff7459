/*
 * Checks what a click on a notification does to a session, depending on what is on screen. With
 * nothing unsaved, openNotification shows the thread at once, or the open list when it gets no id.
 * While a draft stands it keeps the destination and shows a notice, and resumePendingNotification
 * has to be called after the draft is gone to carry it out. The navigation revision rises only
 * when a destination is really reached, so the tests read it to tell a completed navigation from
 * an ignored or dropped one.
 */
#include "Features/Overlay/Session/Flows/NavigationFlows.h"
#include "Features/Overlay/Session/Flows/PlacesFlows.h"
#include "Features/Overlay/Session/OverlaySessionFixture.h"

#include <QSignalSpy>
#include <QTemporaryDir>
#include <algorithm>

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

// The exact notice shown while a destination waits, shared by the tests that read it.
const QString holdBack = u"Save or cancel this draft to open the notification."_s;

class OverlaySessionNotificationsTest : public OverlaySessionTest {
protected:
    // The open list comes out as t, u, v, because v is on the other side's turn although it is the
    // newest. Only t and u have the tag, so a tag filter hides v.
    void SetUp() override {
        tag = WorkTag{QUuid::createUuid(), u"ops"_s};
        t = makeThread(u"Reminder thread"_s, ThreadTurn::mine, now.addingSeconds(-300), {}, {tag.id});
        u = makeThread(u"Other thread"_s, ThreadTurn::mine, now.addingSeconds(-200), {}, {tag.id});
        v = makeThread(u"Third"_s, ThreadTurn::theirs, now.addingSeconds(-100));
        done = resolvedThread(makeThread(u"Done"_s, ThreadTurn::mine, now.addingSeconds(-900)), now);
        start({t, u, v, done}, {tag});
    }

    WorkTag tag;
    WorkThread t;
    WorkThread u;
    WorkThread v;
    WorkThread done;
};

TEST_F(OverlaySessionNotificationsTest, OpensTheThreadAtOnceFromTheList) {
    session->list().setSearchInput(OverlayTextInput::caretAtEnd(u"thread"_s));
    filterBy({tag.id});
    // The resolved list does not contain t. Opening it switches that list off, while the search
    // text and tag filter are kept for the way back.
    session->list().toggleResolvedThreads();
    session->navigationFlows().openNotification(t.id);
    EXPECT_EQ(session->screen(), OverlayScreen::detail(t.id));
    EXPECT_FALSE(session->list().query().showingResolved());
    EXPECT_EQ(session->list().searchInput().text, u"thread"_s);
    EXPECT_EQ(session->list().query().filterTagIDs(), QList<QUuid>{tag.id});
    EXPECT_EQ(session->navigation().notificationNavigationRevision(), 1);
}

// A large store loads the top of each list first: a click on a thread further down opens it once the rest
// has arrived, rather than finding no thread.
TEST_F(OverlaySessionNotificationsTest, AThreadStillLoadingOpensOnceTheRestArrives) {
    QTemporaryDir folder;
    const QString path = folder.filePath(u"threads.sqlite"_s);
    QList<WorkThread> threads;
    // Eight threads are well over the limit of 2 that the store loads at once below, so a part of
    // them has to arrive later.
    for (int number = 1; number <= 8; ++number) {
        threads.append(
            makeThread(u"Thread %1"_s.arg(number), ThreadTurn::mine, now.addingSeconds(-600.0 * number)));
    }
    // This store is a temporary that writes the file and is destroyed at the end of the statement,
    // before the path is opened again.
    ASSERT_FALSE(ThreadStore(path, ThreadList(threads)).loadError());
    // The session goes before the store is replaced, so that it never works with a store that has
    // been destroyed.
    session.reset();
    store = std::make_unique<ThreadStore>(
        path, ThreadList{}, QList<WorkTag>{}, berlinCalendar(),
        ThreadStoreLoading{.firstThreadsPerList = 1, .atOnceUpTo = 2, .now = now});
    session = std::make_unique<OverlaySession>(services(pageTitles));
    // The spy has to exist before the event loop runs, or it could miss the signal.
    QSignalSpy restLoaded(store.get(), &ThreadStore::restLoaded);
    ASSERT_TRUE(store->isLoadingRest());
    // Which threads come first is up to the store, so the test looks for one that the store does
    // not know yet instead of assuming a number.
    const auto loading =
        std::ranges::find_if(threads, [&](const WorkThread& thread) { return !store->thread(thread.id); });
    ASSERT_NE(loading, threads.end());
    const QUuid notified = loading->id;

    // The id is unknown at this point, so the screen stays on the list and the session remembers
    // the id.
    session->navigationFlows().openNotification(notified);
    EXPECT_EQ(session->screen(), OverlayScreen::list());
    // Runs the event loop until the signal arrives, for 10 seconds at most. The session opens the
    // remembered thread without another call.
    ASSERT_TRUE(restLoaded.wait(10000));
    EXPECT_EQ(session->screen(), OverlayScreen::detail(notified));
}

TEST_F(OverlaySessionNotificationsTest, HoldsTheThreadBackWhileAStatusIsTyped) {
    session->navigationFlows().openThread(u.id);
    session->composer().setStatusInput(OverlayTextInput::caretAtEnd(u"half written"_s));
    session->navigationFlows().openNotification(t.id);
    EXPECT_EQ(session->screen(), OverlayScreen::detail(u.id));
    ASSERT_TRUE(session->notice());
    EXPECT_EQ(session->notice()->text, holdBack);
    EXPECT_FALSE(session->notice()->offersDraftUndo);

    // Resuming is no way around the draft: with the status still typed, the call changes nothing
    // and the destination goes on waiting.
    session->navigationFlows().resumePendingNotification();
    EXPECT_EQ(session->screen(), OverlayScreen::detail(u.id)) << "still held while the draft stands";

    session->composer().setStatusInput({});
    session->navigationFlows().resumePendingNotification();
    EXPECT_EQ(session->screen(), OverlayScreen::detail(t.id));
    EXPECT_FALSE(session->notice());
    EXPECT_EQ(session->navigation().notificationNavigationRevision(), 1);

    // The first successful resume used the destination up, so a repeated call must not navigate or
    // count again.
    session->navigationFlows().resumePendingNotification();
    EXPECT_EQ(session->navigation().notificationNavigationRevision(), 1)
        << "a destination is carried out once";
}

TEST_F(OverlaySessionNotificationsTest, IgnoresTheThreadAlreadyOnScreen) {
    session->navigationFlows().openThread(t.id);
    session->composer().setStatusInput(OverlayTextInput::caretAtEnd(u"typed"_s));
    // The thread is already showing, so the click is not held even though a status is typed.
    // Nothing is left for the later resume, and the revision stays at 0.
    session->navigationFlows().openNotification(t.id);
    EXPECT_FALSE(session->notice());
    session->composer().setStatusInput({});
    session->navigationFlows().resumePendingNotification();
    EXPECT_EQ(session->navigation().notificationNavigationRevision(), 0);
}

TEST_F(OverlaySessionNotificationsTest, AGroupedNotificationShowsTheWholeOpenList) {
    session->list().setSearchInput(OverlayTextInput::caretAtEnd(u"other"_s));
    filterBy({tag.id});
    // Neither the search nor the tag filter matches v. It is listed again only because the
    // notification clears both, and then it can stay selected.
    session->list().select(v.id);
    session->navigationFlows().openNotification(std::nullopt);
    EXPECT_EQ(session->screen(), OverlayScreen::list());
    EXPECT_EQ(session->list().searchInput(), OverlayTextInput());
    EXPECT_TRUE(session->list().query().filterTagIDs().isEmpty());
    EXPECT_EQ(session->list().selectedID(), v.id) << "the selection stays while it is listed";
    EXPECT_EQ(session->navigation().notificationNavigationRevision(), 1);

    // The second round starts from a resolved thread, which the open list does not contain, so the
    // selection falls to the first thread.
    session->navigationFlows().openThread(done.id);
    session->navigationFlows().openNotification(std::nullopt);
    EXPECT_EQ(session->screen(), OverlayScreen::list());
    EXPECT_EQ(session->list().selectedID(), t.id);
}

TEST_F(OverlaySessionNotificationsTest, AGroupedNotificationOverAnOpenToolLeavesNoneOfTheThreadsDraftSteps) {
    session->navigationFlows().openThread(u.id);
    session->placesFlows().showPlaces();
    const ThreadReference place = makePlace(u"Note"_s);
    session->placesFlows().updatePlacesDraft({place}, u"Add Place"_s);
    // Adding the Place and removing it again brings the draft back to the saved state but leaves
    // undo steps behind. Nothing is unsaved, so the notification is not held, yet those steps must
    // not reach the next thread.
    ASSERT_TRUE(session->placesFlows().removePlace(place.id));
    ASSERT_FALSE(session->navigationFlows().preventsAutomaticReset());

    session->navigationFlows().openNotification(std::nullopt);
    EXPECT_EQ(session->screen(), OverlayScreen::list());
    EXPECT_FALSE(session->tool());
    EXPECT_TRUE(session->composer().draftHistory().steps(UndoDirection::undo).isEmpty());
    EXPECT_EQ(session->list().selectedID(), u.id)
        << "the thread that was open stays selected while it is listed";
    EXPECT_EQ(session->navigation().notificationNavigationRevision(), 1);
}

TEST_F(OverlaySessionNotificationsTest, AClickOnAResolvedThreadDropsTheHeldOne) {
    // The new-thread screen holds a notification back just as a typed status does, so t is waiting
    // after the next line.
    session->navigationFlows().createThread();
    session->navigationFlows().openNotification(t.id);
    session->navigationFlows().openNotification(done.id);
    // An id that the store has never known opens nothing either. After these clicks t is no longer
    // waiting, so going back and resuming leaves the list as it is.
    session->navigationFlows().openNotification(QUuid::createUuid());
    session->navigationFlows().goBack();
    session->navigationFlows().resumePendingNotification();
    EXPECT_EQ(session->screen(), OverlayScreen::list());
    EXPECT_EQ(session->navigation().notificationNavigationRevision(), 0);
}

TEST_F(OverlaySessionNotificationsTest, AHeldThreadThatIsGoneOpensNothingAndClearsTheNotice) {
    session->navigationFlows().openThread(u.id);
    session->composer().setStatusInput(OverlayTextInput::caretAtEnd(u"typed"_s));
    session->navigationFlows().openNotification(t.id);
    ASSERT_EQ(session->notice()->text, holdBack);
    // The thread vanishes while it waits. Resuming then finds nothing to open, but it still has to
    // take the notice down and must not raise the revision.
    deleteFromStore(t.id);
    session->composer().setStatusInput({});
    session->navigationFlows().resumePendingNotification();
    EXPECT_EQ(session->screen(), OverlayScreen::detail(u.id));
    EXPECT_FALSE(session->notice()) << "nothing is waiting any more";
    EXPECT_EQ(session->navigation().notificationNavigationRevision(), 0);

    // The second round lets v be resolved while it waits, with the snoozed list switched on
    // beforehand. The resume opens no thread but still returns to the open list.
    session->navigationFlows().goBack();
    session->list().toggleSnoozedThreads();
    session->navigationFlows().createThread();
    session->navigationFlows().openNotification(v.id);
    resolveInStore(v.id);
    session->navigationFlows().goBack();
    session->navigationFlows().resumePendingNotification();
    EXPECT_FALSE(session->list().query().showingSnoozed()) << "the switches are off even when nothing opens";
    EXPECT_EQ(session->screen(), OverlayScreen::list());
}

} // namespace
} // namespace vorla::testing

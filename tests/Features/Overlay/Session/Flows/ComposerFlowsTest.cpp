/*
 * Checks how composer actions move between screen, store and sound. The first fixture covers the
 * shared reporting step, which turns a store error into a message and sometimes a cue. The second
 * starts a session over three threads, drives it through the navigation, tag and composer flows,
 * and then looks at the stored thread, the screen, the list selection and the recorded cues
 * together. The store's canUndo() serves as the sign that something was written. Tests clear the
 * sounds just before the action they examine when earlier steps could have added some.
 */
#include "Features/Overlay/Session/Flows/ComposerFlows.h"

#include "Features/Overlay/Session/Flows/NavigationFlows.h"
#include "Features/Overlay/Session/Flows/TagFlows.h"
#include "Features/Overlay/Session/OverlaySessionFixture.h"
#include "Features/Overlay/Session/OverlayStatusLine.h"

namespace vorla::testing {
namespace {

using Kind = ThreadStoreError::Kind;

class OverlaySessionAttemptTest : public OverlaySessionTest {};

TEST_F(OverlaySessionAttemptTest, FailuresShowTheirMessageAndOnlyRealFailuresPlayTheErrorCue) {
    start({});
    struct Case {
        ThreadStoreError error;
        bool playsCue;
    };
    // The first five are requests that can't be met, such as an invalid name or an empty history,
    // and stay silent. The last three mean that the store or the thread let the user down, so they
    // add the error cue.
    const Case cases[] = {
        {Kind::invalidStatus, false},
        {Kind::invalidTagName, false},
        {Kind::invalidReferenceLabel, false},
        {Kind::nothingToUndo, false},
        {Kind::nothingToRedo, false},
        {ThreadStoreError::persistenceFailed(QStringLiteral("disk I/O error")), true},
        {Kind::storeUnavailable, true},
        {Kind::threadNotFound, true},
    };
    for (const Case& testCase : cases) {
        sounds.clear();
        EXPECT_FALSE(session->status().attempt([&] { return std::unexpected(testCase.error); }));
        EXPECT_EQ(session->error(), testCase.error.errorDescription());
        EXPECT_EQ(sounds, testCase.playsCue ? QList<SoundCue>{SoundCue::error} : QList<SoundCue>{});
    }

    sounds.clear();
    // The message of the last failed case is still showing here, so the null error below proves
    // that a success clears it.
    EXPECT_TRUE(session->status().attempt([] { return std::expected<void, ThreadStoreError>(); }));
    EXPECT_EQ(session->error(), std::nullopt);
    EXPECT_TRUE(sounds.isEmpty());
}

} // namespace
} // namespace vorla::testing

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

// Three open threads in one section, listed A, B, C (the one left alone longest first).
class StoreActionsTest : public OverlaySessionTest {
protected:
    // The ages of 300, 200 and 100 seconds fix the order A, B, C, so C is the expected selection
    // once B leaves the list. Only A has a saved Place, which the tests that empty the Places rely
    // on.
    void SetUp() override {
        a = makeThread(u"Alpha"_s, ThreadTurn::mine, now.addingSeconds(-300), {makePlace(u"Spec"_s)});
        b = makeThread(u"Beta"_s, ThreadTurn::mine, now.addingSeconds(-200));
        c = makeThread(u"Gamma"_s, ThreadTurn::mine, now.addingSeconds(-100));
        start({a, b, c});
    }

    // Starts again with B resolved, so the session and store that SetUp() made are replaced and
    // nothing is left to undo.
    void startWithResolved() {
        resolvedB = resolvedThread(b, now.addingSeconds(-50));
        start({a, resolvedB, c});
    }

    // A missing thread comes back as a default one, so a wrong id shows up as a failed comparison
    // instead of an invalid dereference.
    WorkThread stored(const QUuid& id) const { return store->thread(id).value_or(WorkThread()); }

    // Replaces the whole status and puts the caret at its end; an empty string clears the draft.
    void type(const QString& status) {
        session->composer().setStatusInput(OverlayTextInput::caretAtEnd(status));
    }

    WorkThread a;
    WorkThread b;
    WorkThread c;
    // Filled only by startWithResolved().
    WorkThread resolvedB;
};

QStringList tagNames(const ThreadStore& store, const QUuid& threadID) {
    QStringList names;
    for (const WorkTag& tag : store.tags(threadID)) {
        names.append(tag.name);
    }
    return names;
}

TEST_F(StoreActionsTest, CreatingHandsTheDraftTagsOverAsHashtagsAndReturnsToTheNewThreadInTheList) {
    struct Case {
        QString title;
        QStringList draftTags;
        QString storedTitle;
        QStringList storedTags;
    };
    // The title may be empty when tags are given, and a hashtag typed in the title becomes a tag
    // and is cut from the stored title: "Plan #web" is stored as "Plan" with the tag web.
    const Case cases[] = {
        {u"Plan"_s, {u"a"_s, u"b"_s}, u"Plan"_s, {u"a"_s, u"b"_s}},
        {QString(), {u"solo"_s}, QString(), {u"solo"_s}},
        {u"Plan #web"_s, {}, u"Plan"_s, {u"web"_s}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.title.toStdString());
        start({a, b, c});
        // Switched on so that the check at the end can show that creating a thread goes back to
        // the open ones, where the new thread is listed.
        session->list().toggleResolvedThreads();
        session->navigationFlows().createThread();
        for (const QString& name : testCase.draftTags) {
            ASSERT_TRUE(session->tagFlows().toggleTag(name));
        }
        session->composer().setTitleInput(OverlayTextInput::caretAtEnd(testCase.title));
        type(u"Kick-off"_s);
        sounds.clear();

        ASSERT_TRUE(session->composerFlows().saveStatus(now));
        ASSERT_EQ(store->threads().size(), 4);
        // New threads are added after the three existing ones, so index 3 is the one just created.
        const WorkThread created = store->threads().at(3);
        EXPECT_EQ(created.title, testCase.storedTitle);
        EXPECT_EQ(tagNames(*store, created.id), testCase.storedTags);
        EXPECT_EQ(created.currentStatus(), u"Kick-off"_s);
        EXPECT_EQ(session->screen(), OverlayScreen::list());
        EXPECT_EQ(session->list().selectedID(), created.id);
        EXPECT_FALSE(session->list().query().showingResolved());
        EXPECT_EQ(sounds, QList<SoundCue>{SoundCue::statusSaved});
    }
}

TEST_F(StoreActionsTest, CreatingWithAToolOpenLeavesNoNewThreadScreenToSaveTwice) {
    for (const OverlayTool& tool : {OverlayTool::reminder(), OverlayTool::snooze(), OverlayTool::tags()}) {
        start({a});
        session->navigationFlows().createThread();
        type(u"Kick-off"_s);
        session->setTool(tool);
        ASSERT_TRUE(session->composerFlows().canSave());
        ASSERT_TRUE(session->composerFlows().saveStatus(now));
        EXPECT_EQ(session->screen(), OverlayScreen::list());
        EXPECT_FALSE(session->tool());
        // The first save has left the new-thread screen and closed the tool, so a repeated save
        // finds nothing to create. The store keeps two threads, A and the new one.
        EXPECT_FALSE(session->composerFlows().saveStatus(now));
        EXPECT_EQ(store->threads().size(), 2);
    }
}

TEST_F(StoreActionsTest, NothingToSaveNeverReachesTheStore) {
    session->navigationFlows().createThread();
    // Spaces and line breaks alone count as a blank status.
    type(u"  \n"_s);
    // An older message is put in place to show that a refused save returns before it touches the
    // error line.
    session->status().setError(u"Earlier"_s);
    EXPECT_FALSE(session->composerFlows().canSave());
    EXPECT_FALSE(session->composerFlows().saveStatus(now));
    EXPECT_EQ(session->error(), u"Earlier"_s);
    EXPECT_FALSE(store->canUndo());

    type(u"Kick-off"_s);
    session->setTool(OverlayTool::places());
    EXPECT_FALSE(session->composerFlows().canSave()) << "the Places tool holds its own input";

    session->navigationFlows().openThread(a.id);
    // Drops A's one saved Place, so the draft differs from what is stored and can be saved without
    // any status text.
    draftPlaces({});
    EXPECT_TRUE(session->composerFlows().canSave()) << "a blank status with changed Places";
}

TEST_F(StoreActionsTest, AnUpdateStoresStatusTurnTitleAndPlacesAndOpensTheThreadAfresh) {
    session->navigationFlows().openThread(a.id);
    type(u"Sent the draft"_s);
    session->composer().toggleTurn();
    // One save carries all the edits: the hashtag goes to the thread's tags, and the title field
    // is reloaded without it.
    session->composer().setTitleInput(OverlayTextInput::caretAtEnd(u"Alpha #web"_s));
    sounds.clear();

    ASSERT_TRUE(session->composerFlows().saveStatus(now));
    const WorkThread updated = stored(a.id);
    EXPECT_EQ(updated.currentStatus(), u"Sent the draft"_s);
    EXPECT_EQ(updated.currentTurn(), ThreadTurn::theirs);
    EXPECT_EQ(tagNames(*store, a.id), QStringList{u"web"_s});
    EXPECT_EQ(session->screen(), OverlayScreen::detail(a.id));
    EXPECT_EQ(session->composer().statusInput(), OverlayTextInput());
    EXPECT_EQ(session->composer().titleInput(), OverlayTextInput::caretAtEnd(u"Alpha"_s));
    EXPECT_EQ(sounds, QList<SoundCue>{SoundCue::statusSaved});

    // The status is blank this time, so the save supplies a text of its own to record the change
    // of Places. The draft ends because it now matches the saved list.
    draftPlaces({});
    ASSERT_TRUE(session->composerFlows().saveStatus(now));
    EXPECT_EQ(stored(a.id).currentStatus(), u"Updated places."_s);
    EXPECT_TRUE(stored(a.id).references.isEmpty());
    EXPECT_FALSE(session->places().placesDraft());
}

TEST_F(StoreActionsTest, AResolvedThreadIsReopenedByTheNextSave) {
    startWithResolved();
    // The list must show resolved threads before one of them can be selected.
    session->list().toggleResolvedThreads();
    session->list().select(resolvedB.id);
    sounds.clear();

    // On a resolved thread this call writes nothing. It opens the thread with the composer set to
    // reopen, and the store changes when the next status is saved, so there is no undo step and no
    // cue yet.
    ASSERT_TRUE(session->composerFlows().resolveThread(now));
    EXPECT_EQ(session->screen(), OverlayScreen::detail(resolvedB.id));
    EXPECT_TRUE(session->composer().reopening());
    EXPECT_EQ(session->composer().turn(), ThreadTurn::mine);
    EXPECT_FALSE(store->canUndo());
    EXPECT_TRUE(sounds.isEmpty());

    type(u"Back on it"_s);
    ASSERT_TRUE(session->composerFlows().saveStatus(now));
    EXPECT_FALSE(stored(resolvedB.id).isResolved());
    EXPECT_EQ(session->screen(), OverlayScreen::detail(resolvedB.id));
    EXPECT_FALSE(session->composer().reopening());
    EXPECT_EQ(session->composer().statusInput(), OverlayTextInput());
    EXPECT_EQ(sounds, QList<SoundCue>{SoundCue::threadReopened});
}

TEST_F(StoreActionsTest, ResolvingFromTheListStoresNoStatusAndSelectsTheNextThread) {
    session->list().select(b.id);
    ASSERT_TRUE(session->composerFlows().resolveThread(now));
    const WorkThread resolved = stored(b.id);
    EXPECT_TRUE(resolved.isResolved());
    // The entry the thread began with and the resolution.
    EXPECT_EQ(resolved.timeline.size(), 2) << "only the resolution";
    EXPECT_EQ(session->list().selectedID(), c.id);
    EXPECT_EQ(sounds, QList<SoundCue>{SoundCue::threadResolved});

    // From the list the action needs a selected thread; without one it reports false.
    session->list().select(std::nullopt);
    EXPECT_FALSE(session->composerFlows().resolveThread(now));
}

TEST_F(StoreActionsTest, ResolvingOnItsScreenRecordsTheTypedStatusFirst) {
    session->navigationFlows().openThread(b.id);
    type(u"Shipped"_s);
    ASSERT_TRUE(session->composerFlows().resolveThread(now));
    const WorkThread resolved = stored(b.id);
    // The starting entry, the typed status and the resolution. The resolution is not a status, so
    // "Shipped" remains the current one.
    ASSERT_EQ(resolved.timeline.size(), 3);
    EXPECT_EQ(resolved.currentStatus(), u"Shipped"_s);
    EXPECT_EQ(session->screen(), OverlayScreen::list());
    EXPECT_EQ(session->list().selectedID(), c.id);
}

TEST_F(StoreActionsTest, ASnoozeLeavesTheThreadOnlyWithoutADraft) {
    const Date later = now.addingSeconds(3600);
    session->navigationFlows().openThread(b.id);
    // The first argument is the end of the snooze and the second the current time. An end equal to
    // now is already too early, so the comparison is strict.
    EXPECT_FALSE(session->composerFlows().snoozeThread(now, now));
    EXPECT_EQ(session->error(), u"Choose a snooze time in the future."_s);
    EXPECT_TRUE(sounds.isEmpty());
    EXPECT_FALSE(store->canUndo());

    type(u"Waiting for numbers"_s);
    // The snooze is stored although a status is being typed, but the screen stays so that the
    // draft isn't lost.
    ASSERT_TRUE(session->composerFlows().snoozeThread(later, now));
    EXPECT_EQ(stored(b.id).snoozedUntil, later);
    EXPECT_EQ(session->screen(), OverlayScreen::detail(b.id)) << "a typed status stays";
    EXPECT_FALSE(session->error());

    type(QString());
    // A null end removes the snooze. With the draft now empty, it is the removal itself that keeps
    // the thread open.
    ASSERT_TRUE(session->composerFlows().snoozeThread(std::nullopt, now));
    EXPECT_FALSE(stored(b.id).snoozedUntil);
    EXPECT_EQ(session->screen(), OverlayScreen::detail(b.id)) << "removing a snooze always stays";

    // Judged at the snooze's end, B would be awake again and selected once more.
    ASSERT_TRUE(session->composerFlows().snoozeThread(later, now));
    EXPECT_EQ(session->screen(), OverlayScreen::list());
    EXPECT_EQ(session->list().selectedID(), c.id);
    EXPECT_TRUE(sounds.isEmpty());
}

TEST_F(StoreActionsTest, SnoozesAndRemindersNeedAnOpenUnresolvedThread) {
    const ThreadReminder reminder = ThreadReminder::day(2026, 3, 12);
    // The session is still on the list, and neither action falls back to a thread there as
    // resolving does.
    EXPECT_FALSE(session->composerFlows().snoozeThread(now.addingSeconds(60), now));
    EXPECT_FALSE(session->composerFlows().setReminder(reminder));

    session->navigationFlows().openThread(a.id);
    ASSERT_TRUE(session->composerFlows().setReminder(reminder));
    EXPECT_EQ(stored(a.id).reminder, reminder);
    EXPECT_EQ(session->screen(), OverlayScreen::detail(a.id));

    startWithResolved();
    session->navigationFlows().openThread(resolvedB.id);
    // The thread is open this time, and being resolved is what makes both calls fail.
    EXPECT_FALSE(session->composerFlows().snoozeThread(now.addingSeconds(60), now));
    EXPECT_FALSE(session->composerFlows().setReminder(reminder));
    EXPECT_FALSE(store->canUndo());
    EXPECT_TRUE(sounds.isEmpty());
}

TEST_F(StoreActionsTest, CommittingATitleRenamesOnlyAnEditedOne) {
    session->navigationFlows().openThread(a.id);
    session->status().setError(u"Earlier"_s);
    // An unedited title counts as success: the old error is cleared, yet nothing is written, so
    // there is no undo step.
    EXPECT_TRUE(session->composerFlows().renameThread());
    EXPECT_FALSE(session->error());
    EXPECT_FALSE(store->canUndo());

    // The double space is reduced to one and the hashtag moves to the tags. The field is then
    // reloaded with the stored title.
    session->composer().setTitleInput(OverlayTextInput::caretAtEnd(u"Alpha  launch #web"_s));
    EXPECT_TRUE(session->composerFlows().renameThread());
    EXPECT_EQ(stored(a.id).title, u"Alpha launch"_s);
    EXPECT_EQ(tagNames(*store, a.id), QStringList{u"web"_s});
    EXPECT_EQ(session->composer().titleInput(), OverlayTextInput::caretAtEnd(u"Alpha launch"_s));
    EXPECT_TRUE(sounds.isEmpty());
}

TEST_F(StoreActionsTest, DeletingTheOpenThreadSelectsTheNextOne) {
    session->list().select(b.id);
    // Unlike resolving, deleting ignores the list's selection and needs the thread on its own
    // screen.
    session->composerFlows().deleteThread();
    EXPECT_EQ(store->threads().size(), 3) << "nothing happens on the list";

    session->navigationFlows().openThread(b.id);
    session->composerFlows().deleteThread();
    EXPECT_FALSE(store->thread(b.id));
    EXPECT_EQ(session->screen(), OverlayScreen::list());
    EXPECT_EQ(session->list().selectedID(), c.id);
    EXPECT_EQ(sounds, QList<SoundCue>{SoundCue::threadDeleted});
}

TEST_F(StoreActionsTest, TheTurnSwitchesOnlyWhileTheComposerIsOpen) {
    startWithResolved();
    session->navigationFlows().openThread(resolvedB.id);
    // A resolved thread has no open composer until it is being reopened, so the toggle has no
    // effect.
    const ThreadTurn before = session->composer().turn();
    session->composer().toggleTurn();
    EXPECT_EQ(session->composer().turn(), before);

    session->navigationFlows().openThread(a.id);
    session->composer().toggleTurn();
    EXPECT_EQ(session->composer().turn(), ThreadTurn::theirs);
    session->composer().toggleTurn();
    EXPECT_EQ(session->composer().turn(), ThreadTurn::mine);
}

TEST_F(StoreActionsTest, TheTitleBecomesTheFirstStatusAndItsHashtagsTheDraftTags) {
    session->navigationFlows().openThread(a.id);
    EXPECT_FALSE(session->composer().canUseTitleAsStatus());

    session->navigationFlows().createThread();
    session->composer().setTitleInput(OverlayTextInput::caretAtEnd(u"#acme #q3"_s));
    EXPECT_FALSE(session->composer().canUseTitleAsStatus()) << "nothing left besides hashtags";

    session->composer().setTitleInput({});
    ASSERT_TRUE(session->tagFlows().toggleTag(u"acme"_s));
    // The title repeats a tag that is already in the draft. Moving the title merges the two sets,
    // so acme appears once and q3 follows it.
    session->composer().setTitleInput(OverlayTextInput::caretAtEnd(u"Design review #acme #q3"_s));
    // Sets a dismissed completion so that the later check can show that emptying the title also
    // forgets it.
    session->tags().dismiss(OverlayField::title);
    ASSERT_TRUE(session->composer().canUseTitleAsStatus());
    session->composerFlows().useTitleAsStatus();
    EXPECT_EQ(session->composer().statusInput(), OverlayTextInput::caretAtEnd(u"Design review"_s));
    EXPECT_EQ(session->composer().draftTagNames(), (QStringList{u"acme"_s, u"q3"_s}));
    EXPECT_EQ(session->composer().titleInput(), OverlayTextInput());
    EXPECT_FALSE(session->tags().dismissedCompletion());
    EXPECT_FALSE(session->composer().canUseTitleAsStatus()) << "the status now holds text";
}

TEST_F(StoreActionsTest, AFailedWriteShowsItsMessageWithTheCueAndKeepsTheComposer) {
    session->navigationFlows().openThread(a.id);
    type(u"Sent the draft"_s);
    // From here on the writes fail, so the screen and the typed status must survive for another
    // try.
    failWrites();

    EXPECT_FALSE(session->composerFlows().saveStatus(now));
    EXPECT_EQ(session->error(), u"The change could not be saved. Please try again."_s);
    EXPECT_EQ(sounds, QList<SoundCue>{SoundCue::error});
    EXPECT_EQ(session->composer().statusInput(), OverlayTextInput::caretAtEnd(u"Sent the draft"_s));
    EXPECT_EQ(session->screen(), OverlayScreen::detail(a.id));
    // Only the starting entry, so the failed save left no part of the status behind.
    EXPECT_EQ(stored(a.id).timeline.size(), 1);

    sounds.clear();
    EXPECT_FALSE(session->composerFlows().resolveThread(now));
    session->composerFlows().deleteThread();
    // One cue for the failed resolve and one for the failed delete; both leave the thread open.
    EXPECT_EQ(sounds, (QList<SoundCue>{SoundCue::error, SoundCue::error}));
    EXPECT_EQ(session->screen(), OverlayScreen::detail(a.id));
    EXPECT_TRUE(store->thread(a.id));
}

} // namespace
} // namespace vorla::testing

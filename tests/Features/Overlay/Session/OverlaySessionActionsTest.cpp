/*
 * Drives the session's store actions, such as saving, resolving, snoozing, renaming and deleting,
 * and checks what they leave in the store and on screen. A test typically opens a thread or begins
 * a new one, fills in the composer, calls the action, and then reads the stored thread, the
 * screen, the selection, the error and the cues. Cues pile up in sounds, so a test clears it when
 * earlier steps should not count. A store that has nothing to undo is the sign that an action
 * wrote nothing.
 */
#include "Features/Overlay/Session/OverlaySessionFixture.h"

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
    // Rejected input and an empty undo or redo history show their message in silence. A failed
    // write, an unavailable store and a missing thread play the cue as well.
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
        EXPECT_FALSE(session->attempt([&] { return std::unexpected(testCase.error); }));
        EXPECT_EQ(session->error(), testCase.error.errorDescription());
        EXPECT_EQ(sounds, testCase.playsCue ? QList<SoundCue>{SoundCue::error} : QList<SoundCue>{});
    }

    sounds.clear();
    // The last failure left its message behind, so this also shows that a success clears it.
    EXPECT_TRUE(session->attempt([] { return std::expected<void, ThreadStoreError>(); }));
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
    void SetUp() override {
        // Alpha alone has a place, so emptying its places is a real change that a test can save.
        a = makeThread(u"Alpha"_s, ThreadTurn::mine, now.addingSeconds(-300), {makePlace(u"Spec"_s)});
        b = makeThread(u"Beta"_s, ThreadTurn::mine, now.addingSeconds(-200));
        c = makeThread(u"Gamma"_s, ThreadTurn::mine, now.addingSeconds(-100));
        start({a, b, c});
    }

    // Replaces the session from SetUp with one in which B is resolved from the start, so the
    // resolution is not a step that could be undone.
    void startWithResolved() {
        resolvedB = resolvedThread(b, now.addingSeconds(-50));
        start({a, resolvedB, c});
    }

    // A missing thread comes back as a default WorkThread instead of failing on the spot. A test
    // about deletion has to ask the store itself.
    WorkThread stored(const QUuid& id) const { return store->thread(id).value_or(WorkThread()); }

    void type(const QString& status) { session->setStatusInput(OverlayTextInput::caretAtEnd(status)); }

    WorkThread a;
    WorkThread b;
    WorkThread c;
    WorkThread resolvedB;
};

// Keeps the order in which the store returns the tags, and the comparisons below depend on it.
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
    // The cases are a title with tags switched on, tags without a title, and a hashtag inside the
    // title. In the last one "Plan #web" is stored as "Plan" with the tag web.
    const Case cases[] = {
        {u"Plan"_s, {u"a"_s, u"b"_s}, u"Plan"_s, {u"a"_s, u"b"_s}},
        {QString(), {u"solo"_s}, QString(), {u"solo"_s}},
        {u"Plan #web"_s, {}, u"Plan"_s, {u"web"_s}},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.title.toStdString());
        start({a, b, c});
        // Leaves the list on the resolved threads, so the save has to switch it back before the
        // new thread can be listed and selected.
        session->toggleResolvedThreads();
        session->create();
        for (const QString& name : testCase.draftTags) {
            ASSERT_TRUE(session->toggleTag(name));
        }
        session->setTitleInput(OverlayTextInput::caretAtEnd(testCase.title));
        type(u"Kick-off"_s);
        // Drops the cues of filling in the draft, so that the check below sees those of the save
        // alone.
        sounds.clear();

        ASSERT_TRUE(session->save(now));
        ASSERT_EQ(store->threads().size(), 4);
        // A new thread goes to the end of the store's list, at index 3 behind the three it started
        // with.
        const WorkThread created = store->threads().at(3);
        EXPECT_EQ(created.title, testCase.storedTitle);
        EXPECT_EQ(tagNames(*store, created.id), testCase.storedTags);
        EXPECT_EQ(created.currentStatus(), u"Kick-off"_s);
        EXPECT_EQ(session->screen(), OverlayScreen::list());
        EXPECT_EQ(session->selectedID(), created.id);
        EXPECT_FALSE(session->showingResolved());
        EXPECT_EQ(sounds, QList<SoundCue>{SoundCue::statusSaved});
    }
}

TEST_F(StoreActionsTest, CreatingWithAToolOpenLeavesNoNewThreadScreenToSaveTwice) {
    // If a save merely closed the tool, the filled composer would still be there and a second save
    // would store the same thread again.
    for (const OverlayTool& tool : {OverlayTool::reminder(), OverlayTool::snooze(), OverlayTool::tags()}) {
        start({a});
        session->create();
        type(u"Kick-off"_s);
        session->setTool(tool);
        ASSERT_TRUE(session->canSave());
        ASSERT_TRUE(session->save(now));
        EXPECT_EQ(session->screen(), OverlayScreen::list());
        EXPECT_FALSE(session->tool());
        // On the list there is no draft left to save. The count stays at two, Alpha and the one
        // new thread.
        EXPECT_FALSE(session->save(now));
        EXPECT_EQ(store->threads().size(), 2);
    }
}

TEST_F(StoreActionsTest, NothingToSaveNeverReachesTheStore) {
    session->create();
    type(u"  \n"_s);
    // An older error is put in place to show that a refused save leaves it alone, where a
    // successful action would have cleared it.
    session->setError(u"Earlier"_s);
    EXPECT_FALSE(session->canSave());
    EXPECT_FALSE(session->save(now));
    EXPECT_EQ(session->error(), u"Earlier"_s);
    EXPECT_FALSE(store->canUndo());

    // The status would now be enough to save, so the open Places tool is what stands in the way.
    type(u"Kick-off"_s);
    session->setTool(OverlayTool::places());
    EXPECT_FALSE(session->canSave()) << "the Places tool holds its own input";

    session->open(a.id, false);
    // Alpha started with one place, so an empty list is a change, and it makes the update worth
    // saving without a status.
    session->setDraftReferences({});
    EXPECT_TRUE(session->canSave()) << "a blank status with changed Places";
}

TEST_F(StoreActionsTest, AnUpdateStoresStatusTurnTitleAndPlacesAndOpensTheThreadAfresh) {
    session->open(a.id, false);
    type(u"Sent the draft"_s);
    // Alpha starts on mine, so one toggle gives the theirs expected below.
    session->toggleTurn();
    session->setTitleInput(OverlayTextInput::caretAtEnd(u"Alpha #web"_s));
    sounds.clear();

    ASSERT_TRUE(session->save(now));
    const WorkThread updated = stored(a.id);
    EXPECT_EQ(updated.currentStatus(), u"Sent the draft"_s);
    EXPECT_EQ(updated.currentTurn(), ThreadTurn::theirs);
    EXPECT_EQ(tagNames(*store, a.id), QStringList{u"web"_s});
    EXPECT_EQ(session->screen(), OverlayScreen::detail(a.id));
    EXPECT_EQ(session->statusInput(), OverlayTextInput());
    // The field is filled again from the stored title, without the hashtag that became a tag.
    EXPECT_EQ(session->titleInput(), OverlayTextInput::caretAtEnd(u"Alpha"_s));
    EXPECT_EQ(sounds, QList<SoundCue>{SoundCue::statusSaved});

    // No status is typed this time. The save puts in a status of its own, because a change of
    // places alone still needs an entry in the history.
    session->setDraftReferences({});
    ASSERT_TRUE(session->save(now));
    EXPECT_EQ(stored(a.id).currentStatus(), u"Updated places."_s);
    EXPECT_TRUE(stored(a.id).references.isEmpty());
    EXPECT_FALSE(session->placesDraft());
}

TEST_F(StoreActionsTest, AResolvedThreadIsReopenedByTheNextSave) {
    startWithResolved();
    // Shows the resolved threads, so that B is in the list when it is selected.
    session->toggleResolvedThreads();
    session->setSelectedID(resolvedB.id);
    sounds.clear();

    // On a resolved thread this call opens the composer for reopening and nothing more. The store
    // and the cues stay untouched until a status is saved.
    ASSERT_TRUE(session->resolve(now));
    EXPECT_EQ(session->screen(), OverlayScreen::detail(resolvedB.id));
    EXPECT_TRUE(session->reopening());
    EXPECT_EQ(session->turn(), ThreadTurn::mine);
    EXPECT_FALSE(store->canUndo());
    EXPECT_TRUE(sounds.isEmpty());

    type(u"Back on it"_s);
    ASSERT_TRUE(session->save(now));
    EXPECT_FALSE(stored(resolvedB.id).isResolved());
    EXPECT_EQ(session->screen(), OverlayScreen::detail(resolvedB.id));
    EXPECT_FALSE(session->reopening());
    EXPECT_EQ(session->statusInput(), OverlayTextInput());
    // The save that reopens plays the reopening cue in place of the one for a saved status.
    EXPECT_EQ(sounds, QList<SoundCue>{SoundCue::threadReopened});
}

TEST_F(StoreActionsTest, ResolvingFromTheListStoresNoStatusAndSelectsTheNextThread) {
    session->setSelectedID(b.id);
    ASSERT_TRUE(session->resolve(now));
    const WorkThread resolved = stored(b.id);
    EXPECT_TRUE(resolved.isResolved());
    // The first event is the status the thread was made with, the second the resolution. A blank
    // status stored along the way would make three.
    EXPECT_EQ(resolved.timeline.size(), 2) << "only the resolution";
    // C came after B in the list, so it takes over the selection.
    EXPECT_EQ(session->selectedID(), c.id);
    EXPECT_EQ(sounds, QList<SoundCue>{SoundCue::threadResolved});

    // Without a selection the list has no thread to resolve.
    session->setSelectedID(std::nullopt);
    EXPECT_FALSE(session->resolve(now));
}

TEST_F(StoreActionsTest, ResolvingOnItsScreenRecordsTheTypedStatusFirst) {
    session->open(b.id, false);
    type(u"Shipped"_s);
    ASSERT_TRUE(session->resolve(now));
    const WorkThread resolved = stored(b.id);
    // The starting status, the typed one and the resolution. The current status is still the typed
    // one, although the resolution comes after it.
    ASSERT_EQ(resolved.timeline.size(), 3);
    EXPECT_EQ(resolved.currentStatus(), u"Shipped"_s);
    EXPECT_EQ(session->screen(), OverlayScreen::list());
    EXPECT_EQ(session->selectedID(), c.id);
}

TEST_F(StoreActionsTest, ASnoozeLeavesTheThreadOnlyWithoutADraft) {
    const Date later = now.addingSeconds(3600);
    session->open(b.id, false);
    // An end equal to now is not in the future. It is turned down with a message but without a
    // cue, and nothing is written.
    EXPECT_FALSE(session->setSnooze(now, now));
    EXPECT_EQ(session->error(), u"Choose a snooze time in the future."_s);
    EXPECT_TRUE(sounds.isEmpty());
    EXPECT_FALSE(store->canUndo());

    type(u"Waiting for numbers"_s);
    ASSERT_TRUE(session->setSnooze(later, now));
    EXPECT_EQ(stored(b.id).snoozedUntil, later);
    EXPECT_EQ(session->screen(), OverlayScreen::detail(b.id)) << "a typed status stays";
    EXPECT_FALSE(session->error());

    // Empties the composer, so the typed status can no longer be the reason for staying on the
    // screen.
    type(QString());
    ASSERT_TRUE(session->setSnooze(std::nullopt, now));
    EXPECT_FALSE(stored(b.id).snoozedUntil);
    EXPECT_EQ(session->screen(), OverlayScreen::detail(b.id)) << "removing a snooze always stays";

    // Judged at the snooze's end, B would be awake again and selected once more.
    ASSERT_TRUE(session->setSnooze(later, now));
    EXPECT_EQ(session->screen(), OverlayScreen::list());
    EXPECT_EQ(session->selectedID(), c.id);
    EXPECT_TRUE(sounds.isEmpty());
}

TEST_F(StoreActionsTest, SnoozesAndRemindersNeedAnOpenUnresolvedThread) {
    const ThreadReminder reminder = ThreadReminder::day(2026, 3, 12);
    // No thread is open yet, so neither call has a thread to work on.
    EXPECT_FALSE(session->setSnooze(now.addingSeconds(60), now));
    EXPECT_FALSE(session->setReminder(reminder));

    session->open(a.id, false);
    ASSERT_TRUE(session->setReminder(reminder));
    EXPECT_EQ(stored(a.id).reminder, reminder);
    EXPECT_EQ(session->screen(), OverlayScreen::detail(a.id));

    // Starts over, so that the undo check below speaks for the two refused calls and not for the
    // reminder set above.
    startWithResolved();
    session->open(resolvedB.id, false);
    EXPECT_FALSE(session->setSnooze(now.addingSeconds(60), now));
    EXPECT_FALSE(session->setReminder(reminder));
    EXPECT_FALSE(store->canUndo());
    EXPECT_TRUE(sounds.isEmpty());
}

TEST_F(StoreActionsTest, CommittingATitleRenamesOnlyAnEditedOne) {
    session->open(a.id, false);
    session->setError(u"Earlier"_s);
    // Committing an untouched title succeeds and clears the error, but writes nothing, so leaving
    // the field adds no undo step.
    EXPECT_TRUE(session->commitTitle());
    EXPECT_FALSE(session->error());
    EXPECT_FALSE(store->canUndo());

    // The double space shrinks to one and the hashtag moves to the tags, which leaves "Alpha
    // launch" both in the store and in the field.
    session->setTitleInput(OverlayTextInput::caretAtEnd(u"Alpha  launch #web"_s));
    EXPECT_TRUE(session->commitTitle());
    EXPECT_EQ(stored(a.id).title, u"Alpha launch"_s);
    EXPECT_EQ(tagNames(*store, a.id), QStringList{u"web"_s});
    EXPECT_EQ(session->titleInput(), OverlayTextInput::caretAtEnd(u"Alpha launch"_s));
    EXPECT_TRUE(sounds.isEmpty());
}

TEST_F(StoreActionsTest, DeletingTheOpenThreadSelectsTheNextOne) {
    session->setSelectedID(b.id);
    // A selection is not enough for deleting; the thread has to be open on its own screen.
    session->deleteThread();
    EXPECT_EQ(store->threads().size(), 3) << "nothing happens on the list";

    session->open(b.id, false);
    session->deleteThread();
    EXPECT_FALSE(store->thread(b.id));
    EXPECT_EQ(session->screen(), OverlayScreen::list());
    EXPECT_EQ(session->selectedID(), c.id);
    EXPECT_EQ(sounds, QList<SoundCue>{SoundCue::threadDeleted});
}

TEST_F(StoreActionsTest, TheTurnSwitchesOnlyWhileTheComposerIsOpen) {
    startWithResolved();
    // A resolved thread that is merely opened, and not being reopened, has no composer, so the
    // toggle must leave the turn as it was.
    session->open(resolvedB.id, false);
    const ThreadTurn before = session->turn();
    session->toggleTurn();
    EXPECT_EQ(session->turn(), before);

    session->open(a.id, false);
    session->toggleTurn();
    EXPECT_EQ(session->turn(), ThreadTurn::theirs);
    session->toggleTurn();
    EXPECT_EQ(session->turn(), ThreadTurn::mine);
}

TEST_F(StoreActionsTest, TheTitleBecomesTheFirstStatusAndItsHashtagsTheDraftTags) {
    // An existing thread refuses although it has a title and an empty status field.
    session->open(a.id, false);
    EXPECT_FALSE(session->canUseTitleAsStatus());

    session->create();
    session->setTitleInput(OverlayTextInput::caretAtEnd(u"#acme #q3"_s));
    EXPECT_FALSE(session->canUseTitleAsStatus()) << "nothing left besides hashtags";

    session->setTitleInput({});
    // This tag is switched on here and typed again in the title below. The draft keeps it once and
    // puts q3 behind it.
    ASSERT_TRUE(session->toggleTag(u"acme"_s));
    session->setTitleInput(OverlayTextInput::caretAtEnd(u"Design review #acme #q3"_s));
    // Sets a dismissed completion, so the test can show that it goes away when the title is
    // emptied.
    session->setDismissedCompletion(u"Design"_s);
    ASSERT_TRUE(session->canUseTitleAsStatus());
    session->useTitleAsStatus();
    EXPECT_EQ(session->statusInput(), OverlayTextInput::caretAtEnd(u"Design review"_s));
    EXPECT_EQ(session->draftTagNames(), (QStringList{u"acme"_s, u"q3"_s}));
    EXPECT_EQ(session->titleInput(), OverlayTextInput());
    EXPECT_FALSE(session->dismissedCompletion());
    EXPECT_FALSE(session->canUseTitleAsStatus()) << "the status now holds text";
}

TEST_F(StoreActionsTest, AFailedWriteShowsItsMessageWithTheCueAndKeepsTheComposer) {
    session->open(a.id, false);
    type(u"Sent the draft"_s);
    // Switched on after the thread is open and the status typed. It stays on, so the resolve and
    // the delete further down fail too.
    failWrites();

    EXPECT_FALSE(session->save(now));
    EXPECT_EQ(session->error(), u"The change could not be saved. Please try again."_s);
    EXPECT_EQ(sounds, QList<SoundCue>{SoundCue::error});
    EXPECT_EQ(session->statusInput(), OverlayTextInput::caretAtEnd(u"Sent the draft"_s));
    EXPECT_EQ(session->screen(), OverlayScreen::detail(a.id));
    // The starting status is still the one event, so the failed save left no part of itself in the
    // thread.
    EXPECT_EQ(stored(a.id).timeline.size(), 1);

    sounds.clear();
    EXPECT_FALSE(session->resolve(now));
    session->deleteThread();
    // One cue from the resolve and one from the delete. Neither failure closes the screen, so the
    // user can try again from where they were.
    EXPECT_EQ(sounds, (QList<SoundCue>{SoundCue::error, SoundCue::error}));
    EXPECT_EQ(session->screen(), OverlayScreen::detail(a.id));
    EXPECT_TRUE(store->thread(a.id));
}

TEST_F(StoreActionsTest, SavingOpensAHeldNotificationInsteadOfDismissing) {
    session->open(a.id, false);
    type(u"Sent the draft"_s);
    // Passing true asks for the overlay to be dismissed after the save, and dismissals records
    // that this happened once.
    ASSERT_TRUE(session->saveUpdate(true));
    EXPECT_EQ(dismissals, QList<bool>{false});

    type(u"More"_s);
    // The unsaved text holds the notification back, so A stays on screen. The save then leads to
    // C, and no second dismissal is recorded.
    session->openNotification(c.id);
    ASSERT_EQ(session->screen(), OverlayScreen::detail(a.id));
    ASSERT_TRUE(session->saveUpdate(true));
    EXPECT_EQ(session->screen(), OverlayScreen::detail(c.id));
    EXPECT_EQ(dismissals, QList<bool>{false}) << "the notified thread stays on screen";

    // C has been opened with an empty composer, so the save is refused, and a refused save does
    // not dismiss the overlay.
    EXPECT_FALSE(session->saveUpdate(true)) << "nothing to save";
    EXPECT_EQ(dismissals.size(), 1);
}

} // namespace
} // namespace vorla::testing

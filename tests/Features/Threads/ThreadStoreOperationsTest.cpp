/*
 * Runs the store's editing operations against a small fixed set of threads and tags and checks
 * what each one refuses, changes, names for undo and saves. SetUp() builds the set anew for each
 * test, so the tests don't depend on each other. A typical test makes a change, reads the thread
 * back from the store, checks the undo name, and ends with expectSaved(), which compares the store
 * with its database. Changes that alter nothing are expected to succeed without adding an undo
 * step.
 */
#include "Features/Threads/ThreadStoreFixture.h"

#include <functional>

namespace vorla::testing {
namespace {

using Kind = ThreadStoreError::Kind;

const QUuid alphaID = fixedID(1);
const QUuid betaID = fixedID(2);
const QUuid gammaID = fixedID(3);
const QUuid alphaFirst = fixedID(11);
const QUuid alphaLatest = fixedID(12);
const QUuid betaOnly = fixedID(21);
const QUuid gammaUpdate = fixedID(31);
const QUuid gammaResolution = fixedID(32);
const QUuid acmeID = fixedID(50);
const QUuid q3ID = fixedID(51);
const QUuid spareID = fixedID(52);
// Belongs to no thread, event or tag of the set, so it stands for something missing in all three
// roles.
const QUuid unknownID = fixedID(99);

// Alpha: two updates, the latest of which added its Place; Beta: untitled, one update; Gamma: resolved,
// snoozed and with an overdue reminder. The tag "spare" is on no thread.
class ThreadStoreOperationsTest : public ThreadStoreFixture {
protected:
    void SetUp() override {
        WorkThread alpha;
        alpha.id = alphaID;
        alpha.title = QStringLiteral("Alpha");
        alpha.references = {document};
        alpha.tagIDs = {acmeID};
        // The latest update records an empty list as the Places before it, which is not the same
        // as recording none: it marks the update as one that changed Places and says what to go
        // back to. Reverting or deleting it therefore leaves Alpha without Places.
        alpha.timeline = {update(alphaFirst, now.addingSeconds(-7200), QStringLiteral("Started")),
                          update(alphaLatest, now.addingSeconds(-3600), QStringLiteral("Sent draft"),
                                 ThreadTurn::theirs, QList<ThreadReference>{})};
        WorkThread beta;
        beta.id = betaID;
        beta.timeline = {update(betaOnly, now.addingSeconds(-60), QStringLiteral("Only status"))};
        WorkThread gamma;
        gamma.id = gammaID;
        gamma.title = QStringLiteral("Gamma");
        gamma.tagIDs = {q3ID, acmeID};
        // The reminder's day lies nine days before `now`, 10 March, so it is overdue, while the
        // snooze still has a day to run.
        gamma.reminder = ThreadReminder::day(2026, 3, 1);
        gamma.snoozedUntil = now.addingSeconds(86400);
        gamma.timeline = {update(gammaUpdate, now.addingSeconds(-600), QStringLiteral("Asked")),
                          resolution(gammaResolution, now.addingSeconds(-300))};
        // The order of the tags matters, as tagNames() lists them in the store's order and new
        // tags are expected at the end.
        store = open({alpha, beta, gamma}, {{acmeID, QStringLiteral("acme")},
                                            {q3ID, QStringLiteral("q3")},
                                            {spareID, QStringLiteral("spare")}});
        ASSERT_FALSE(store->loadError());
    }

    // An unknown ID yields an empty thread, so a wrong lookup shows up as a failed comparison
    // instead of an access to a missing value.
    WorkThread thread(const QUuid& id) const { return store->thread(id).value_or(WorkThread{}); }
    // The names of all tags in order, separated by spaces.
    QString tagNames() const {
        QStringList names;
        for (const WorkTag& tag : store->tags()) {
            names.append(tag.name);
        }
        return names.join(u' ');
    }
    // After a successful change: what the store shows is what the database holds.
    void expectSaved() const { EXPECT_TRUE(stored() == current(*store)); }

    // Initialised with the fixture object, before SetUp() runs and puts it into Alpha.
    const ThreadReference document =
        place(fixedID(60), QStringLiteral("Spec"), QStringLiteral("https://example.com/spec"));
    std::unique_ptr<ThreadStore> store;
};

// Each refusal, where several apply at once, is the one tested first; and a refusal changes nothing.
TEST_F(ThreadStoreOperationsTest, RefusalsComeInTheirOrderAndChangeNothing) {
    using Operation = std::function<std::expected<void, ThreadStoreError>(ThreadStore&)>;
    const QString blank = QStringLiteral(" \n\t");
    const QString text = QStringLiteral("Text");
    struct Case {
        const char* name;
        Operation operation;
        Kind expected;
    };
    // The names are more than labels: the second loop below looks for those that start with
    // "update".
    const Case cases[] = {
        {"create: unknown tag",
         [&](ThreadStore& s) {
             // The title's hashtag would create a tag, and one of the two tag IDs is known. The
             // comparison with the earlier snapshot shows that the refusal leaves no "newtag"
             // behind.
             return discardValue(s.create(QStringLiteral("#newtag"), text, ThreadTurn::mine, {},
                                          {acmeID, unknownID}, {}, now));
         },
         Kind::tagNotFound},
        {"create: blank status",
         [&](ThreadStore& s) {
             // Both the status and the tag are wrong; the blank status is the one reported.
             return discardValue(s.create({}, blank, ThreadTurn::mine, {}, {unknownID}, {}, now));
         },
         Kind::invalidStatus},
        {"update: unknown thread",
         [&](ThreadStore& s) { return s.update(unknownID, blank, ThreadTurn::mine, {}, {}, now); },
         Kind::threadNotFound},
        {"update: blank",
         [&](ThreadStore& s) { return s.update(alphaID, blank, ThreadTurn::mine, {}, {}, now); },
         Kind::invalidStatus},
        {"update: blank with the same Places",
         [&](ThreadStore& s) {
             // Passing the Places Alpha already has is no change, so it does not make up for the
             // blank status, and neither does the new title. With different Places the same blank
             // would be accepted.
             return s.update(alphaID, blank, ThreadTurn::mine, QStringLiteral("#newtag"), QList{document},
                             now);
         },
         Kind::invalidStatus},
        {"resolve: unknown thread",
         [&](ThreadStore& s) { return s.resolve(unknownID, text, ThreadTurn::mine, {}, {}, now); },
         Kind::threadNotFound},
        {"resolve: resolved",
         [&](ThreadStore& s) {
             // The title would rename Gamma and create a tag, and neither may happen once the
             // thread turns out to be resolved.
             return s.resolve(gammaID, text, ThreadTurn::mine, QStringLiteral("New #newtag"), {}, now);
         },
         Kind::threadAlreadyResolved},
        {"setSnooze: unknown thread", [&](ThreadStore& s) { return s.setSnooze(unknownID, now); },
         Kind::threadNotFound},
        {"setReminder: unknown thread", [&](ThreadStore& s) { return s.setReminder(unknownID, {}); },
         Kind::threadNotFound},
        {"deleteThread: unknown thread", [&](ThreadStore& s) { return s.deleteThread(unknownID); },
         Kind::threadNotFound},
        {"rename: unknown thread", [&](ThreadStore& s) { return s.rename(unknownID, text); },
         Kind::threadNotFound},
        {"removeTag: unknown thread", [&](ThreadStore& s) { return s.removeTag(unknownID, acmeID); },
         Kind::threadNotFound},
        {"editStatus: blank",
         [&](ThreadStore& s) { return s.editStatus(unknownID, unknownID, blank, ThreadTurn::mine, true); },
         Kind::invalidStatus},
        {"editStatus: unknown thread",
         [&](ThreadStore& s) { return s.editStatus(unknownID, unknownID, text, ThreadTurn::mine, true); },
         Kind::threadNotFound},
        {"editStatus: unknown event",
         [&](ThreadStore& s) { return s.editStatus(alphaID, betaOnly, text, ThreadTurn::theirs, true); },
         Kind::statusNotFound},
        {"editStatus: a resolution",
         [&](ThreadStore& s) {
             // The ID is found in Gamma's timeline, but a resolution is not a status, so it is
             // refused like an unknown event.
             return s.editStatus(gammaID, gammaResolution, text, ThreadTurn::mine, false);
         },
         Kind::statusNotFound},
        {"editStatus: turn of an earlier update",
         [&](ThreadStore& s) { return s.editStatus(alphaID, alphaFirst, text, ThreadTurn::theirs, true); },
         Kind::responsibilityChangeNotAllowed},
        {"editStatus: revert on an earlier update",
         [&](ThreadStore& s) { return s.editStatus(alphaID, alphaFirst, text, ThreadTurn::mine, true); },
         Kind::placesReversionNotAllowed},
        {"editStatus: revert without previous Places",
         [&](ThreadStore& s) { return s.editStatus(betaID, betaOnly, text, ThreadTurn::theirs, true); },
         Kind::placesReversionNotAllowed},
        {"deleteLatestStatus: unknown thread",
         [&](ThreadStore& s) { return s.deleteLatestStatus(unknownID, unknownID); }, Kind::threadNotFound},
        {"deleteLatestStatus: unknown event",
         [&](ThreadStore& s) { return s.deleteLatestStatus(betaID, alphaLatest); }, Kind::statusNotFound},
        {"deleteLatestStatus: a resolution",
         [&](ThreadStore& s) { return s.deleteLatestStatus(gammaID, gammaResolution); },
         Kind::statusNotFound},
        {"deleteLatestStatus: the only update",
         [&](ThreadStore& s) { return s.deleteLatestStatus(betaID, betaOnly); },
         Kind::statusDeletionNotAllowed},
        {"deleteLatestStatus: an update before a resolution",
         [&](ThreadStore& s) { return s.deleteLatestStatus(gammaID, gammaUpdate); },
         Kind::statusDeletionNotAllowed},
        {"deleteLatestStatus: an earlier update",
         [&](ThreadStore& s) { return s.deleteLatestStatus(alphaID, alphaFirst); },
         Kind::statusDeletionNotAllowed},
        {"addTags: invalid name",
         [&](ThreadStore& s) {
             // One invalid name refuses the whole call, including the valid "ok", and is reported
             // before the unknown thread.
             return s.addTags(unknownID, {QStringLiteral("ok"), QStringLiteral("not ok")});
         },
         Kind::invalidTagName},
        {"addTags: unknown thread",
         [&](ThreadStore& s) { return s.addTags(unknownID, {QStringLiteral("ok")}); }, Kind::threadNotFound},
        {"mergeTag: unknown first tag", [&](ThreadStore& s) { return s.mergeTag(unknownID, acmeID); },
         Kind::tagNotFound},
        {"mergeTag: unknown second tag", [&](ThreadStore& s) { return s.mergeTag(acmeID, unknownID); },
         Kind::tagNotFound},
        {"renameTag: invalid name",
         [&](ThreadStore& s) { return s.renameTag(unknownID, QStringLiteral("a b")); }, Kind::invalidTagName},
        {"renameTag: unknown tag",
         [&](ThreadStore& s) { return s.renameTag(unknownID, QStringLiteral("acme")); }, Kind::tagNotFound},
        {"renameTag: taken name",
         [&](ThreadStore& s) { return s.renameTag(spareID, QStringLiteral(" #Acme ")); },
         Kind::duplicateTagName},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // The cases share one store. That works only because a refusal changes nothing, which is
        // checked here for the store, the database and the undo history.
        const ThreadSnapshot before = current(*store);
        EXPECT_EQ(testCase.operation(*store).error(), testCase.expected);
        EXPECT_TRUE(current(*store) == before);
        EXPECT_TRUE(stored() == before);
        EXPECT_FALSE(store->canUndo());
    }
    // On a store that failed to load, only the checks that run before anything else still win.
    auto failed = openFailed();
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.name);
        // Tag names, and the status given to create or editStatus, are checked before the store
        // looks at its own state. An update looks up its thread first, since new Places can make a
        // blank status acceptable. So on the failed store "editStatus: blank" still gives
        // invalidStatus, while "update: blank" gives storeUnavailable.
        const bool checkedFirst =
            testCase.expected == Kind::invalidTagName ||
            (testCase.expected == Kind::invalidStatus && !QByteArray(testCase.name).startsWith("update"));
        EXPECT_EQ(testCase.operation(*failed).error(),
                  checkedFirst ? testCase.expected : Kind::storeUnavailable);
    }
}

TEST_F(ThreadStoreOperationsTest, LookUpsAnswerForKnownAndUnknownIDs) {
    EXPECT_EQ(thread(alphaID).title, QStringLiteral("Alpha"));
    EXPECT_FALSE(store->thread(unknownID));
    // The tags come in the order the thread carries them, q3 before acme, not in the store's
    // order.
    EXPECT_EQ(store->tags(gammaID),
              (QList<WorkTag>{{q3ID, QStringLiteral("q3")}, {acmeID, QStringLiteral("acme")}}));
    EXPECT_TRUE(store->tags(unknownID).isEmpty());
}

TEST_F(ThreadStoreOperationsTest, CreateTakesHashtagsFromTheTitleAndAppendsTheThread) {
    // The title consists of hashtags only, so nothing is left of it once they are taken out. Of
    // the three, only "new" has to be created.
    const auto id = store->create(QStringLiteral("#acme  #new  #q3"), QStringLiteral("Kick-off"),
                                  ThreadTurn::theirs, ThreadReminder::day(2026, 4, 1), {spareID}, {}, now);
    ASSERT_TRUE(id.has_value());
    const WorkThread created = store->threads().last();
    EXPECT_EQ(created.id, *id);
    EXPECT_EQ(created.title, QString());
    EXPECT_EQ(tagNames(), u"acme q3 spare new"_qs);
    // The tags passed as IDs come first, then those of the title in the order written: spare, then
    // acme, new and q3. The new tag is the store's fourth, hence index 3.
    EXPECT_EQ(created.tagIDs, (QList<QUuid>{spareID, acmeID, store->tags()[3].id, q3ID}));
    EXPECT_EQ(created.reminder, ThreadReminder::day(2026, 4, 1));
    ASSERT_EQ(created.timeline.size(), 1);
    const ThreadEvent::Update first = *created.timeline[0].update();
    EXPECT_EQ(std::tuple(first.timestamp, first.text, first.turn),
              std::tuple(now, u"Kick-off"_qs, ThreadTurn::theirs));
    // Without Places the first update records no change of them; compare the next test, where it
    // records an empty list.
    EXPECT_FALSE(first.previousPlaces);
    // With no title, the undo name falls back on the status.
    EXPECT_EQ(store->undoActionName(), QStringLiteral("Create ‘Kick-off’"));
    expectSaved();
}

TEST_F(ThreadStoreOperationsTest, CreateKeepsOnePlaceOfEachContent) {
    const ThreadReference board =
        place(fixedID(61), QStringLiteral("Board"), QStringLiteral("https://example.com"));
    // Differs from `board` in its ID alone. Places are compared by content here, and the first of
    // two equal ones is kept.
    const ThreadReference copy =
        place(fixedID(62), QStringLiteral("Board"), QStringLiteral("https://example.com"));
    const auto id = store->create(QStringLiteral("  Plan   the\tlaunch "), QStringLiteral("Go"),
                                  ThreadTurn::mine, {}, {}, {board, copy}, now);
    ASSERT_TRUE(id.has_value());
    const WorkThread created = thread(*id);
    // Spaces at both ends are dropped, and each run of spaces or tabs inside becomes one space.
    EXPECT_EQ(created.title, QStringLiteral("Plan the launch"));
    EXPECT_EQ(created.references, QList{board});
    // The list is present but empty: the thread had no Places before, and this update added some.
    EXPECT_EQ(created.timeline[0].update()->previousPlaces, QList<ThreadReference>());
    EXPECT_EQ(store->undoActionName(), QStringLiteral("Create ‘Plan the launch’"));
    expectSaved();
}

TEST_F(ThreadStoreOperationsTest, UpdateAppendsAStatusAndMayRenameTheThread) {
    ASSERT_TRUE(store
                    ->update(alphaID, QStringLiteral("Waiting for review"), ThreadTurn::theirs,
                             QStringLiteral("Alpha launch #q3"), {}, now)
                    .has_value());
    const WorkThread alpha = thread(alphaID);
    EXPECT_EQ(alpha.title, QStringLiteral("Alpha launch"));
    // The hashtag leaves the title and its tag is appended after the one Alpha already carries.
    EXPECT_EQ(alpha.tagIDs, (QList<QUuid>{acmeID, q3ID}));
    const ThreadEvent::Update latest = *alpha.timeline.last().update();
    // No Places were passed, so the update records no change of them, and the last value is an
    // empty optional rather than an empty list.
    EXPECT_EQ(std::tuple(latest.timestamp, latest.text, latest.turn, latest.previousPlaces),
              std::tuple(now, u"Waiting for review"_qs, ThreadTurn::theirs,
                         std::optional<QList<ThreadReference>>()));
    // The name uses the title from before the change, although the same update renamed the thread.
    EXPECT_EQ(store->undoActionName(), QStringLiteral("Update ‘Alpha’"));
    expectSaved();
}

TEST_F(ThreadStoreOperationsTest, UpdateWithOnlyNewPlacesRecordsThePlacesChange) {
    const ThreadReference board = place(fixedID(62), QStringLiteral("Board"), {});
    // A blank status is accepted here because the Places differ from Alpha's; the store writes a
    // text of its own in its place.
    ASSERT_TRUE(
        store->update(alphaID, QStringLiteral("  "), ThreadTurn::mine, {}, QList{board}, now).has_value());
    const WorkThread alpha = thread(alphaID);
    EXPECT_EQ(alpha.references, QList{board});
    const ThreadEvent::Update latest = *alpha.timeline.last().update();
    EXPECT_EQ(latest.text, QStringLiteral("Updated places."));
    // The update keeps the Places it replaced, which is what a later revert or deletion goes back
    // to.
    EXPECT_EQ(latest.previousPlaces, QList{document});
    expectSaved();
}

TEST_F(ThreadStoreOperationsTest, UpdateReopensAResolvedThread) {
    ASSERT_TRUE(
        store->update(gammaID, QStringLiteral("Back on it"), ThreadTurn::mine, {}, {}, now).has_value());
    WorkThread gamma = thread(gammaID);
    EXPECT_FALSE(gamma.isResolved());
    // The resolution stays in the timeline and the new update follows it: asked, resolved, back on
    // it. A thread is open again because its last event is no longer a resolution.
    EXPECT_EQ(gamma.timeline.size(), 3);
    EXPECT_FALSE(gamma.snoozedUntil);
    EXPECT_FALSE(gamma.reminder); // it was overdue
    expectSaved();

    // A reminder still ahead survives the reopening.
    ASSERT_TRUE(store->resolve(gammaID, {}, ThreadTurn::mine, {}, {}, now).has_value());
    // Two days after `now`, so this reminder is not overdue when the next update reopens the
    // thread.
    ASSERT_TRUE(store->setReminder(gammaID, ThreadReminder::day(2026, 3, 12)).has_value());
    ASSERT_TRUE(store->update(gammaID, QStringLiteral("Again"), ThreadTurn::mine, {}, {}, now).has_value());
    EXPECT_EQ(thread(gammaID).reminder, ThreadReminder::day(2026, 3, 12));
}

TEST_F(ThreadStoreOperationsTest, ResolveRecordsAFinalUpdateOnlyWhenThereIsOne) {
    // A blank text adds no update, so the resolution alone follows Beta's single status.
    ASSERT_TRUE(store->resolve(betaID, QStringLiteral(" "), ThreadTurn::mine, {}, {}, now).has_value());
    WorkThread beta = thread(betaID);
    ASSERT_EQ(beta.timeline.size(), 2);
    EXPECT_TRUE(beta.timeline[1].isResolution());
    EXPECT_EQ(store->undoActionName(), QStringLiteral("Resolve ‘Only status’"));

    ASSERT_TRUE(
        store->resolve(alphaID, QStringLiteral("Shipped"), ThreadTurn::mine, {}, {}, now).has_value());
    const WorkThread alpha = thread(alphaID);
    // Alpha's two updates, the final update and the resolution.
    ASSERT_EQ(alpha.timeline.size(), 4);
    EXPECT_EQ(alpha.timeline[2].update()->text, QStringLiteral("Shipped"));
    EXPECT_TRUE(alpha.timeline[3].isResolution());
    // Both events carry the same time, so only their order in the timeline shows that the update
    // came before the resolution.
    EXPECT_EQ(alpha.timeline[2].timestamp(), now);
    EXPECT_EQ(alpha.timeline[3].timestamp(), now);
    expectSaved();
}

TEST_F(ThreadStoreOperationsTest, SnoozeAndReminderNameTheirActionsAndSkipNoChange) {
    // This is the snooze Gamma already has from SetUp(), so the call succeeds but leaves nothing
    // to undo.
    ASSERT_TRUE(store->setSnooze(gammaID, now.addingSeconds(86400)).has_value());
    EXPECT_FALSE(store->canUndo());
    ASSERT_TRUE(store->setSnooze(gammaID, std::nullopt).has_value());
    EXPECT_EQ(store->undoActionName(), QStringLiteral("Remove Snooze from ‘Gamma’"));
    ASSERT_TRUE(store->setReminder(betaID, ThreadReminder::time(now)).has_value());
    EXPECT_EQ(store->undoActionName(), QStringLiteral("Set Reminder for ‘Only status’"));
    EXPECT_EQ(thread(betaID).reminder, ThreadReminder::time(now));
    ASSERT_TRUE(store->setReminder(betaID, std::nullopt).has_value());
    EXPECT_EQ(store->undoActionName(), QStringLiteral("Remove Reminder from ‘Only status’"));
    expectSaved();
}

TEST_F(ThreadStoreOperationsTest, DeleteRemovesOnlyTheTagsNoOtherThreadCarries) {
    ASSERT_TRUE(store->deleteThread(gammaID).has_value());
    EXPECT_FALSE(store->thread(gammaID));
    // Gamma carried q3 and acme. Alpha still has acme, so only q3 goes. The tag "spare" is on no
    // thread at all and stays, because a deletion considers only the tags of the deleted thread.
    EXPECT_EQ(tagNames(), u"acme spare"_qs);
    EXPECT_EQ(store->undoActionName(), QStringLiteral("Delete ‘Gamma’"));
    expectSaved();
}

TEST_F(ThreadStoreOperationsTest, RemovedTagsStayUntilAThreadCarryingThemIsDeleted) {
    ASSERT_TRUE(store->removeTag(alphaID, acmeID).has_value());
    EXPECT_EQ(thread(alphaID).tagIDs, QList<QUuid>());
    EXPECT_EQ(store->undoActionName(), QStringLiteral("Remove Tag from ‘Alpha’"));
    // Alpha does not carry this tag. The call succeeds, and the undo name below still belongs to
    // the removal before it.
    ASSERT_TRUE(store->removeTag(alphaID, spareID).has_value());
    EXPECT_EQ(store->undoActionName(), QStringLiteral("Remove Tag from ‘Alpha’"));
    ASSERT_TRUE(store->undo().has_value());
    EXPECT_FALSE(store->canUndo()); // removing a tag the thread does not carry was no step
    // Takes acme off Alpha again after the undo put it back, so that Alpha is deleted without tags
    // and no tag goes with it.
    ASSERT_TRUE(store->redo().has_value());
    ASSERT_TRUE(store->deleteThread(alphaID).has_value());
    EXPECT_EQ(tagNames(), u"acme q3 spare"_qs);
    expectSaved();
}

// The database reads a text only up to a NUL: a status or label starting with one passed the store's
// checks and then failed the database's, and no retry could help. NUL never reaches a saved text.
TEST_F(ThreadStoreOperationsTest, ANulCharacterIsDroppedFromEveryTextTheUserWrites) {
    // Built from a QChar so that the string really holds one NUL character.
    const QString nul(QChar(u'\0'));
    const ThreadReference labelled(fixedID(61), nul + QStringLiteral("Notes"), std::nullopt, std::nullopt,
                                   std::nullopt, now);
    const auto created = store->create(nul + QStringLiteral("Plan"), nul + QStringLiteral("Started"),
                                       ThreadTurn::mine, std::nullopt, {}, {labelled}, now);
    ASSERT_TRUE(created.has_value()) << created.error().errorDescription().toStdString();
    WorkThread saved = thread(*created);
    EXPECT_EQ(saved.title, QStringLiteral("Plan"));
    EXPECT_EQ(saved.firstStatus(), QStringLiteral("Started"));
    EXPECT_EQ(saved.references.value(0).label, QStringLiteral("Notes"));

    ASSERT_TRUE(store->update(*created, nul + QStringLiteral("Sent"), ThreadTurn::theirs,
                              nul + QStringLiteral("Plan B"), std::nullopt, now));
    // The status edited is no longer the latest, so its turn has to be passed unchanged and no
    // revert asked for; otherwise the edit would be refused. Here the NUL stands at the end of the
    // text rather than the start.
    ASSERT_TRUE(store->editStatus(*created, saved.timeline.first().id(), QStringLiteral("Begun") + nul,
                                  ThreadTurn::mine, false));
    saved = thread(*created);
    EXPECT_EQ(saved.title, QStringLiteral("Plan B"));
    EXPECT_EQ(saved.currentStatus(), QStringLiteral("Sent"));
    EXPECT_EQ(saved.firstStatus(), QStringLiteral("Begun"));
    expectSaved();

    // With the NUL dropped nothing is left, so the text counts as blank, and no Places were passed
    // to make up for it.
    EXPECT_EQ(store->update(*created, nul, ThreadTurn::mine, std::nullopt, std::nullopt, now).error(),
              Kind::invalidStatus);
}

TEST_F(ThreadStoreOperationsTest, RenameParsesHashtagsAndNormalisesTheTitle) {
    // The line break counts as a space like the others. Alpha already carries acme, which keeps
    // its position, and "fresh" is created and appended.
    ASSERT_TRUE(store->rename(alphaID, QStringLiteral("  New\n name #acme #fresh")).has_value());
    const WorkThread alpha = thread(alphaID);
    EXPECT_EQ(alpha.title, QStringLiteral("New name"));
    EXPECT_EQ(alpha.tagIDs, (QList<QUuid>{acmeID, store->tags().last().id}));
    EXPECT_EQ(tagNames(), u"acme q3 spare fresh"_qs);
    EXPECT_EQ(store->undoActionName(), QStringLiteral("Rename ‘Alpha’"));
    ASSERT_TRUE(store->rename(alphaID, {}).has_value());
    EXPECT_EQ(store->undoActionName(), QStringLiteral("Rename ‘New name’"));
    // Without a title the thread shows its first status, not the latest, which is "Sent draft".
    EXPECT_EQ(thread(alphaID).displayTitle(), QStringLiteral("Started"));
    expectSaved();
}

TEST_F(ThreadStoreOperationsTest, EditStatusChangesTextAnywhereAndTurnOrPlacesOnlyAtTheEnd) {
    // An earlier status accepts a new text as long as its turn stays the same and no revert is
    // asked for.
    ASSERT_TRUE(
        store->editStatus(alphaID, alphaFirst, QStringLiteral("Started early"), ThreadTurn::mine, false)
            .has_value());
    EXPECT_EQ(store->undoActionName(), QStringLiteral("Edit Status in ‘Alpha’"));
    // On the latest status all three change at once: the text, the turn from theirs to mine, and
    // the Places, which go back to the empty list recorded with it.
    ASSERT_TRUE(
        store->editStatus(alphaID, alphaLatest, QStringLiteral("Sent"), ThreadTurn::mine, true).has_value());
    const WorkThread alpha = thread(alphaID);
    EXPECT_EQ(alpha.timeline[0],
              update(alphaFirst, now.addingSeconds(-7200), QStringLiteral("Started early")));
    // The expected update carries no previous Places, so the revert also clears that record. The
    // ID and the time stay as they were.
    EXPECT_EQ(alpha.timeline[1], update(alphaLatest, now.addingSeconds(-3600), QStringLiteral("Sent")));
    EXPECT_EQ(alpha.references, QList<ThreadReference>());
    expectSaved();
}

TEST_F(ThreadStoreOperationsTest, DeleteLatestStatusRestoresThePlacesItReplaced) {
    ASSERT_TRUE(store->deleteLatestStatus(alphaID, alphaLatest).has_value());
    const WorkThread alpha = thread(alphaID);
    EXPECT_EQ(alpha.timeline.size(), 1);
    // The document goes with the update that added it.
    EXPECT_EQ(alpha.references, QList<ThreadReference>());
    EXPECT_EQ(store->undoActionName(), QStringLiteral("Delete Status from ‘Alpha’"));
    expectSaved();
}

TEST_F(ThreadStoreOperationsTest, AddTagsNormalisesAndCreatesMissingTags) {
    // The names lose their spaces and the # and become lower case. The first then matches the
    // existing acme, and the other two become one new tag.
    ASSERT_TRUE(
        store->addTags(betaID, {QStringLiteral(" #Acme "), QStringLiteral("Fresh"), QStringLiteral("fresh")})
            .has_value());
    EXPECT_EQ(thread(betaID).tagIDs, (QList<QUuid>{acmeID, store->tags().last().id}));
    EXPECT_EQ(tagNames(), u"acme q3 spare fresh"_qs);
    EXPECT_EQ(store->undoActionName(), QStringLiteral("Add Tags to ‘Only status’"));
    ASSERT_TRUE(store->undo().has_value());
    // Adding no tags is not a step, so the change just undone can still be redone; a real change
    // here would be expected to end that.
    ASSERT_TRUE(store->addTags(betaID, {}).has_value());
    EXPECT_FALSE(store->canUndo());
    EXPECT_TRUE(store->canRedo());
    expectSaved();
}

TEST_F(ThreadStoreOperationsTest, MergeTagReplacesTheMergedTagOnceInEveryThread) {
    ASSERT_TRUE(store->addTags(alphaID, {QStringLiteral("spare"), QStringLiteral("q3")}).has_value());
    // Alpha carries [acme, spare, q3], Gamma [q3, acme].
    ASSERT_TRUE(store->mergeTag(acmeID, q3ID).has_value());
    // The merged tag acme gives way to q3 at its own position, and the q3 that Alpha carried
    // further back is dropped: [acme, spare, q3] becomes [q3, spare].
    EXPECT_EQ(thread(alphaID).tagIDs, (QList<QUuid>{q3ID, spareID}));
    EXPECT_EQ(thread(gammaID).tagIDs, QList{q3ID});
    EXPECT_EQ(tagNames(), u"q3 spare"_qs);
    EXPECT_EQ(store->undoActionName(), QStringLiteral("Merge Tags"));
    expectSaved();
    // Merging a tag into itself must neither delete it nor add a step. The single undo below
    // therefore takes back the real merge and reaches the adding of tags.
    ASSERT_TRUE(store->mergeTag(q3ID, q3ID).has_value());
    EXPECT_EQ(tagNames(), u"q3 spare"_qs);
    ASSERT_TRUE(store->undo().has_value());
    EXPECT_EQ(store->undoActionName(), QStringLiteral("Add Tags to ‘Alpha’"));
}

TEST_F(ThreadStoreOperationsTest, RenameTagStoresTheNormalForm) {
    ASSERT_TRUE(store->renameTag(spareID, QStringLiteral(" #Extra ")).has_value());
    EXPECT_EQ(tagNames(), u"acme q3 extra"_qs);
    EXPECT_EQ(store->undoActionName(), QStringLiteral("Rename Tag"));
    ASSERT_TRUE(store->undo().has_value());
    // In its normal form this is the name the tag already has, so nothing changes and no step is
    // added. The undo before it brought that name back and emptied the undo history.
    ASSERT_TRUE(store->renameTag(spareID, QStringLiteral("#spare")).has_value());
    EXPECT_FALSE(store->canUndo());
    expectSaved();
}

} // namespace
} // namespace vorla::testing

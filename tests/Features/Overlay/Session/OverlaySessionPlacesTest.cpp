/*
 * Checks editing of a thread's Places in the session's draft, which stays apart from the stored
 * thread until it is saved. showReferenceEditor opens an editor for a new or an existing Place,
 * the test fills in its fields, and addReference applies them to the draft; moving, removing and
 * pasting change the same draft directly. A real change adds an undo step with its action name,
 * while an input that changes nothing adds none. Pasting also depends on the screen: it extends
 * the open thread, starts a new one from the list, or is refused.
 */
#include "Features/Overlay/Session/PlaceEditorDraft.h"
#include "Features/Threads/ThreadLink.h"
#include "OverlaySessionFixture.h"

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

// A thread with the saved Places A, B, C, open in the composer.
class PlacesTest : public OverlaySessionTest {
protected:
    void SetUp() override {
        a = makePlace(u"A"_s);
        b = makePlace(u"B"_s);
        c = makePlace(u"C"_s);
        thread = makeThread(u"Thread"_s, ThreadTurn::mine, now.addingSeconds(-60), {a, b, c});
        other = makeThread(u"Other"_s, ThreadTurn::mine, now.addingSeconds(-120));
        start({thread, other});
        // The Places tool works on the thread on screen, so the thread is opened first.
        session->open(thread.id, false);
        session->showPlaces();
    }

    // Keeps the draft's order, so comparing the result checks positions as well as content.
    QStringList labels() const {
        QStringList result;
        for (const ThreadReference& place : session->draftReferences()) {
            result.append(place.label);
        }
        return result;
    }

    // Valid only while a Place editor is open, because the session's pointer is null otherwise. It
    // is looked up on each call, so it follows an editor that was closed and opened again.
    PlaceEditorDraft& editor() const { return *session->placeEditor(); }

    ThreadReference a;
    ThreadReference b;
    ThreadReference c;
    WorkThread thread;
    WorkThread other;
};

TEST_F(PlacesTest, TheIconOfANewPlaceCyclesThroughEveryIconAndBackToAutomatic) {
    session->showReferenceEditor(std::nullopt);
    // No value stands for the automatic icon. Eight steps pass through the seven icons and come
    // back to it, so nine values are recorded with the starting one.
    QList<std::optional<PlaceIcon>> seen{editor().icon()};
    for (int step = 0; step < 8; ++step) {
        session->cycleReferenceIcon();
        seen.append(editor().icon());
    }
    EXPECT_EQ(seen,
              (QList<std::optional<PlaceIcon>>{std::nullopt, PlaceIcon::document, PlaceIcon::conversation,
                                               PlaceIcon::design, PlaceIcon::code, PlaceIcon::folder,
                                               PlaceIcon::checklist, PlaceIcon::meeting, std::nullopt}));

    // A Place with a target thread has no choice of icon, so cycling leaves it unset.
    const ThreadReference link(QUuid::createUuid(), QString(), u"Other"_s, std::nullopt, other.id, now);
    session->showReferenceEditor(link);
    session->cycleReferenceIcon();
    EXPECT_EQ(editor().icon(), std::nullopt) << "a thread Place keeps its own icon";
}

TEST_F(PlacesTest, ANewPlaceIsAppendedOnceAndBecomesPreferred) {
    session->showReferenceEditor(std::nullopt);
    EXPECT_FALSE(session->hasReferenceChanges());
    // One space would not survive as a label, yet it counts as a change, because the check looks
    // at the raw input and not at the cleaned text.
    editor().setLabel(u" "_s);
    EXPECT_TRUE(session->hasReferenceChanges()) << "compared as typed";
    // Applying cleans the label: the leading spaces go and the tab becomes a single space, which
    // gives "Design review".
    editor().setLabel(u"  Design\treview"_s);
    editor().setValue(u"https://example.com/review"_s);

    ASSERT_TRUE(session->addReference());
    EXPECT_EQ(labels(), (QStringList{u"A"_s, u"B"_s, u"C"_s, u"Design review"_s}));
    const ThreadReference added = session->draftReferences().last();
    EXPECT_EQ(added.addedAt, now);
    EXPECT_EQ(session->preferredPlaceID(), added.id);
    EXPECT_EQ(session->undoActionName(), u"Add Place"_s);
    EXPECT_TRUE(session->isShowingPlaces() && !session->isEditingPlace());

    // The second Place equals the first after cleaning. addReference still reports success and
    // closes the editor, but the draft keeps four Places and one undo step.
    session->showReferenceEditor(std::nullopt);
    editor().setLabel(u"Design review"_s);
    editor().setValue(u"https://example.com/review"_s);
    ASSERT_TRUE(session->addReference());
    EXPECT_EQ(session->draftReferences().size(), 4) << "the same content is not added twice";
    EXPECT_EQ(session->draftUndoHistory().size(), 1);
    EXPECT_TRUE(session->isShowingPlaces() && !session->isEditingPlace());
}

TEST_F(PlacesTest, EditingKeepsIdAddedAtAndPosition) {
    session->showReferenceEditor(b);
    EXPECT_FALSE(session->hasReferenceChanges());
    // Applying an untouched editor succeeds without leaving an undo step, so undo does not offer
    // an action that would change nothing.
    ASSERT_TRUE(session->addReference());
    EXPECT_TRUE(session->draftUndoHistory().isEmpty()) << "applied unchanged";

    session->showReferenceEditor(b);
    editor().setLabel(u"Budget"_s);
    EXPECT_TRUE(session->hasReferenceChanges());
    ASSERT_TRUE(session->addReference());
    // Index 1 is where B stood: the edited Place replaces it there under the same ID instead of
    // being appended as a new one.
    const ThreadReference edited = session->draftReferences().at(1);
    EXPECT_EQ(edited.id, b.id);
    EXPECT_EQ(edited.addedAt, b.addedAt);
    EXPECT_EQ(edited.label, u"Budget"_s);
    EXPECT_EQ(session->undoActionName(), u"Edit Place"_s);
}

TEST_F(PlacesTest, ABlankPlaceIsRefusedQuietlyAndTheEditorStaysOpen) {
    session->showReferenceEditor(std::nullopt);
    editor().setLabel(u"  "_s);
    // A line break is as blank as spaces. The refusal shows an error without a sound, keeps the
    // typed text for correction and does not start a draft.
    editor().setValue(u"\n"_s);
    EXPECT_FALSE(session->addReference());
    EXPECT_EQ(session->error(), u"Enter a title or value."_s);
    EXPECT_TRUE(sounds.isEmpty());
    EXPECT_TRUE(session->isEditingPlace());
    EXPECT_EQ(editor().label(), u"  "_s);
    EXPECT_FALSE(session->placesDraft());
}

TEST_F(PlacesTest, AThreadLinkInTheEditorBecomesAThreadPlaceOrIsRefusedWithItsReason) {
    session->showReferenceEditor(std::nullopt);
    // A thread link typed as the value is recognised on applying, and this one points at the
    // thread that is being edited.
    editor().setValue(ThreadLink::text(thread.id));
    EXPECT_FALSE(session->addReference());
    EXPECT_EQ(session->error(), u"A thread cannot link to itself."_s);
    EXPECT_TRUE(session->isEditingPlace());

    // The refusal left the editor open, so replacing the value is enough to try again. Success
    // also clears the earlier error.
    editor().setValue(ThreadLink::text(other.id));
    ASSERT_TRUE(session->addReference());
    EXPECT_EQ(session->draftReferences().last().targetThreadID, other.id);
    EXPECT_FALSE(session->error());
}

TEST_F(PlacesTest, RemovingAndMovingChangeOnlyTheDraft) {
    // An unknown ID is reported as false and leaves no undo step.
    EXPECT_FALSE(session->removeReference(QUuid::createUuid()));
    EXPECT_TRUE(session->draftUndoHistory().isEmpty());

    // A is already first and C already last, so both moves come to nothing and no draft is
    // created.
    session->moveReference(a.id, -1);
    session->moveReference(c.id, 1);
    EXPECT_FALSE(session->placesDraft()) << "the ends do not move further";
    EXPECT_TRUE(session->draftUndoHistory().isEmpty());

    // The offset is limited to the end of the list: A goes from index 0 to 2, not to 5, and B and
    // C move up.
    session->moveReference(a.id, 5);
    EXPECT_EQ(labels(), (QStringList{u"B"_s, u"C"_s, u"A"_s}));
    EXPECT_EQ(session->undoActionName(), u"Move Place"_s);

    EXPECT_TRUE(session->removeReference(c.id));
    EXPECT_EQ(labels(), (QStringList{u"B"_s, u"A"_s}));
    EXPECT_EQ(session->undoActionName(), u"Remove Place"_s);
    EXPECT_TRUE(session->isPlaceRemoved(c.id));
    EXPECT_EQ(store->thread(thread.id)->references, thread.references) << "nothing is saved yet";
}

TEST_F(PlacesTest, PastingIntoAThreadAddsNewPlacesOnceAndSignalsAClosedTool) {
    const QString link = u"https://example.com/spec"_s;
    ASSERT_TRUE(session->pastePlaces(link, true, now));
    EXPECT_EQ(session->draftReferences().size(), 4);
    EXPECT_EQ(session->undoActionName(), u"Import Places"_s);
    EXPECT_EQ(sounds, QList<SoundCue>{SoundCue::placesImported});
    EXPECT_EQ(session->placesPasteRevision(), 0) << "the Places tool is open";

    sounds.clear();
    // True means that the paste was taken, not that something was added. The link is already in
    // the draft, so there is no new Place, undo step or sound.
    EXPECT_TRUE(session->pastePlaces(link, true, now));
    EXPECT_EQ(session->draftReferences().size(), 4);
    EXPECT_EQ(session->draftUndoHistory().size(), 1);
    EXPECT_TRUE(sounds.isEmpty());

    // Closes the Places tool but stays on the thread with its draft, so the next paste makes five
    // Places. With the tool closed the paste would go unseen, and the revision rises to signal it.
    session->back();
    ASSERT_TRUE(session->pastePlaces(u"Meeting notes"_s, true, now));
    EXPECT_EQ(session->draftReferences().size(), 5);
    EXPECT_EQ(session->placesPasteRevision(), 1);

    // Blank text holds no Place and is refused. The link after it is new, so that refusal comes
    // from the open Place editor alone.
    EXPECT_FALSE(session->pastePlaces(u"  "_s, true, now));
    session->showReferenceEditor(std::nullopt);
    EXPECT_FALSE(session->pastePlaces(link + u"/other"_s, true, now)) << "the Place editor has its own paste";
}

TEST_F(PlacesTest, OnTheNewThreadScreenOnlyTheOpenPlacesToolTakesAPaste) {
    // The first step closes the Places tool and the second leaves the thread for the list, from
    // where the new thread is started.
    session->back();
    session->back();
    session->create();
    EXPECT_FALSE(session->pastePlaces(u"https://example.com"_s, true, now));
    EXPECT_FALSE(session->placesDraft());

    // The same text is accepted once the tool is open, and the draft holds just this one Place, as
    // the refused paste left nothing behind.
    session->showPlaces();
    EXPECT_TRUE(session->pastePlaces(u"https://example.com"_s, true, now));
    EXPECT_EQ(session->draftReferences().size(), 1);
}

TEST_F(PlacesTest, PastingOnTheListStartsANewThreadTitledAfterItsTicket) {
    const QString ticket = u"https://linear.app/acme/issue/ENG-42/fix-login"_s;
    struct Case {
        QString search;
        QString pasted;
        bool prefill;
        QString title;
        qsizetype places;
    };
    // With prefill on and no search text, one ticket link gives the title "ENG-42: ", its key with
    // a colon and a space. Without prefill the title stays empty, and a typed search is used in
    // preference to the key. Three links pasted together become three Places, and no single key is
    // chosen as the title.
    const Case cases[] = {
        {QString(), ticket, true, u"ENG-42: "_s, 1},
        {QString(), ticket, false, QString(), 1},
        {u"login bug"_s, ticket, true, u"login bug"_s, 1},
        {QString(), ticket + u"\nhttps://example.com/a\nhttps://example.com/b"_s, true, QString(), 3},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.pasted.toStdString());
        // A fresh session keeps the draft of one case out of the next, and the recorded sounds are
        // emptied so that exactly one cue can be expected.
        start({thread});
        sounds.clear();
        session->setSearchInput(OverlayTextInput::caretAtEnd(testCase.search));
        ASSERT_TRUE(session->pastePlaces(testCase.pasted, testCase.prefill, now));
        EXPECT_EQ(session->screen(), OverlayScreen::create());
        EXPECT_EQ(session->titleInput(), OverlayTextInput::caretAtEnd(testCase.title));
        EXPECT_EQ(session->draftReferences().size(), testCase.places);
        // The pasted Places are what the new thread starts with, so they do not count as a step to
        // undo.
        EXPECT_TRUE(session->draftUndoHistory().isEmpty());
        EXPECT_EQ(sounds, QList<SoundCue>{SoundCue::placesImported});
    }
}

} // namespace
} // namespace vorla::testing

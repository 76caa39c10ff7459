/*
 * Covers editing the Places of a thread: adding, changing, moving, removing and pasting. The
 * changes go into a draft beside the stored thread, and each one that alters the draft adds one
 * named undo step, while a change without effect adds none. The editor holds its own copy until
 * savePlace puts it into the draft. Pasting depends on the screen: a thread takes it directly, the
 * new-thread screen only with the Places tool open, and the list starts a new thread from it.
 */
#include "Features/Overlay/Session/Flows/PlacesFlows.h"

#include "Features/Overlay/Session/Flows/NavigationFlows.h"
#include "Features/Overlay/Session/Flows/UndoFlows.h"
#include "Features/Overlay/Session/Places/PlaceEditorDraft.h"
#include "Features/Threads/ThreadLink.h"
#include "ThreePlacesFixture.h"

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

// The Places tool open on a thread with the saved Places A, B, C.
class OverlaySessionPlacesTest : public ThreePlacesSessionTest {
protected:
    void SetUp() override {
        // The base setup comes first, since it provides the session and the open thread that
        // showPlaces works on.
        ThreePlacesSessionTest::SetUp();
        session->placesFlows().showPlaces();
    }

    // Reads the draft in its current order, so one comparison covers both content and position.
    QStringList draftLabels() const { return labels(session->places().draftPlaces()); }

    // Valid only while the Place editor is open, as the pointer is dereferenced unchecked. Tests
    // call it anew each time, because every showPlaceEditor starts another draft.
    PlaceEditorDraft& editor() const { return *session->places().placeEditor(); }
};

TEST_F(OverlaySessionPlacesTest, TheIconOfANewPlaceCyclesThroughEveryIconAndBackToAutomatic) {
    session->placesFlows().showPlaceEditor(std::nullopt);
    QList<std::optional<PlaceIcon>> seen{editor().icon()};
    // Seven icons and one more step back to automatic make eight steps, so with the starting value
    // there are nine entries.
    for (int step = 0; step < 8; ++step) {
        session->places().cyclePlaceIcon();
        seen.append(editor().icon());
    }
    EXPECT_EQ(seen,
              (QList<std::optional<PlaceIcon>>{std::nullopt, PlaceIcon::document, PlaceIcon::conversation,
                                               PlaceIcon::design, PlaceIcon::code, PlaceIcon::folder,
                                               PlaceIcon::checklist, PlaceIcon::meeting, std::nullopt}));

    // A Place that targets a thread is left out of the cycle, so a step leaves its icon unset.
    const ThreadReference link(QUuid::createUuid(), QString(), u"Other"_s, std::nullopt, other.id, now);
    session->placesFlows().showPlaceEditor(link);
    session->places().cyclePlaceIcon();
    EXPECT_EQ(editor().icon(), std::nullopt) << "a thread Place keeps its own icon";
}

TEST_F(OverlaySessionPlacesTest, ANewPlaceIsAppendedOnceAndBecomesPreferred) {
    session->placesFlows().showPlaceEditor(std::nullopt);
    EXPECT_FALSE(session->places().hasPlaceEditorChanges());
    // A single blank would be trimmed away on saving, but it counts as a change while the editor
    // is open.
    editor().setLabel(u" "_s);
    EXPECT_TRUE(session->places().hasPlaceEditorChanges()) << "compared as typed";
    // Saving trims the ends and turns the tab into a space, which gives "Design review". The
    // duplicate further down matches that cleaned label.
    editor().setLabel(u"  Design\treview"_s);
    editor().setValue(u"https://example.com/review"_s);

    ASSERT_TRUE(session->placesFlows().savePlace());
    EXPECT_EQ(draftLabels(), (QStringList{u"A"_s, u"B"_s, u"C"_s, u"Design review"_s}));
    const ThreadReference added = session->places().draftPlaces().last();
    EXPECT_EQ(added.addedAt, now);
    EXPECT_EQ(session->places().preferredPlaceID(), added.id);
    EXPECT_EQ(session->undoFlows().stepName(UndoDirection::undo), u"Add Place"_s);
    EXPECT_TRUE(session->isShowing(OverlayTool::Panel::places) &&
                !session->isToolOpen(OverlayTool::Kind::placeEditor));

    session->placesFlows().showPlaceEditor(std::nullopt);
    editor().setLabel(u"Design review"_s);
    editor().setValue(u"https://example.com/review"_s);
    // The save succeeds and closes the editor, but the draft keeps its four Places and its single
    // undo step.
    ASSERT_TRUE(session->placesFlows().savePlace());
    EXPECT_EQ(session->places().draftPlaces().size(), 4) << "the same content is not added twice";
    EXPECT_EQ(session->composer().draftHistory().steps(UndoDirection::undo).size(), 1);
    EXPECT_TRUE(session->isShowing(OverlayTool::Panel::places) &&
                !session->isToolOpen(OverlayTool::Kind::placeEditor));
}

TEST_F(OverlaySessionPlacesTest, EditingKeepsIdAddedAtAndPosition) {
    session->placesFlows().showPlaceEditor(b);
    EXPECT_FALSE(session->places().hasPlaceEditorChanges());
    // Saving without a change is accepted too, and it must not leave an empty undo step.
    ASSERT_TRUE(session->placesFlows().savePlace());
    EXPECT_TRUE(session->composer().draftHistory().steps(UndoDirection::undo).isEmpty())
        << "applied unchanged";

    session->placesFlows().showPlaceEditor(b);
    editor().setLabel(u"Budget"_s);
    EXPECT_TRUE(session->places().hasPlaceEditorChanges());
    ASSERT_TRUE(session->placesFlows().savePlace());
    // Index 1 is where B stood before. Its id and date stay the same, so the edit replaces the
    // Place on the spot instead of removing and adding it.
    const ThreadReference edited = session->places().draftPlaces().at(1);
    EXPECT_EQ(edited.id, b.id);
    EXPECT_EQ(edited.addedAt, b.addedAt);
    EXPECT_EQ(edited.label, u"Budget"_s);
    EXPECT_EQ(session->undoFlows().stepName(UndoDirection::undo), u"Edit Place"_s);
}

TEST_F(OverlaySessionPlacesTest, ABlankPlaceIsRefusedQuietlyAndTheEditorStaysOpen) {
    session->placesFlows().showPlaceEditor(std::nullopt);
    editor().setLabel(u"  "_s);
    // A line break counts as blank just like spaces, so neither field has any content. The refusal
    // comes as an error without a sound, and the typed text stays for correction.
    editor().setValue(u"\n"_s);
    EXPECT_FALSE(session->placesFlows().savePlace());
    EXPECT_EQ(session->error(), u"Enter a title or value."_s);
    EXPECT_TRUE(sounds.isEmpty());
    EXPECT_TRUE(session->isToolOpen(OverlayTool::Kind::placeEditor));
    EXPECT_EQ(editor().label(), u"  "_s);
    EXPECT_FALSE(session->places().placesDraft());
}

TEST_F(OverlaySessionPlacesTest, AThreadLinkInTheEditorBecomesAThreadPlaceOrIsRefusedWithItsReason) {
    session->placesFlows().showPlaceEditor(std::nullopt);
    // The fixture's own thread is the one that is open, so this link would point back to itself.
    // The editor stays open, and the next value goes into the same draft.
    editor().setValue(ThreadLink::text(thread.id));
    EXPECT_FALSE(session->placesFlows().savePlace());
    EXPECT_EQ(session->error(), u"A thread cannot link to itself."_s);
    EXPECT_TRUE(session->isToolOpen(OverlayTool::Kind::placeEditor));

    editor().setValue(ThreadLink::text(other.id));
    // The link text is recognised on saving and stored as a target id. Success also clears the
    // error from the first try.
    ASSERT_TRUE(session->placesFlows().savePlace());
    EXPECT_EQ(session->places().draftPlaces().last().targetThreadID, other.id);
    EXPECT_FALSE(session->error());
}

TEST_F(OverlaySessionPlacesTest, RemovingAndMovingChangeOnlyTheDraft) {
    // Removing an unknown id returns false and records nothing.
    EXPECT_FALSE(session->placesFlows().removePlace(QUuid::createUuid()));
    EXPECT_TRUE(session->composer().draftHistory().steps(UndoDirection::undo).isEmpty());

    // A is already first and C already last, so both moves end where they began. No draft is even
    // created for them.
    session->placesFlows().movePlace(a.id, -1);
    session->placesFlows().movePlace(c.id, 1);
    EXPECT_FALSE(session->places().placesDraft()) << "the ends do not move further";
    EXPECT_TRUE(session->composer().draftHistory().steps(UndoDirection::undo).isEmpty());

    // The target is clamped to the list: from index 0 a move by 5 would give 5, but the last index
    // is 2, so A ends up behind C.
    session->placesFlows().movePlace(a.id, 5);
    EXPECT_EQ(draftLabels(), (QStringList{u"B"_s, u"C"_s, u"A"_s}));
    EXPECT_EQ(session->undoFlows().stepName(UndoDirection::undo), u"Move Place"_s);

    EXPECT_TRUE(session->placesFlows().removePlace(c.id));
    EXPECT_EQ(draftLabels(), (QStringList{u"B"_s, u"A"_s}));
    EXPECT_EQ(session->undoFlows().stepName(UndoDirection::undo), u"Remove Place"_s);
    EXPECT_TRUE(session->places().isPlaceRemoved(c.id));
    // The store still has all three Places in their old order, because moving and removing touched
    // only the draft.
    EXPECT_EQ(store->thread(thread.id)->references, thread.references) << "nothing is saved yet";
}

TEST_F(OverlaySessionPlacesTest, PastingIntoAThreadAddsNewPlacesOnceAndSignalsAClosedTool) {
    const QString link = u"https://example.com/spec"_s;
    ASSERT_TRUE(session->placesFlows().pastePlaces(link, PlacesFlows::TicketTitle::prefill, now));
    EXPECT_EQ(session->places().draftPlaces().size(), 4);
    EXPECT_EQ(session->undoFlows().stepName(UndoDirection::undo), u"Import Places"_s);
    EXPECT_EQ(sounds, QList<SoundCue>{SoundCue::placesImported});
    EXPECT_EQ(session->places().pasteRevision(), 0) << "the Places tool is open";

    sounds.clear();
    // A repeated paste still returns true, as the text was understood. It adds no Place, no undo
    // step and no sound.
    EXPECT_TRUE(session->placesFlows().pastePlaces(link, PlacesFlows::TicketTitle::prefill, now));
    EXPECT_EQ(session->places().draftPlaces().size(), 4);
    EXPECT_EQ(session->composer().draftHistory().steps(UndoDirection::undo).size(), 1);
    EXPECT_TRUE(sounds.isEmpty());

    // Closes the tool but stays on the thread. A paste now happens out of sight, so the revision
    // rises to signal it, while with the tool open it stayed at 0.
    session->navigationFlows().goBack();
    // Plain text is accepted as a Place as well, not only links.
    ASSERT_TRUE(
        session->placesFlows().pastePlaces(u"Meeting notes"_s, PlacesFlows::TicketTitle::prefill, now));
    EXPECT_EQ(session->places().draftPlaces().size(), 5);
    EXPECT_EQ(session->places().pasteRevision(), 1);

    // Blank text holds nothing to add and is refused.
    EXPECT_FALSE(session->placesFlows().pastePlaces(u"  "_s, PlacesFlows::TicketTitle::prefill, now));
    session->placesFlows().showPlaceEditor(std::nullopt);
    EXPECT_FALSE(
        session->placesFlows().pastePlaces(link + u"/other"_s, PlacesFlows::TicketTitle::prefill, now))
        << "the Place editor has its own paste";
}

TEST_F(OverlaySessionPlacesTest, OnTheNewThreadScreenOnlyTheOpenPlacesToolTakesAPaste) {
    // One step closes the Places tool and the other leaves the thread for the list, from where a
    // new thread can be started.
    session->navigationFlows().goBack();
    session->navigationFlows().goBack();
    session->navigationFlows().createThread();
    // With the tool closed the paste is declined and leaves no draft behind, so the text can go to
    // another field.
    EXPECT_FALSE(
        session->placesFlows().pastePlaces(u"https://example.com"_s, PlacesFlows::TicketTitle::prefill, now));
    EXPECT_FALSE(session->places().placesDraft());

    session->placesFlows().showPlaces();
    EXPECT_TRUE(
        session->placesFlows().pastePlaces(u"https://example.com"_s, PlacesFlows::TicketTitle::prefill, now));
    EXPECT_EQ(session->places().draftPlaces().size(), 1);
}

TEST_F(OverlaySessionPlacesTest, PastingOnTheListStartsANewThreadTitledAfterItsTicket) {
    const QString ticket = u"https://linear.app/acme/issue/ENG-42/fix-login"_s;
    struct Case {
        QString search;
        QString pasted;
        // Decides whether a single issue link may fill the title. It has an effect only when the
        // search is empty, since typed search text becomes the title first.
        PlacesFlows::TicketTitle ticketTitle;
        // "ENG-42: " ends in a space with the caret behind it, ready for the rest of the title.
        // Three pasted links give no title, even though the first is an issue link.
        QString title;
        qsizetype places;
    };
    const Case cases[] = {
        {QString(), ticket, PlacesFlows::TicketTitle::prefill, u"ENG-42: "_s, 1},
        {QString(), ticket, PlacesFlows::TicketTitle::leave, QString(), 1},
        {u"login bug"_s, ticket, PlacesFlows::TicketTitle::prefill, u"login bug"_s, 1},
        {QString(), ticket + u"\nhttps://example.com/a\nhttps://example.com/b"_s,
         PlacesFlows::TicketTitle::prefill, QString(), 3},
    };
    for (const Case& testCase : cases) {
        SCOPED_TRACE(testCase.pasted.toStdString());
        // Every row needs a new session on the list, because the paste of the row before has moved
        // to the new-thread screen.
        start({thread});
        // The fixture collects sounds across sessions, so without this the second row would find
        // two.
        sounds.clear();
        session->list().setSearchInput(OverlayTextInput::caretAtEnd(testCase.search));
        ASSERT_TRUE(session->placesFlows().pastePlaces(testCase.pasted, testCase.ticketTitle, now));
        EXPECT_EQ(session->screen(), OverlayScreen::create());
        EXPECT_EQ(session->composer().titleInput(), OverlayTextInput::caretAtEnd(testCase.title));
        EXPECT_EQ(session->places().draftPlaces().size(), testCase.places);
        // The pasted Places are the starting state of the new thread, not an edit, so there is
        // nothing to undo.
        EXPECT_TRUE(session->composer().draftHistory().steps(UndoDirection::undo).isEmpty());
        EXPECT_EQ(sounds, QList<SoundCue>{SoundCue::placesImported});
    }
}

} // namespace
} // namespace vorla::testing

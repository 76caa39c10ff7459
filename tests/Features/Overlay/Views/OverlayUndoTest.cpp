/*
 * Checks what Ctrl+Z undoes when both the search field's own typing and a deleted thread could be
 * meant. The tests type, delete and undo through key presses, then compare the field's text with
 * what the store holds. The field's undo history comes first, and once it is empty the key reaches
 * the saved change.
 */
#include "ActiveOverlayFixture.h"
#include "Features/Overlay/Views/Common/OverlayTextField.h"

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

// Undo from the keyboard after a saved change, as a user reaches it: the search field's own undo holds
// only what the user typed since, and the app's own changes of the search text never enter it.
class OverlayUndoTest : public ActiveOverlayTest {
protected:
    void SetUp() override {
        WorkThread offsite = makeThread(u"Offsite"_s, ThreadTurn::mine, now.addingSeconds(-7200));
        offsite.timeline.append(update(QUuid::createUuid(), now.addingSeconds(-3600), u"Venue booked"_s));
        offsiteID = offsite.id;
        WorkThread budget = makeThread(u"Budget"_s, ThreadTurn::mine, now.addingSeconds(-9000));
        build({offsite, budget});
    }

    // Null when the keyboard is with another kind of widget, so the tests assert it before reading
    // the text.
    OverlayTextField* searchField() const { return qobject_cast<OverlayTextField*>(keyboardHolder()); }

    // Asked first, then confirmed with Return.
    void deleteThread() {
        // A failed assertion here leaves only this helper, so callers wrap the call in
        // ASSERT_NO_FATAL_FAILURE to stop as well.
        press(Keystroke{Qt::Key_Backspace, Qt::ControlModifier});
        ASSERT_EQ(session->confirmation(), OverlayConfirmation::deleteThread);
        press(Keystroke{Qt::Key_Return});
        ASSERT_FALSE(store->thread(offsiteID));
    }

    bool offsiteSaved() const { return store->thread(offsiteID).has_value(); }

    QUuid offsiteID;
};

const Keystroke undo{Qt::Key_Z, Qt::ControlModifier};

// The "offs" typed before the deletion must not be an undo step afterwards: a single Ctrl+Z brings
// the thread back and leaves the search text as it was.
TEST_F(OverlayUndoTest, UndoOnTheListReachesAThreadDeletedFromItsScreenAfterASearch) {
    type(u"offs"_s);
    press(Keystroke{Qt::Key_Return});
    ASSERT_EQ(session->screen(), OverlayScreen::detail(offsiteID));
    ASSERT_NO_FATAL_FAILURE(deleteThread());
    ASSERT_EQ(session->screen(), OverlayScreen::list());
    ASSERT_NE(searchField(), nullptr) << "the search field has the keyboard";
    EXPECT_EQ(searchField()->text(), u"offs"_s) << "the search stays";

    press(undo);
    EXPECT_TRUE(offsiteSaved());
    EXPECT_EQ(searchField()->text(), u"offs"_s);
}

// Two undo steps of different kinds, taken newest first. The first Ctrl+Z removes the "x" and the
// thread stays deleted; the second finds nothing left to undo in the field and restores the
// thread.
TEST_F(OverlayUndoTest, TypingAfterADeletionFromTheResolvedListIsUndoneFirstAndThenTheDeletion) {
    ASSERT_NO_FATAL_FAILURE(resolveInStore(offsiteID));
    press(Keystroke{Qt::Key_R, Qt::ControlModifier | Qt::ShiftModifier});
    ASSERT_EQ(session->list().selectedID(), offsiteID);
    ASSERT_NO_FATAL_FAILURE(deleteThread());
    ASSERT_NE(searchField(), nullptr);
    type(u"x"_s);

    press(undo);
    EXPECT_EQ(searchField()->text(), QString()) << "the typing goes first";
    EXPECT_FALSE(offsiteSaved());
    press(undo);
    EXPECT_TRUE(offsiteSaved()) << "then the deletion, with the field's redo left behind";
}

// Setting the text from the session also drops the typed "bud" from the field's history. If it
// stayed, Ctrl+Z would change the search instead of reaching the last saved change.
TEST_F(OverlayUndoTest, TextTheAppPutsInTheSearchIsNoUndoStep) {
    type(u"bud"_s);
    session->list().setSearchInput(OverlayTextInput::caretAtEnd(u"restored"_s));
    settle();
    ASSERT_NE(searchField(), nullptr);
    EXPECT_EQ(searchField()->text(), u"restored"_s);
    EXPECT_FALSE(searchField()->isUndoAvailable());
    session->list().clearSearch();
    settle();
    EXPECT_FALSE(searchField()->isUndoAvailable());
}

} // namespace
} // namespace vorla::testing

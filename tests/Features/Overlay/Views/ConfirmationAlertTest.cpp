/*
 * Drives the confirmation alert through the whole overlay, mostly with the keys a user would
 * press. A question is state in the session: setting it shows the alert, and answering or clearing
 * it hides the alert again. The tests check the wording, where the keyboard goes, and that the
 * store or the open tool changes only after the destructive answer.
 */
#include "Features/Overlay/Views/Alerts/ConfirmationAlert.h"

#include "ActiveOverlayFixture.h"
#include "Features/Overlay/Session/Flows/NavigationFlows.h"
#include "Features/Overlay/Views/Alerts/AlertButton.h"

#include <functional>

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

class ConfirmationAlertTest : public ActiveOverlayTest {
protected:
    // Only prepares the thread; each test calls build() itself. With the update added here the
    // thread has two statuses, so deleting the latest one leaves an earlier one to return to.
    void SetUp() override {
        WorkThread offsite = makeThread(u"Offsite"_s, ThreadTurn::mine, now.addingSeconds(-7200));
        offsite.timeline.append(update(QUuid::createUuid(), now.addingSeconds(-3600), u"Venue booked"_s));
        thread = offsite;
    }

    // Looked up on each call instead of being kept, because the table test builds the overlay anew
    // for each case.
    ConfirmationAlert* alert() const { return view->findChild<ConfirmationAlert*>(); }
    // Reads the thread out of the store without a check, so it may only be called while the thread
    // still exists there.
    qsizetype statuses() const { return store->thread(thread.id)->timeline.size(); }

    WorkThread thread;
};

// Each question as the keys a user presses bring it up: its texts and answers, Escape keeping everything
// as it was, and Return on the destructive answer (which has the keyboard) doing what it says.
TEST_F(ConfirmationAlertTest, EachQuestionReadsAsDesignedAndOnlyItsDestructiveAnswerActs) {
    const Keystroke history{Qt::Key_H, Qt::ControlModifier};
    // The keys in "into" lead from the open thread to the question, and the last of them is the
    // one that raises it. "kept" must hold after Escape and "done" after the destructive answer,
    // both judged from the store or the session and not from the alert.
    const struct {
        const char* name;
        QList<Keystroke> into;
        QString title;
        QString message;
        QString cancel;
        QString destructive;
        std::function<bool()> kept;
        std::function<bool()> done;
    } cases[] = {
        {"deleting the thread",
         {{Qt::Key_Backspace, Qt::ControlModifier}},
         u"Delete “Offsite”?"_s,
         u"Its status history and places will be removed. You can undo this while Vorla is running."_s,
         u"Cancel"_s,
         u"Delete"_s,
         [this] { return store->thread(thread.id).has_value(); },
         [this] { return !store->thread(thread.id); }},
        {"deleting the latest status",
         {history, {Qt::Key_Backspace, Qt::ControlModifier}},
         u"Delete this status?"_s,
         u"The previous status and any Places changed with this update will be restored. You can undo this "
         u"while Vorla is running."_s,
         u"Cancel"_s,
         u"Delete"_s,
         [this] { return statuses() == 2; },
         [this] { return statuses() == 1; }},
        {"discarding a status edit",
         {history, {Qt::Key_Return}, {Qt::Key_Tab}, {Qt::Key_Escape}},
         u"Discard changes to this status?"_s,
         u"Your unsaved changes will be lost."_s,
         u"Keep Editing"_s,
         u"Discard Changes"_s,
         [this] { return session->isToolOpen(OverlayTool::Kind::historyEditor); },
         [this] { return session->isToolOpen(OverlayTool::Kind::history) && !session->error(); }},
        {"discarding a Place edit",
         {{Qt::Key_P, Qt::ControlModifier},
          {Qt::Key_N, Qt::ControlModifier},
          {Qt::Key_I, Qt::ControlModifier | Qt::ShiftModifier},
          {Qt::Key_Escape}},
         u"Discard changes to this place?"_s,
         u"Your unsaved changes will be lost."_s,
         u"Keep Editing"_s,
         u"Discard Changes"_s,
         [this] { return session->isToolOpen(OverlayTool::Kind::placeEditor); },
         [this] { return session->isToolOpen(OverlayTool::Kind::places); }},
    };
    for (const auto& test : cases) {
        // Starts over for each case, since the one before has deleted something or left a tool
        // open.
        build({thread});
        session->navigationFlows().openThread(thread.id);
        settle();
        // The alert exists from the start and is merely hidden, so it can be queried before any
        // question is asked.
        ASSERT_TRUE(alert()->isHidden()) << test.name;
        press(test.into);
        ASSERT_TRUE(session->confirmation()) << test.name;
        ASSERT_TRUE(alert()->isVisible()) << test.name;
        EXPECT_EQ(alert()->title(), test.title) << test.name;
        EXPECT_EQ(alert()->message(), test.message) << test.name;
        EXPECT_EQ(alert()->accessibleName(), test.title) << test.name;
        EXPECT_EQ(alert()->cancelButton()->text(), test.cancel) << test.name;
        EXPECT_EQ(alert()->destructiveButton()->text(), test.destructive) << test.name;
        EXPECT_EQ(keyboardHolder(), alert()->destructiveButton()) << test.name;

        // Escape must be used up by the alert. If it also reached the editor underneath, that
        // could close or ask again, and "kept" would fail for the two editing cases.
        press(Keystroke{Qt::Key_Escape});
        EXPECT_FALSE(session->confirmation()) << test.name;
        EXPECT_TRUE(alert()->isHidden()) << test.name;
        EXPECT_TRUE(test.kept()) << test.name << ": Escape changed nothing";

        // Only the last key is repeated, because Escape left everything where it was. In the Place
        // case, with four keystrokes, mid(3) is just the final Escape; going through the whole
        // path again would start from the wrong screen.
        press(test.into.mid(test.into.size() - 1));
        ASSERT_TRUE(session->confirmation()) << test.name << ": asked again";
        // Tab goes to the cancelling answer and back; Return presses the one with the keyboard.
        press(Keystroke{Qt::Key_Tab});
        EXPECT_EQ(keyboardHolder(), alert()->cancelButton()) << test.name;
        // With two answers, the second Tab wraps round to the destructive one, so Return acts on
        // it.
        press(Keystroke{Qt::Key_Tab});
        press(Keystroke{Qt::Key_Return});
        EXPECT_FALSE(session->confirmation()) << test.name;
        EXPECT_TRUE(test.done()) << test.name;
    }
}

// A question taken away by something else closes the alert, and no answer runs.
TEST_F(ConfirmationAlertTest, AQuestionClearedElsewhereClosesTheAlertWithoutActing) {
    build({thread});
    session->navigationFlows().openThread(thread.id);
    settle();
    press(Keystroke{Qt::Key_Backspace, Qt::ControlModifier});
    ASSERT_TRUE(alert()->isVisible());
    // Clears the question in the session directly, with neither button involved, so the alert has
    // to follow the state by itself.
    session->setConfirmation(std::nullopt);
    settle();
    EXPECT_TRUE(alert()->isHidden());
    EXPECT_TRUE(store->thread(thread.id));
    // The typed letter must land in the status field, which shows that the keyboard went back to
    // the composer when the alert closed.
    type(u"x"_s);
    EXPECT_EQ(session->composer().statusInput().text, u"x"_s);
}

// A thread without a title is named by its status, as everywhere else.
TEST_F(ConfirmationAlertTest, AnUntitledThreadIsNamedByItsDisplayTitle) {
    WorkThread untitled = makeThread(QString(), ThreadTurn::mine, now.addingSeconds(-60));
    build({untitled});
    session->navigationFlows().openThread(untitled.id);
    // Set directly, since this test is about the title and not about the keys that lead to the
    // question.
    session->setConfirmation(OverlayConfirmation::deleteThread);
    settle();
    // The expected name comes from the stored thread's own displayTitle(), so the test does not
    // fix how an untitled thread is named, only that the alert agrees.
    EXPECT_EQ(alert()->title(), u"Delete “%1”?"_s.arg(store->thread(untitled.id)->displayTitle()));
}

} // namespace
} // namespace vorla::testing

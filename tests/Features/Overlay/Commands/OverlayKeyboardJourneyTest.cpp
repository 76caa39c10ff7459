/*
 * Takes the overlay from its search field to a saved status and then to a new thread, checking the
 * screen, the focus, the store and the dismissals on the way. A key is translated, offered to a
 * router made for that one press, and, if the router leaves it, appended to the input of whichever
 * field the focus names. The session lives on from key to key, so the order of the keys matters: a
 * step starts from the screen and focus the step before it left.
 */
#include "OverlayKeyRouterFixture.h"

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

// The overlay driven by keys alone: every key goes to the router first, and a key it passes on is typed
// into the focused field, as the field would.
class KeyboardJourneyTest : public OverlayKeyRouterTest {
protected:
    void SetUp() override {
        alpha = makeThread(u"Alpha"_s, ThreadTurn::mine, now.addingSeconds(-300));
        budget = makeThread(u"Budget"_s, ThreadTurn::mine, now.addingSeconds(-200));
        start({alpha, budget});
        // Showing the overlay puts the keyboard in the search field.
        commands().focusCurrentSurface();
    }

    // The translation is given no text, so typed letters rest on the keyText it derives from the
    // key code: Key_S has to yield "s" for the saved status to match.
    void key(int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const std::optional<OverlayKeyEvent> translated =
            OverlayKeyEvent::translate(qtKey, modifiers, {}, false);
        // A failure here leaves only this helper; the test itself goes on with its next key.
        ASSERT_TRUE(translated);
        const KeyDecision decision = router().handleKey(*translated, &field);
        if (!decision.consumed) {
            typeIntoFocusedField(*translated);
        }
    }

    // Qt numbers letter keys and the space by their upper-case character, so "s" is sent as Key_S.
    // No Shift is sent along.
    void type(const QString& text) {
        for (const QChar character : text) {
            key(character.toUpper().unicode());
        }
    }

    void typeIntoFocusedField(const OverlayKeyEvent& pressed) {
        // Shift may be held while typing; with another modifier the key is a command and adds no
        // text.
        if (pressed.keyText.isEmpty() || (pressed.modifiers & ~KeyModifiers(KeyModifier::shift))) {
            return;
        }
        const auto append = [&pressed](const OverlayTextInput& input) {
            return OverlayTextInput::caretAtEnd(input.text + pressed.keyText);
        };
        if (focus.field() == OverlayField::search) {
            session->list().setSearchInput(append(session->list().searchInput()));
        } else if (focus.field() == OverlayField::title) {
            session->composer().setTitleInput(append(session->composer().titleInput()));
        } else if (focus.field() == OverlayField::status) {
            session->composer().setStatusInput(append(session->composer().statusInput()));
        } else {
            ADD_FAILURE() << "typed with no field focused: " << pressed.keyText.toStdString();
        }
    }

    FakeTextControl field;
    WorkThread alpha;
    WorkThread budget;
};

TEST_F(KeyboardJourneyTest, AStatusUpdateIsWrittenAndANewThreadStartedFromTheKeyboardAlone) {
    ASSERT_EQ(focus.field(), OverlayField::search);

    key(Qt::Key_Down);
    key(Qt::Key_Return);
    ASSERT_EQ(session->screen(), OverlayScreen::detail(budget.id));
    ASSERT_EQ(focus.field(), OverlayField::status);

    type(u"sent the numbers"_s);
    // Tab turns the thread over to the other side, and Return then saves that together with the
    // typed status.
    key(Qt::Key_Tab);
    key(Qt::Key_Return);
    const WorkThread saved = *store->thread(budget.id);
    EXPECT_EQ(saved.currentStatus(), u"sent the numbers"_s);
    EXPECT_EQ(saved.currentTurn(), ThreadTurn::theirs);
    EXPECT_EQ(focus.field(), OverlayField::status);

    key(Qt::Key_Escape);
    EXPECT_EQ(session->screen().kind(), OverlayScreen::Kind::list);
    EXPECT_EQ(focus.field(), OverlayField::search);

    key(Qt::Key_N, Qt::ControlModifier);
    type(u"book the venue"_s);
    key(Qt::Key_T, Qt::ControlModifier);
    type(u"offsite"_s);
    // From the title, Tab moves on to the status instead of switching the turn.
    key(Qt::Key_Tab);
    EXPECT_EQ(focus.field(), OverlayField::status);
    key(Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);

    const auto created = std::ranges::find(store->threads(), u"offsite"_s, &WorkThread::title);
    ASSERT_NE(created, store->threads().end());
    EXPECT_EQ(created->currentStatus(), u"book the venue"_s);
    EXPECT_EQ(dismissals, QList<bool>{false}) << "saved and hidden";

    key(Qt::Key_Escape);
    EXPECT_EQ(dismissals, (QList<bool>{false, true})) << "Escape on the plain list hides the overlay";
}

} // namespace
} // namespace vorla::testing

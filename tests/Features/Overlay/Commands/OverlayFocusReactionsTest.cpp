/*
 * Drives the session's navigation flows and the focus object directly and checks how
 * OverlayFocusReactions answers. Each test starts a session with its threads and then calls
 * install(), in that order, because the reactions take the session by reference. The outcome is
 * read from the tag state, the composer, the stored threads or the focus itself, with turn() in
 * between where focus moves only in a later turn of the event loop.
 */
#include "Features/Overlay/Commands/OverlayFocusReactions.h"

#include "Features/Overlay/Session/Flows/NavigationFlows.h"
#include "OverlayCommandsFixture.h"

#include <QCoreApplication>

namespace vorla::testing {
namespace {

class FocusReactionsTest : public OverlayCommandsTest {
protected:
    // The palette callbacks read and write paletteShown when they are called, so a test can show
    // or hide the palette after installing.
    void install() {
        reactions = std::make_unique<OverlayFocusReactions>(
            *session, focus,
            OverlayFocusReactions::Palette{.isShown = [this] { return paletteShown; },
                                           .close = [this] { paletteShown = false; }});
    }

    // Lets a pending focus task run.
    static void turn() { QCoreApplication::processEvents(); }

    WorkThread older = makeThread(QStringLiteral("Invoice run"), ThreadTurn::mine, now.addingSeconds(-7200));
    WorkThread newer = makeThread(QStringLiteral("Deploy review"), ThreadTurn::mine, now.addingSeconds(-60));
    bool paletteShown = false;
    // Declared last so that it is destroyed first, while the flag its callbacks use still exists.
    std::unique_ptr<OverlayFocusReactions> reactions;
};

TEST_F(FocusReactionsTest, AnyFocusChangeForgetsADismissedCompletion) {
    start({older});
    install();
    session->list().setSearchInput(OverlayTextInput::caretAtEnd(QStringLiteral("#inv")));
    session->tags().dismiss(OverlayField::search);
    ASSERT_EQ(session->tags().dismissedCompletion(), std::optional(QStringLiteral("#inv")));
    focus.setField(OverlayField::search);
    EXPECT_FALSE(session->tags().dismissedCompletion());
}

TEST_F(FocusReactionsTest, LeavingTheTitleOfAnOpenThreadSavesItUnlessThePaletteTookFocus) {
    start({older});
    install();
    session->navigationFlows().openThread(older.id);
    turn();
    focus.setField(OverlayField::title);
    session->composer().setTitleInput(OverlayTextInput::caretAtEnd(QStringLiteral("Invoices for March")));

    paletteShown = true;
    // Leaving the title while the palette is shown must not save: the typed title stays in the
    // composer and the store keeps the old one.
    focus.setField(std::nullopt);
    EXPECT_EQ(store->thread(older.id)->title, QStringLiteral("Invoice run"));

    paletteShown = false;
    // Saving happens on leaving the title, so the title has to be entered again before the move to
    // the status can store the text.
    focus.setField(OverlayField::title);
    focus.setField(OverlayField::status);
    EXPECT_EQ(store->thread(older.id)->title, QStringLiteral("Invoices for March"));
}

TEST_F(FocusReactionsTest, EnteringTheTitleOfANewThreadFromAnotherFieldRecordsItsTextBeforeEditing) {
    start({});
    install();
    session->navigationFlows().createThread();
    turn();
    session->composer().setTitleInput(OverlayTextInput::caretAtEnd(QStringLiteral("Draft title")));
    focus.setField(OverlayField::status);
    focus.setField(OverlayField::title);
    EXPECT_EQ(session->composer().titleBeforeEditing(), QStringLiteral("Draft title"));
}

TEST_F(FocusReactionsTest, AScreenChangeHandsFocusToTheNewSurfaceAfterOneTurnAndOnlyTheLastChangeCounts) {
    start({older});
    install();
    focus.setField(OverlayField::search);
    session->navigationFlows().openThread(older.id);
    EXPECT_FALSE(focus.field()) << "focus is cleared at once";
    // Going back before the event loop has run leaves two screen changes behind one turn, and the
    // search must win over the status of the thread just left.
    session->navigationFlows().goBack();
    turn();
    EXPECT_EQ(focus.field(), std::optional<OverlayField>(OverlayField::search));

    session->navigationFlows().openThread(older.id);
    turn();
    EXPECT_EQ(focus.field(), std::optional<OverlayField>(OverlayField::status));
}

TEST_F(FocusReactionsTest, AThreadOpenedFromANotificationClosesThePaletteAndFocusesTheStatus) {
    start({older, newer});
    install();
    session->navigationFlows().openThread(newer.id);
    paletteShown = true;
    session->navigationFlows().openNotification(older.id);
    EXPECT_FALSE(paletteShown);
    // No turn() comes before this check: a notification has to focus the status at once.
    EXPECT_EQ(focus.field(), std::optional<OverlayField>(OverlayField::status));
}

} // namespace
} // namespace vorla::testing

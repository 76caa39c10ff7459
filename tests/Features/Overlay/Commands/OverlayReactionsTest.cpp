/*
 * Checks what the session does by itself when its search text, focus, screen or tags change, and
 * which snooze ends next. Most tests start the store and the session, install the reactions and
 * then change the session or the focus directly, as a key or click would in the end. A screen
 * change hands focus over in a later turn of the event loop, so a test calls turn() before it
 * relies on the new field. The palette is reduced to one flag, which the reactions read and clear
 * through two callbacks.
 */
#include "Features/Overlay/Commands/OverlayReactions.h"

#include "Features/Overlay/Commands/OverlaySnoozeWakeUp.h"
#include "OverlayCommandsFixture.h"

#include <QCoreApplication>

namespace vorla::testing {
namespace {

class OverlayReactionsTest : public OverlayCommandsTest {
protected:
    // Called after start(), so what start() itself sets up happens before there is anything to
    // react to it.
    void install() {
        reactions = std::make_unique<OverlayReactions>(
            *session, focus,
            OverlayReactions::Palette{.isShown = [this] { return paletteShown; },
                                      .close = [this] { paletteShown = false; }});
    }

    // Lets a pending focus task run.
    static void turn() { QCoreApplication::processEvents(); }

    WorkThread older = makeThread(QStringLiteral("Invoice run"), ThreadTurn::mine, now.addingSeconds(-7200));
    WorkThread newer = makeThread(QStringLiteral("Deploy review"), ThreadTurn::mine, now.addingSeconds(-60));
    bool paletteShown = false;
    // Declared last and so destroyed first, while the flag its callbacks use and the session and
    // focus it was given still exist.
    std::unique_ptr<OverlayReactions> reactions;
};

TEST_F(OverlayReactionsTest, TypingSelectsTheFirstMatchAndClearsTheMarkedFilterButCaretMovesChangeNothing) {
    start({older, newer});
    install();
    session->setSelectedID(older.id);
    session->setSelectedSearchFilter(SearchFilter::resolved());
    // The text goes from empty to "deploy", which only the newer thread's title contains, so the
    // selection has to leave the older one.
    session->setSearchInput(OverlayTextInput::caretAtEnd(QStringLiteral("deploy")));
    EXPECT_EQ(session->selectedID(), std::optional(newer.id));
    EXPECT_FALSE(session->selectedSearchFilter());

    session->setSelectedID(older.id);
    session->setSelectedSearchFilter(SearchFilter::resolved());
    // The same text with the caret moved to the start. The older thread stays selected although it
    // does not match, which shows that the text is compared and not the whole input.
    session->setSearchInput({QStringLiteral("deploy"), {0, 0}});
    EXPECT_EQ(session->selectedID(), std::optional(older.id));
    EXPECT_EQ(session->selectedSearchFilter(), std::optional(SearchFilter::resolved()));
}

TEST_F(OverlayReactionsTest, ADismissedCompletionLastsOnlyWhileTheTextStaysTheOneItWasDismissedAt) {
    start({older});
    install();
    session->setSearchInput(OverlayTextInput::caretAtEnd(QStringLiteral("#inv")));
    session->setDismissedCompletion(QStringLiteral("#inv"));
    // Only the caret moves, from the end to position 1, so the dismissal at "#inv" holds. The
    // added "o" below ends it.
    session->setSearchInput({QStringLiteral("#inv"), {1, 0}});
    EXPECT_EQ(session->dismissedCompletion(), std::optional(QStringLiteral("#inv")));
    session->setSearchInput(OverlayTextInput::caretAtEnd(QStringLiteral("#invo")));
    EXPECT_FALSE(session->dismissedCompletion());

    session->setDismissedCompletion(QStringLiteral("#invo"));
    focus.setField(OverlayField::search);
    EXPECT_FALSE(session->dismissedCompletion()) << "any focus change forgets it";
}

TEST_F(OverlayReactionsTest, LeavingTheTitleOfAnOpenThreadSavesItUnlessThePaletteTookFocus) {
    start({older});
    install();
    session->open(older.id, false);
    turn();
    focus.setField(OverlayField::title);
    session->setTitleInput(OverlayTextInput::caretAtEnd(QStringLiteral("Invoices for March")));

    // With the palette up, losing the title's focus is no end of editing, so the store keeps the
    // old title.
    paletteShown = true;
    focus.setField(std::nullopt);
    EXPECT_EQ(store->thread(older.id)->title, QStringLiteral("Invoice run"));

    paletteShown = false;
    // The typed title is still in the input, so entering the field and leaving it for the status
    // is enough to save it.
    focus.setField(OverlayField::title);
    focus.setField(OverlayField::status);
    EXPECT_EQ(store->thread(older.id)->title, QStringLiteral("Invoices for March"));
}

TEST_F(OverlayReactionsTest, EnteringTheTitleOfANewThreadFromAnotherFieldRecordsItsTextBeforeEditing) {
    start({});
    install();
    session->create();
    turn();
    session->setTitleInput(OverlayTextInput::caretAtEnd(QStringLiteral("Draft title")));
    focus.setField(OverlayField::status);
    focus.setField(OverlayField::title);
    EXPECT_EQ(session->titleBeforeEditing(), QStringLiteral("Draft title"));
}

TEST_F(OverlayReactionsTest, AScreenChangeHandsFocusToTheNewSurfaceAfterOneTurnAndOnlyTheLastChangeCounts) {
    start({older});
    install();
    focus.setField(OverlayField::search);
    session->open(older.id, false);
    EXPECT_FALSE(focus.field()) << "focus is cleared at once";
    // Goes back before the event loop has run, so two screen changes are waiting on one turn. The
    // focus has to end in the list's search field, not in the status of the thread that was open
    // for a moment.
    session->back();
    turn();
    EXPECT_EQ(focus.field(), std::optional<OverlayField>(OverlayField::search));

    session->open(older.id, false);
    turn();
    EXPECT_EQ(focus.field(), std::optional<OverlayField>(OverlayField::status));
}

TEST_F(OverlayReactionsTest, AThreadOpenedFromANotificationClosesThePaletteAndFocusesTheStatus) {
    start({older, newer});
    install();
    session->open(newer.id, false);
    paletteShown = true;
    // No turn() follows: the palette has to be closed and the status focused by the time this call
    // returns, even with the hand-over from open() still pending.
    session->openNotification(older.id);
    EXPECT_FALSE(paletteShown);
    EXPECT_EQ(focus.field(), std::optional<OverlayField>(OverlayField::status));
}

TEST_F(OverlayReactionsTest, ATagFilterLastsAsLongAsTheStoreKeepsItsTag) {
    const WorkTag billing{QUuid::createUuid(), QStringLiteral("billing")};
    const WorkTag ops{QUuid::createUuid(), QStringLiteral("ops")};
    WorkThread tagged = older;
    tagged.tagIDs = {billing.id, ops.id};
    start({tagged, newer}, {billing, ops});
    install();
    session->setFilterTagIDs({billing.id, ops.id});
    // With nothing selected, a wrong reselection after the tag is removed would show.
    session->setSelectedID(std::nullopt);

    // The store keeps a tag that its last thread gave up, so its filter stays and lists nothing.
    ASSERT_TRUE(store->removeTag(tagged.id, billing.id));
    EXPECT_EQ(session->filterTagIDs(), (QList<QUuid>{billing.id, ops.id}));
    EXPECT_EQ(session->selectedID(), std::nullopt);

    // Deleting the only thread that carries a tag drops the tag, and the filter with it.
    session->setFilterTagIDs({ops.id});
    deleteFromStore(tagged.id);
    EXPECT_TRUE(session->filterTagIDs().isEmpty());
    EXPECT_EQ(session->selectedID(), newer.id) << "the selection moves to the first match";
}

TEST_F(OverlayReactionsTest, TheNextSnoozeExpiryIsTheEarliestFutureEndOfAnOpenThread) {
    const Date threshold = now;
    // Takes the thread by value, so the fixture's own threads keep no snooze from one row to the
    // next.
    auto snoozed = [](WorkThread thread, std::optional<Date> until) {
        thread.snoozedUntil = until;
        return thread;
    };
    const struct {
        const char* name;
        QList<WorkThread> threads;
        std::optional<Date> expected;
    } cases[] = {
        {"no snoozes", {older, newer}, std::nullopt},
        {"only a resolved thread",
         {resolvedThread(snoozed(older, now.addingSeconds(60)), now)},
         std::nullopt},
        {"an ended snooze", {snoozed(older, now.addingSeconds(-60))}, std::nullopt},
        {"the end at the threshold", {snoozed(older, now)}, std::nullopt},
        {"the earliest of two",
         {snoozed(older, now.addingSeconds(600)), snoozed(newer, now.addingSeconds(60))},
         now.addingSeconds(60)},
    };
    for (const auto& test : cases) {
        // An end counts only when it lies after the threshold: one exactly at it gives nothing,
        // and of ends 600 and 60 seconds ahead the one at 60 is returned. A resolved thread's
        // snooze is passed over.
        EXPECT_EQ(OverlaySnoozeWakeUp::nextExpiry(ThreadList(test.threads), threshold), test.expected)
            << test.name;
    }
}

} // namespace
} // namespace vorla::testing

/*
 * Drives the History panel in the whole overlay with keys, clicks and accessibility actions, and
 * checks it against the session's selection and draft and against the store. Ctrl+H opens the list
 * with the newest status selected; Return or a double click puts an editor in its place, and
 * saving or discarding leads back to the list. The helpers read the panel anew on each call, as
 * the editor comes and goes. Tests that need a longer timeline change the thread and call build
 * again, which replaces the overlay made in SetUp.
 */
#include "Features/Overlay/Views/History/ThreadHistoryView.h"

#include "DesignSystem/CommandHint.h"
#include "Features/Overlay/Session/Flows/NavigationFlows.h"
#include "Features/Overlay/Session/History/HistoryEditorDraft.h"
#include "Features/Overlay/Views/ActiveOverlayFixture.h"
#include "Features/Overlay/Views/Alerts/ConfirmationAlert.h"
#include "Features/Overlay/Views/Common/StatusTextEditor.h"
#include "Features/Overlay/Views/History/HistoryListModel.h"
#include "Features/Overlay/Views/History/HistoryListView.h"
#include "Features/Overlay/Views/History/HistoryStatusEditor.h"
#include "Features/Overlay/Views/OverlayModalLayer.h"
#include "Features/Overlay/Views/RowInk.h"
#include "Features/Overlay/Views/Thread/StatusComposerOption.h"

#include <QAccessible>
#include <QLabel>
#include <QPushButton>

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

// What one row of the list shows.
struct Row {
    QString dateTime;
    bool latest;
    // Empty for a resolution, which has no turn.
    QString turn;
    QString body;
    bool placesUpdated;
    bool selected;
    // Whether the model enables the row; a resolution's row is not enabled.
    bool clickable;

    // Compares every field, so an expected list of rows pins all that a row shows.
    friend bool operator==(const Row&, const Row&) = default;
    // GoogleTest finds this by its name and argument and uses it to print rows in a failed
    // comparison.
    friend void PrintTo(const Row& row, std::ostream* out) {
        *out << row.dateTime.toStdString() << (row.latest ? " Latest" : "") << " " << row.turn.toStdString()
             << " | " << row.body.toStdString() << (row.placesUpdated ? " [Places updated]" : "")
             << (row.selected ? " (selected)" : "") << (row.clickable ? "" : " (not clickable)");
    }
};

// A thread that was resolved and reopened: "Started" (mine), the resolution, "Reopened" (waiting) and the
// latest "Shipped **v2**" (mine), which also changed the Places.
class ThreadHistoryViewTest : public ActiveOverlayTest {
protected:
    void SetUp() override {
        // The timeline is given oldest first and the list shows it newest first: row 0 is
        // "Shipped", row 1 "Reopened", row 2 the resolution and row 3 "Started". The tests below
        // use these numbers.
        thread = workThread(QUuid::createUuid(), u"Launch"_s,
                            {update(startedID, berlin(2026, 3, 9, 9), u"Started"_s, ThreadTurn::mine),
                             resolution(resolvedID, berlin(2026, 3, 9, 17, 30)),
                             update(reopenedID, berlin(2026, 3, 10, 9), u"Reopened"_s, ThreadTurn::theirs),
                             update(latestID, berlin(2026, 3, 10, 11), u"Shipped **v2**"_s, ThreadTurn::mine,
                                    QList<ThreadReference>{})});
        // The latest status was made with an empty list as the Places before it, so this one Place
        // is its change.
        thread.references = {makePlace(u"Release notes"_s)};
        build({thread});
        session->navigationFlows().openThread(thread.id);
        settle();
    }

    // Null until History has been opened. The list and the editor are reached through it, so they
    // may only be asked for after that.
    ThreadHistoryView* panel() const { return view->findChild<ThreadHistoryView*>(); }
    HistoryListView* list() const { return panel()->list(); }
    // Null while the panel shows its list.
    HistoryStatusEditor* editor() const { return panel()->editor(); }
    ConfirmationAlert* alert() const { return view->findChild<ConfirmationAlert*>(); }

    QList<Row> rows() const {
        const HistoryListModel& model = list()->history();
        QList<Row> shown;
        for (int row = 0; row < model.rowCount(); ++row) {
            const HistoryListModel::Item& item = model.item(row);
            const ThreadEvent::Update* update = item.update();
            // The narrow no-break space before AM and PM becomes a plain one, so that the expected
            // times can be written with ordinary spaces. The body is the text as drawn, without
            // its Markdown marks: "Shipped v2".
            shown.append(
                {QString(item.dateTime).replace(QChar(0x202F), u' '), item.latest,
                 update ? (update->turn == ThreadTurn::mine ? u"My turn"_s : u"Waiting"_s) : QString(),
                 item.body.text, item.changedPlaces(), item.selected,
                 model.flags(model.index(row)).testFlag(Qt::ItemIsEnabled)});
        }
        return shown;
    }

    // The status as it was written, Markdown marks included, unlike the body in rows. Empty when
    // nothing is selected.
    QString selectedText() const {
        const std::optional<ThreadEvent::Update> selected = session->history().selectedStatus();
        return selected ? selected->text : QString();
    }

    // The footer's first hint: "Edit" on the list, "Save changes" in the editor.
    CommandHint* primaryHint() const {
        // Takes the first hint in child order that is not "Actions", whatever its title is, so the
        // tests can check that title.
        for (CommandHint* hint : panel()->findChildren<CommandHint*>()) {
            if (hint->title() != u"Actions"_s) {
                return hint;
            }
        }
        return nullptr;
    }

    // Relies on the header's title being the panel's first label in child order.
    QString titleText() const { return panel()->findChildren<QLabel*>().first()->text(); }

    QStringList visibleTexts(const QWidget& widget) const {
        QStringList texts;
        for (const QLabel* label : widget.findChildren<QLabel*>()) {
            // Asks about visibility within the given widget, so labels in a hidden part of it are
            // left out even though they still exist.
            if (label->isVisibleTo(&widget) && !label->text().isEmpty()) {
                texts << label->text();
            }
        }
        return texts;
    }

    void clickRow(int row, bool twice = false) {
        // The click goes to the middle of the row in the viewport's coordinates, so the row has to
        // be scrolled into sight.
        const QPoint point = list()->visualRect(list()->model()->index(row, 0)).center();
        QTest::mouseClick(list()->viewport(), Qt::LeftButton, Qt::NoModifier, point);
        // The second press of a double click arrives as the double click itself.
        if (twice) {
            QTest::mouseDClick(list()->viewport(), Qt::LeftButton, Qt::NoModifier, point);
            QTest::mouseRelease(list()->viewport(), Qt::LeftButton, Qt::NoModifier, point);
        }
        settle();
    }

    // Gives the text the store has for a status, or "(gone)" when the timeline no longer has that
    // event. The ID must be a status's, since a resolution has no text to return, and the thread
    // itself must still be stored.
    QString savedText(const QUuid& id) const {
        const std::optional<WorkThread> saved = store->thread(thread.id);
        for (const ThreadEvent& event : saved->timeline) {
            if (event.id() == id) {
                return event.update()->text;
            }
        }
        return u"(gone)"_s;
    }

    const QUuid startedID = QUuid::createUuid();
    const QUuid resolvedID = QUuid::createUuid();
    const QUuid reopenedID = QUuid::createUuid();
    const QUuid latestID = QUuid::createUuid();
    WorkThread thread;
};

const Keystroke history{Qt::Key_H, Qt::ControlModifier};
const Keystroke down{Qt::Key_Down};
const Keystroke enter{Qt::Key_Return};
const Keystroke escape{Qt::Key_Escape};

TEST_F(ThreadHistoryViewTest, ListsEveryEventNewestFirstWithTheLatestStatusSelected) {
    press(history);
    ASSERT_NE(panel(), nullptr);
    EXPECT_EQ(titleText(), u"History"_s);
    EXPECT_EQ(panel()->accessibleName(), u"History"_s);
    EXPECT_TRUE(visibleTexts(*panel()).contains(u"Launch"_s)) << "the thread's title under the header";
    EXPECT_EQ(rows(),
              (QList<Row>{
                  {u"Mar 10, 2026, 11:00 AM"_s, true, u"My turn"_s, u"Shipped v2"_s, true, true, true},
                  {u"Mar 10, 2026, 9:00 AM"_s, false, u"Waiting"_s, u"Reopened"_s, false, false, true},
                  {u"Mar 9, 2026, 5:30 PM"_s, false, QString(), u"Resolved"_s, false, false, false},
                  {u"Mar 9, 2026, 9:00 AM"_s, false, u"My turn"_s, u"Started"_s, false, false, true},
              }));
    EXPECT_EQ(primaryHint()->title(), u"Edit"_s);
    EXPECT_TRUE(primaryHint()->isEnabled());
}

// The newest event of a resolved thread is its resolution: no row is the latest status.
TEST_F(ThreadHistoryViewTest, AResolvedThreadHasNoLatestStatus) {
    // Adds a resolution as the fifth and newest event, which moves "Shipped" from row 0 to row 1.
    resolveInStore(thread.id);
    press(history);
    const QList<Row> shown = rows();
    ASSERT_EQ(shown.size(), 5);
    EXPECT_EQ(shown.first().body, u"Resolved"_s);
    EXPECT_FALSE(shown.first().clickable);
    EXPECT_TRUE(std::ranges::none_of(shown, &Row::latest));
    EXPECT_TRUE(shown.at(1).selected) << "the newest status is selected, not the resolution";
}

TEST_F(ThreadHistoryViewTest, KeysAndClicksMoveTheSelectionAndTheEditorOpensOnIt) {
    press(history);
    // The first press goes from row 0 to row 1, the second passes over row 2 and lands on row 3.
    press({down, down});
    EXPECT_EQ(selectedText(), u"Started"_s) << "the resolution is passed over";
    EXPECT_EQ(rows().at(3).selected, true);

    clickRow(2);
    EXPECT_EQ(selectedText(), u"Started"_s) << "a resolution takes no click";
    clickRow(1);
    EXPECT_EQ(selectedText(), u"Reopened"_s);

    // With the selection cleared, the hint for editing has nothing to act on.
    session->history().select(std::nullopt);
    settle();
    EXPECT_FALSE(primaryHint()->isEnabled()) << "nothing to edit";

    clickRow(3, true);
    ASSERT_NE(editor(), nullptr) << "a double click opens the editor on the row it selects";
    EXPECT_EQ(session->history().editorDraft()->eventID(), startedID);
    EXPECT_EQ(titleText(), u"Edit status"_s);
    EXPECT_EQ(panel()->accessibleName(), u"Edit status"_s);
    EXPECT_FALSE(list()->isVisible());
}

// A screen reader is offered "Edit status" on each status (not on a resolution), which selects the status
// and opens the editor on it, as a double click does.
TEST_F(ThreadHistoryViewTest, EachStatusOffersAScreenReaderEditStatus) {
    press(history);
    QAccessibleInterface* listFace = QAccessible::queryAccessibleInterface(list());
    ASSERT_TRUE(listFace);
    ASSERT_EQ(listFace->childCount(), 4);
    QList<QStringList> actions;
    for (int row = 0; row < listFace->childCount(); ++row) {
        // A row without an action interface and one with no action names both count as offering
        // nothing.
        QAccessibleActionInterface* action = listFace->child(row)->actionInterface();
        actions.append(action ? action->actionNames() : QStringList());
    }
    const QStringList edit{u"Edit status"_s};
    EXPECT_EQ(actions, (QList<QStringList>{edit, edit, {}, edit}));

    // Row 3 is not the selected one, so the checks below show that the action moved the selection
    // as well as opening the editor.
    listFace->child(3)->actionInterface()->doAction(u"Edit status"_s);
    settle();
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(session->history().editorDraft()->eventID(), startedID);
    EXPECT_EQ(session->history().selectedID(), startedID);
}

// A long history stops at the panel's height less its header and footer and scrolls to the selection; the
// list never gets shorter than 100.
TEST_F(ThreadHistoryViewTest, ALongHistoryScrollsWithinThePanel) {
    QList<ThreadEvent> earlier;
    for (int minute = 1; minute <= 30; ++minute) {
        earlier.append(update(QUuid::createUuid(), berlin(2026, 3, 1, 9, minute),
                              u"Earlier status %1"_s.arg(minute), ThreadTurn::theirs));
    }
    thread.timeline = earlier + thread.timeline;
    // The overlay from SetUp shows the short thread, so it is built again with all 34 events and
    // the thread is opened anew.
    build({thread});
    session->navigationFlows().openThread(thread.id);
    settle();
    press(history);
    const int most = panel()->maximumHeight();
    ASSERT_LT(most, QWIDGETSIZE_MAX) << "the modal layer bounds the panel";
    // Header and footer take 135. A panel of at most 500 would leave the list 365, while one of
    // 200 would leave 65 and the list stays at 100.
    EXPECT_EQ(list()->height(), std::max(most - 135, 100));
    EXPECT_GT(list()->contentHeight(), list()->height());

    // Opening selects the newest status in row 0, so one step back wraps to the last row.
    press(Keystroke{Qt::Key_Backtab, Qt::ShiftModifier});
    EXPECT_EQ(selectedText(), u"Earlier status 1"_s) << "Shift+Tab wraps to the oldest";
    const QRect selected = list()->visualRect(list()->model()->index(list()->model()->rowCount() - 1, 0));
    EXPECT_TRUE(list()->viewport()->rect().contains(selected)) << "the oldest status was scrolled into sight";

    // Leaves 65 for the list, which is under its lower limit, so the hint must be 100.
    panel()->setMaximumHeight(200);
    settle();
    EXPECT_EQ(list()->sizeHint().height(), 100);
}

// Statuses that wrap to several lines, in a list long enough to scroll: every row holds what it draws, with
// the same room under its text as any other.
TEST_F(ThreadHistoryViewTest, RowsWithWrappedTextHoldAllTheyDrawAndKeepTheirSpacing) {
    QList<ThreadEvent> earlier;
    // Lengths around every line break the list's two widths (with and without its scroll bar) could make.
    const QString words = QStringList(40, u"wrapped words of a long status"_s).join(u' ');
    // Cuts the text at 44 to 240 characters in steps of four. The joined words are over 1200
    // characters long, so each cut has its full length.
    for (int minute = 1; minute <= 50; ++minute) {
        earlier.append(update(QUuid::createUuid(), berlin(2026, 3, 1, 9, minute), words.left(40 + 4 * minute),
                              minute % 2 ? ThreadTurn::mine : ThreadTurn::theirs));
    }
    for (const QString& text :
         {u"first line\nsecond line\n\nafter a blank line"_s,
          u"**bold** and `code` and 🎉 and ✅ in one status that goes on long enough to wrap"_s,
          u"- one\n- two\n- three"_s, u"東京 Ελλάδα Москва São Paulo Kraków façade"_s}) {
        // The list already has 50 entries, so these get the minutes 50 to 53 and stay within the
        // hour. Up to ten texts fit this way.
        earlier.append(update(QUuid::createUuid(), berlin(2026, 3, 2, 9, int(earlier.size())), text));
    }
    thread.timeline = earlier + thread.timeline;
    build({thread});
    session->navigationFlows().openThread(thread.id);
    settle();
    press(history);
    ASSERT_GT(list()->contentHeight(), list()->height()) << "the list scrolls";
    const HistoryListModel& model = list()->history();
    std::optional<int> spacing;
    for (int row = 0; row < model.rowCount(); ++row) {
        if (model.item(row).selected) {
            continue;
        }
        const std::optional<RowInk> ink = rowInk(*list(), model.index(row));
        ASSERT_TRUE(ink) << row;
        EXPECT_EQ(ink->linesOutside, 0) << "row " << row << " of " << ink->height << " points";
        // The room under the text is compared only between plain statuses: the last row,
        // resolutions and statuses that changed Places are left out, though they too must hold all
        // they draw.
        if (row + 1 < model.rowCount() && model.item(row).update() && !model.item(row).changedPlaces()) {
            // The first row that qualifies sets the measure and keeps it; each later one may
            // differ from it by at most 3.
            spacing = spacing.value_or(ink->blankBelow);
            EXPECT_NEAR(ink->blankBelow, *spacing, 3) << "row " << row;
        }
    }
}

TEST_F(ThreadHistoryViewTest, ReturnEditsTheLatestStatusAndReturnSavesIt) {
    // No selection is needed in between, as History opens on the latest status.
    press({history, enter});
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(keyboardHolder(), editor()->textEditor()) << "the status text takes the keyboard";
    EXPECT_EQ(editor()->textEditor()->toPlainText(), u"Shipped **v2**"_s);
    EXPECT_FALSE(primaryHint()->isEnabled()) << "nothing to save yet";
    EXPECT_EQ(primaryHint()->title(), u"Save changes"_s);
    // On the latest status the turn can change.
    EXPECT_TRUE(visibleTexts(*editor()).contains(u"Tab to switch"_s));
    EXPECT_FALSE(
        visibleTexts(*editor()).contains(u"Responsibility can only be changed on the latest status."_s));

    // Inside the editor Tab switches the turn and does not move the keyboard on to the next
    // widget.
    press(Keystroke{Qt::Key_Tab});
    const QList<StatusComposerOption*> options = editor()->findChildren<StatusComposerOption*>();
    ASSERT_EQ(options.size(), 2);
    EXPECT_TRUE(options.at(1)->isSelected()) << "Tab chose Waiting";
    EXPECT_EQ(keyboardHolder(), editor()->textEditor()) << "and left the keyboard in the text";
    // The first option is "My turn", the saved turn, so the draft equals the stored status again
    // and saving is off.
    QTest::mouseClick(options.at(0), Qt::LeftButton);
    settle();
    EXPECT_EQ(session->history().editorDraft()->turn(), ThreadTurn::mine);
    EXPECT_FALSE(primaryHint()->isEnabled()) << "back to the saved status";

    // Goes in at the end of the text, where the caret stands when the editor opens.
    type(u" today"_s);
    EXPECT_TRUE(primaryHint()->isEnabled());
    press(enter);
    EXPECT_EQ(savedText(latestID), u"Shipped **v2** today"_s);
    EXPECT_EQ(editor(), nullptr) << "back to the list";
    EXPECT_TRUE(list()->isVisible());
    EXPECT_EQ(selectedText(), u"Shipped **v2** today"_s) << "the selection stays on the edited status";
}

TEST_F(ThreadHistoryViewTest, AnOlderStatusKeepsItsTurn) {
    // One step down from the latest is "Reopened", which is waiting.
    press({history, down, enter});
    ASSERT_NE(editor(), nullptr);
    const QStringList texts = visibleTexts(*editor());
    EXPECT_TRUE(texts.contains(u"Waiting"_s)) << texts.join(u", ").toStdString();
    EXPECT_TRUE(texts.contains(u"Responsibility can only be changed on the latest status."_s));
    EXPECT_FALSE(texts.contains(u"Tab to switch"_s));
    // The turn is fixed here, so Tab leaves both it and the draft unchanged and there is nothing
    // to save.
    press(Keystroke{Qt::Key_Tab});
    EXPECT_EQ(session->history().editorDraft()->turn(), ThreadTurn::theirs);
    EXPECT_FALSE(primaryHint()->isEnabled());
}

TEST_F(ThreadHistoryViewTest, RevertingPlacesIsNotedUnderTheText) {
    press({history, enter});
    const QString note = u"Places changes will be reverted"_s;
    EXPECT_FALSE(visibleTexts(*editor()).contains(note));
    // Pressed once it marks the Places for reverting, pressed again it takes the mark back.
    press(Keystroke{Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier});
    EXPECT_TRUE(visibleTexts(*editor()).contains(note));
    EXPECT_TRUE(primaryHint()->isEnabled()) << "reverting alone is worth saving";
    press(Keystroke{Qt::Key_P, Qt::ControlModifier | Qt::ShiftModifier});
    EXPECT_FALSE(visibleTexts(*editor()).contains(note));
}

TEST_F(ThreadHistoryViewTest, ABlankStatusCannotBeSavedAndARefusedSaveShowsItsError) {
    press({history, enter});
    editor()->textEditor()->selectAll();
    press(Keystroke{Qt::Key_Backspace});
    // The draft differs from the saved text but holds only spaces, and that is what keeps it from
    // being saved.
    type(u"  "_s);
    EXPECT_FALSE(primaryHint()->isEnabled());
    press(enter);
    EXPECT_NE(editor(), nullptr) << "nothing was saved";

    // The text is no longer blank, so from here only the failing store stands in the way of
    // saving.
    type(u"Fixed"_s);
    failWrites();
    press(enter);
    ASSERT_NE(editor(), nullptr) << "a failed save keeps the editor";
    EXPECT_TRUE(visibleTexts(*panel()).contains(u"The change could not be saved. Please try again."_s));
    // The store keeps the old text while the editor stays open with the new one.
    EXPECT_EQ(savedText(latestID), u"Shipped **v2**"_s);
}

TEST_F(ThreadHistoryViewTest, EscapeAsksBeforeDiscardingAnEdit) {
    press({history, enter});
    // One character makes the draft differ from the saved status, which is what brings up the
    // question.
    type(u"!"_s);
    press(escape);
    ASSERT_TRUE(alert()->isVisible());
    EXPECT_EQ(alert()->title(), u"Discard changes to this status?"_s);
    // Escape in the question answers Keep Editing; it does not close the editor behind it.
    press(escape);
    EXPECT_TRUE(alert()->isHidden());
    ASSERT_NE(editor(), nullptr) << "Keep Editing keeps the draft";
    EXPECT_EQ(editor()->textEditor()->toPlainText(), u"Shipped **v2**!"_s);
    EXPECT_EQ(keyboardHolder(), editor()->textEditor());

    // Escape asks again and Return confirms, so only the editor closes and History stays open.
    press({escape, enter});
    EXPECT_EQ(editor(), nullptr) << "Discard Changes goes back to the list";
    EXPECT_TRUE(session->isToolOpen(OverlayTool::Kind::history));
    EXPECT_EQ(savedText(latestID), u"Shipped **v2**"_s);

    // Return opens the editor on the selected status again, and with no change Escape goes
    // straight back to the list.
    press({enter, escape});
    EXPECT_TRUE(session->isToolOpen(OverlayTool::Kind::history)) << "an unchanged edit leaves without asking";
    EXPECT_TRUE(alert()->isHidden());
}

TEST_F(ThreadHistoryViewTest, OnlyTheLatestStatusIsDeletedAndOnlyWhenConfirmed) {
    press({history, down});
    press(Keystroke{Qt::Key_Backspace, Qt::ControlModifier});
    EXPECT_TRUE(alert()->isHidden()) << "an older status cannot go";

    // Back to row 0, the only status that may be deleted.
    press(Keystroke{Qt::Key_Up});
    press(Keystroke{Qt::Key_Backspace, Qt::ControlModifier});
    ASSERT_TRUE(alert()->isVisible());
    EXPECT_EQ(alert()->title(), u"Delete this status?"_s);
    // Escape in the question leaves the status in the store; the next two presses ask again and
    // confirm.
    press(escape);
    EXPECT_EQ(savedText(latestID), u"Shipped **v2**"_s);

    press(Keystroke{Qt::Key_Backspace, Qt::ControlModifier});
    press(enter);
    EXPECT_EQ(savedText(latestID), u"(gone)"_s);
    // Deleting a status also takes back its change to the Places: "Release notes" goes and the
    // empty list from before it returns.
    EXPECT_TRUE(store->thread(thread.id)->references.isEmpty()) << "the Places from before it came back";
    EXPECT_EQ(rows().first().body, u"Reopened"_s);
    // The next older event is a status, so it becomes the latest and takes the selection.
    EXPECT_TRUE(rows().first().latest && rows().first().selected);

    press(Keystroke{Qt::Key_Z, Qt::ControlModifier});
    // Found by the same ID, so undo restores the event itself and not a copy under a new ID.
    EXPECT_EQ(savedText(latestID), u"Shipped **v2**"_s) << "undo brings it back";
    EXPECT_EQ(rows().first().body, u"Shipped v2"_s);
}

} // namespace
} // namespace vorla::testing

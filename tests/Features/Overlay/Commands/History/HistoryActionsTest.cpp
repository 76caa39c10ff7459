/*
 * Checks the rows that the History commands list for the palette, first in the list of statuses
 * and then in the status editor, and what running a row does to the session, the focus and the
 * store. A test sets the selection or opens the editor, then reads the rows afresh, since they
 * depend on the session's state at that moment. Rows are compared as plain HistoryRow values,
 * while their operations are checked by running them. The last test bypasses the rows and calls
 * the editing commands directly.
 */
#include "Features/Overlay/Commands/OverlayCommandsFixture.h"
#include "Features/Overlay/Session/Flows/HistoryFlows.h"
#include "Features/Overlay/Session/History/HistoryEditor.h"
#include "Features/Overlay/Session/History/HistoryEditorDraft.h"

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

// What the palette shows of a row: its id, title, key, detail and whether it can run.
struct HistoryRow {
    QString id;
    QString title;
    QString shortcut;
    QString detail;
    bool enabled;

    // Memberwise equality lets a whole list of rows be checked in one EXPECT_EQ, so a missing,
    // extra or reordered row fails too.
    friend bool operator==(const HistoryRow&, const HistoryRow&) = default;
    // GoogleTest finds this by argument-dependent lookup; without it a failed comparison would
    // print the raw bytes of a row.
    friend void PrintTo(const HistoryRow& row, std::ostream* out) {
        *out << row.id.toStdString() << ": " << row.title.toStdString() << " [" << row.shortcut.toStdString()
             << "] " << row.detail.toStdString() << (row.enabled ? "" : " disabled");
    }
};

// Drops each action's operation, which the tests check apart by running the row or testing perform
// for emptiness.
QList<HistoryRow> historyRows(const QList<OverlayAction>& actions) {
    QList<HistoryRow> result;
    for (const OverlayAction& action : actions) {
        result.append({action.id, action.title, action.shortcut, action.detail, action.enabled});
    }
    return result;
}

const QString turnReason = u"Responsibility can only be changed on the latest status."_s;
const QString deleteReason = u"Only the latest status can be deleted; keep at least one status."_s;

// A thread whose newest status "Shipped" changed its Places, over an older "Started", shown in History.
class HistoryActionsTest : public OverlayCommandsTest {
protected:
    void SetUp() override {
        // The newest update is given a list of Places, an empty one, while the thread holds one
        // Place below; the older update is given no list. The revertPlaces row depends on this
        // difference.
        thread = workThread(QUuid::createUuid(), u"Launch"_s,
                            {update(olderID, now.addingSeconds(-600), u"Started"_s, ThreadTurn::mine),
                             update(latestID, now.addingSeconds(-60), u"Shipped"_s, ThreadTurn::mine,
                                    QList<ThreadReference>{})});
        thread.references = {makePlace(u"Release notes"_s)};
        // The thread has to be complete before start receives it, and started before it can be
        // opened by its id.
        start({thread});
        commands().open(thread.id);
        commands().history().show();
    }

    QList<HistoryRow> shown() { return historyRows(commands().history().actions()); }

    // Fetches the actions again on each call, so a row read after a run shows the new state. An id
    // that is not listed gives a default OverlayAction rather than a dereferenced end(), so a
    // title check fails instead of crashing.
    OverlayAction row(const QString& id) {
        const QList<OverlayAction> actions = commands().history().actions();
        const auto found = std::ranges::find(actions, id, &OverlayAction::id);
        return found == actions.end() ? OverlayAction{} : *found;
    }

    const QUuid olderID = QUuid::createUuid();
    const QUuid latestID = QUuid::createUuid();
    WorkThread thread;
};

TEST_F(HistoryActionsTest, TheHistoryToolOffersEditingDeletingAndItsKeys) {
    // The deletion reason also decides whether that row is enabled: an empty one means it can run,
    // so listRows(true, deleteReason) expects editing on and deleting off with its reason shown.
    const auto listRows = [](bool editable, const QString& deletion) {
        return QList<HistoryRow>{
            {u"editStatus"_s, u"Edit status"_s, u"↩"_s, QString(), editable},
            {u"deleteStatus"_s, u"Delete latest status…"_s, u"⌘⌫"_s, deletion, deletion.isEmpty()},
            {u"navigateHistory"_s, u"Select a status"_s, u"↑↓ / ⇥"_s,
             u"Tab and Shift+Tab cycle through statuses."_s, true},
            {u"back"_s, u"Back to thread"_s, u"esc"_s, QString(), true},
        };
    };
    const struct {
        const char* name;
        std::optional<QUuid> selected;
        QList<HistoryRow> rows;
    } cases[] = {
        {"the latest status", latestID, listRows(true, QString())},
        {"an older status", olderID, listRows(true, deleteReason)},
        // Nothing selected: editing is off without a reason.
        {"no status", std::nullopt, listRows(false, deleteReason)},
    };
    // The cases can share one session because each sets the whole selection itself.
    for (const auto& test : cases) {
        session->history().select(test.selected);
        EXPECT_EQ(shown(), test.rows) << test.name;
    }
    EXPECT_FALSE(row(u"navigateHistory"_s).perform) << "the keys row only explains them";
}

TEST_F(HistoryActionsTest, TheEditorOffersRevertingPlacesOnlyOnTheLatestUpdateThatChangedThem) {
    session->historyFlows().showStatusEditor();
    // Save starts disabled because the draft still equals the stored status.
    const auto editorRows = [](const QString& revertTitle) {
        QList<HistoryRow> rows{
            {u"saveStatus"_s, u"Save changes"_s, u"↩"_s, QString(), false},
            {u"turn"_s, u"Switch to Waiting"_s, u"⇥"_s, QString(), true},
            {u"newLine"_s, u"Add a line to the status"_s, u"⇧↩"_s, QString(), true},
            {u"back"_s, u"Cancel editing"_s, u"esc"_s, QString(), true},
        };
        // Index 1 places the row between saveStatus and turn. The editor of an older status has no
        // such row.
        rows.insert(1, {u"revertPlaces"_s, revertTitle, u"⇧⌘P"_s,
                        u"Restore the Places from before this update when you save changes."_s, true});
        return rows;
    };
    EXPECT_EQ(shown(), editorRows(u"Revert Places changes"_s));

    // Running the row flips a choice held in the draft: its title then names the way back, and
    // nothing is stored until the save.
    row(u"revertPlaces"_s).run();
    QList<HistoryRow> reverting = editorRows(u"Keep Places changes"_s);
    reverting[0].enabled = true;
    EXPECT_EQ(shown(), reverting) << "reverting alone is a change worth saving";

    // The title names the turn the next run would choose, so going from mine to theirs changes it
    // from "Switch to Waiting" to "Switch to My turn".
    row(u"turn"_s).run();
    EXPECT_EQ(row(u"turn"_s).title, u"Switch to My turn"_s);
    EXPECT_EQ(session->history().editorDraft()->turn(), ThreadTurn::theirs);
}

TEST_F(HistoryActionsTest, TheEditorOfAnOlderStatusKeepsItsTurn) {
    // Selected before the editor opens, because the editor takes up the status selected at that
    // time.
    session->history().select(olderID);
    session->historyFlows().showStatusEditor();
    EXPECT_EQ(shown(), (QList<HistoryRow>{
                           {u"saveStatus"_s, u"Save changes"_s, u"↩"_s, QString(), false},
                           {u"turn"_s, u"Switch to Waiting"_s, u"⇥"_s, turnReason, false},
                           {u"newLine"_s, u"Add a line to the status"_s, u"⇧↩"_s, QString(), true},
                           {u"back"_s, u"Cancel editing"_s, u"esc"_s, QString(), true},
                       }));
    // The row is enabled but has no operation: it explains a key, as navigateHistory does in the
    // list.
    EXPECT_FALSE(row(u"newLine"_s).perform);
}

TEST_F(HistoryActionsTest, RowsRunWhatTheirKeysRun) {
    // No selection is made first, so this also shows that History opens with the latest status
    // selected, the one that can be deleted.
    row(u"deleteStatus"_s).run();
    EXPECT_EQ(session->confirmation(), OverlayConfirmation::deleteStatus);
    // Takes the question away without answering it, so the next step starts with none pending.
    session->setConfirmation(std::nullopt);

    row(u"editStatus"_s).run();
    ASSERT_TRUE(session->isToolOpen(OverlayTool::Kind::historyEditor));
    // The draft has to differ from the stored "Shipped", or going back would close the editor
    // without asking.
    session->history().editorDraft()->setInput(OverlayTextInput::caretAtEnd(u"Shipped to everyone"_s));
    row(u"back"_s).run();
    EXPECT_EQ(session->confirmation(), OverlayConfirmation::discardHistory) << "asks before losing the edit";
    session->setConfirmation(std::nullopt);

    // Set by hand so that the check after the save can see the focus being cleared.
    focus.setField(OverlayField::historyStatus);
    row(u"saveStatus"_s).run();
    EXPECT_TRUE(session->isToolOpen(OverlayTool::Kind::history));
    EXPECT_EQ(focus.field(), std::nullopt);
    // The timeline runs from oldest to newest, so its last event is the edited status.
    EXPECT_EQ(store->thread(thread.id)->timeline.last().update()->text, u"Shipped to everyone"_s);

    row(u"back"_s).run();
    EXPECT_FALSE(session->tool()) << "back to the thread";
}

TEST_F(HistoryActionsTest, TheStatusEditorsTextAndTurnChangeThroughTheCommandsWhileItIsOpen) {
    // History is open here but its editor is not, so there is no draft for either command to
    // change.
    commands().history().editStatus(OverlayTextInput::caretAtEnd(u"Nowhere"_s));
    commands().history().chooseTurn(ThreadTurn::theirs);
    EXPECT_FALSE(session->history().editorDraft()) << "no editor to change, and none opened";

    session->history().select(latestID);
    session->historyFlows().showStatusEditor();
    commands().history().editStatus(OverlayTextInput::caretAtEnd(u"Shipped to everyone"_s));
    commands().history().chooseTurn(ThreadTurn::theirs);
    const HistoryEditorDraft* draft = session->history().editorDraft();
    ASSERT_TRUE(draft);
    EXPECT_EQ(draft->input().text, u"Shipped to everyone"_s);
    EXPECT_EQ(draft->turn(), ThreadTurn::theirs);
}

} // namespace
} // namespace vorla::testing

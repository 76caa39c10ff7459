/*
 * Checks the Place commands from both ends: the rows they offer, and what running a row does to
 * the session, the focused field and the pasteboard. The fixture opens a thread with four Places
 * and shows the Places tool, so tests begin from that state. Commands are reached through
 * commands(), while results are read from session, focus and pasteboard. Moves and removals act on
 * a draft of the Places that a reset can drop again. Steps inside a test often build on what the
 * step before left behind, so their order matters.
 */
#include "Features/Overlay/Commands/ActionIDs.h"
#include "Features/Overlay/Commands/OverlayCommandsFixture.h"
#include "Features/Overlay/Session/Flows/ComposerFlows.h"
#include "Features/Overlay/Session/Flows/NavigationFlows.h"
#include "Features/Overlay/Session/Flows/PlacesFlows.h"
#include "Features/Overlay/Session/Places/PlaceEditorDraft.h"
#include "Features/Overlay/Session/Places/PlacesEditor.h"

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

// The part of an action that is compared as a whole list. An action's id, detail and run are left
// out and checked separately where they matter.
struct PlaceRow {
    QString title;
    QString shortcut;
    bool enabled;

    friend bool operator==(const PlaceRow&, const PlaceRow&) = default;
    // GoogleTest finds this through argument-dependent lookup when a comparison fails, also for
    // rows inside a QList. A disabled row prints as "Move place up [⌘↑] disabled", an enabled one
    // without the last word.
    friend void PrintTo(const PlaceRow& row, std::ostream* out) {
        *out << row.title.toStdString() << " [" << row.shortcut.toStdString() << "]"
             << (row.enabled ? "" : " disabled");
    }
};

// Keeps the order of the actions, so a comparison fails for a moved row as well as for a missing
// one.
QList<PlaceRow> placeRows(const QList<OverlayAction>& actions) {
    QList<PlaceRow> result;
    for (const OverlayAction& action : actions) {
        result.append({action.title, action.shortcut, action.enabled});
    }
    return result;
}

// One thread whose saved Places are a web link, a thread link, a note and a title-only Place, in that order.
class PlaceCommandsTest : public OverlayCommandsTest {
protected:
    // The order follows the ids: other must exist before link can store its id, and the four
    // Places before owner can hold them. The Places tool is shown last, once owner is the open
    // thread.
    void SetUp() override {
        other = makeThread(u"Other"_s, ThreadTurn::mine, now.addingSeconds(-500));
        web = makePlace(u"Spec"_s, u"https://example.com/spec"_s);
        // The empty value together with a thread id is what makes this a thread link.
        link = makePlace(u"Other"_s, QString(), other.id);
        note = makePlace(u"Room"_s, u"Building 4, room 12"_s);
        bare = makePlace(u"Someone to ask"_s);
        owner = makeThread(u"Owner"_s, ThreadTurn::mine, now.addingSeconds(-300), {web, link, note, bare});
        start({owner, other});
        commands().open(owner.id);
        commands().places().showPlaces();
    }

    WorkThread other;
    WorkThread owner;
    ThreadReference web;
    ThreadReference link;
    ThreadReference note;
    ThreadReference bare;
};

// The enabled state of the move rows depends on position: web is first and cannot move up, bare is
// last and cannot move down, and the two between them can do both. A note has nothing to open, so
// its copy row takes ⌘↩ besides ⌘C.
TEST_F(PlaceCommandsTest, EachKindOfPlaceGetsItsOwnRows) {
    const struct {
        const char* name;
        ThreadReference place;
        QList<PlaceRow> rows;
    } cases[] = {
        {"web link",
         web,
         {{u"Edit place"_s, u"↩"_s, true},
          {u"Copy value"_s, u"⌘C"_s, true},
          {u"Open place"_s, u"⌘↩"_s, true},
          {u"Fetch page title"_s, {}, true},
          {u"Move place up"_s, u"⌘↑"_s, false},
          {u"Move place down"_s, u"⌘↓"_s, true},
          {u"Remove place"_s, u"⌘⌫"_s, true}}},
        {"thread link",
         link,
         {{u"Edit place"_s, u"↩"_s, true},
          {u"Copy thread"_s, u"⌘C"_s, true},
          {u"Open thread"_s, u"⌘↩"_s, true},
          {u"Move place up"_s, u"⌘↑"_s, true},
          {u"Move place down"_s, u"⌘↓"_s, true},
          {u"Remove place"_s, u"⌘⌫"_s, true}}},
        {"note",
         note,
         {{u"Edit place"_s, u"↩"_s, true},
          {u"Copy value"_s, u"⌘↩ / ⌘C"_s, true},
          {u"Move place up"_s, u"⌘↑"_s, true},
          {u"Move place down"_s, u"⌘↓"_s, true},
          {u"Remove place"_s, u"⌘⌫"_s, true}}},
        {"title only",
         bare,
         {{u"Edit place"_s, u"↩"_s, true},
          {u"Move place up"_s, u"⌘↑"_s, true},
          {u"Move place down"_s, u"⌘↓"_s, false},
          {u"Remove place"_s, u"⌘⌫"_s, true}}},
    };
    for (const auto& testCase : cases) {
        EXPECT_EQ(placeRows(commands().places().placeActions(testCase.place)), testCase.rows)
            << testCase.name;
    }
    const QList<OverlayAction> first = commands().places().placeActions(web);
    // Index 4 is "Move place up" for a web link, because the fetch row sits at 3. The title-only
    // Place has no copy, open or fetch row, so its "Move place down" is already at 2.
    EXPECT_EQ(first.at(4).detail, u"Already the first place."_s);
    EXPECT_EQ(commands().places().placeActions(bare).at(2).detail, u"Already the last place."_s);
    // The web link has the longest list of the four kinds, which makes it the one to pin the ids
    // on. They stand in the same order as its titles in the table.
    QStringList ids;
    for (const OverlayAction& action : first) {
        ids.append(action.id);
    }
    EXPECT_EQ(ids, (QStringList{u"editPlace"_s, u"copyPlaceValue"_s, u"activatePlace"_s, u"pageTitle"_s,
                                u"moveUp"_s, u"moveDown"_s, u"removePlace"_s}));
}

// The scheme decides. http and https get a fetch row, in capitals too, while mailto and file
// addresses can be opened but have no page title to fetch.
TEST_F(PlaceCommandsTest, OnlyWebAddressesFetchTitles) {
    const struct {
        const char16_t* value;
        bool opens;
        bool fetches;
    } cases[] = {
        {u"HTTPS://EXAMPLE.COM/A", true, true},
        {u"http://example.com", true, true},
        {u"mailto:someone@example.com", true, false},
        {u"file:///home/me/notes.txt", true, false},
    };
    for (const auto& testCase : cases) {
        const QString value = QString::fromUtf16(testCase.value);
        const ThreadReference added = makePlace(u"P"_s, value);
        // The new Place is put into the draft before its rows are asked for, since it is not among
        // the Places the fixture saved.
        draftPlaces({added});
        QStringList ids;
        for (const OverlayAction& action : commands().places().placeActions(added)) {
            ids.append(action.id);
        }
        EXPECT_EQ(ids.contains(u"activatePlace"_s), testCase.opens) << value.toStdString();
        EXPECT_EQ(ids.contains(u"pageTitle"_s), testCase.fetches) << value.toStdString();
    }
}

// A removed Place stays known to the draft until the change is saved or reset. Restore uses the
// same ⌘⌫ as Remove, so pressing the key again undoes it.
TEST_F(PlaceCommandsTest, APlacePendingRemovalOffersOnlyItsRestore) {
    commands().places().removePlace(note.id);
    const QList<OverlayAction> rowsOfNote = commands().places().placeActions(note);
    ASSERT_EQ(placeRows(rowsOfNote), (QList<PlaceRow>{{u"Restore place"_s, u"⌘⌫"_s, true}}));
    EXPECT_EQ(rowsOfNote.first().id, u"restorePlace"_s);

    // Moves focus away first, so that the last check proves that restoring puts it on the Place's
    // row.
    focus.setField(OverlayField::search);
    rowsOfNote.first().run();
    EXPECT_FALSE(session->places().isPlaceRemoved(note.id));
    // The saved order is web, link, note, bare, so the note belongs at index 2.
    EXPECT_EQ(session->places().draftPlaces().at(2).id, note.id) << "back at its saved position";
    EXPECT_EQ(focus.field(), OverlayField::placeRow(note.id));
}

// Rows that would change the thread stay listed but are disabled, whereas copying and opening only
// read and remain enabled.
TEST_F(PlaceCommandsTest, AResolvedThreadKeepsOnlyCopyAndOpen) {
    ASSERT_TRUE(session->composerFlows().resolveThread(now));
    commands().open(owner.id);
    // link sits between two other Places, so both move rows are disabled by the resolved state and
    // not by its position.
    EXPECT_EQ(placeRows(commands().places().placeActions(link)),
              (QList<PlaceRow>{{u"Edit place"_s, u"↩"_s, false},
                               {u"Copy thread"_s, u"⌘C"_s, true},
                               {u"Open thread"_s, u"⌘↩"_s, true},
                               {u"Move place up"_s, u"⌘↑"_s, false},
                               {u"Move place down"_s, u"⌘↓"_s, false},
                               {u"Remove place"_s, u"⌘⌫"_s, false}}));
}

// The link still holds the id of the deleted thread. Its rows keep their places: index 1 is "Copy
// thread" and index 2 "Open thread", so copying is disabled rather than dropped.
TEST_F(PlaceCommandsTest, ALinkToADeletedThreadCannotBeCopiedButStillOpens) {
    deleteFromStore(other.id);
    const QList<OverlayAction> linkRows = commands().places().placeActions(link);
    EXPECT_FALSE(linkRows.at(1).enabled) << linkRows.at(1).title.toStdString();
    EXPECT_TRUE(linkRows.at(2).enabled) << linkRows.at(2).title.toStdString();
}

TEST_F(PlaceCommandsTest, RowsRunTheirPlaceOperations) {
    // web goes from index 0 to 1, giving link, web, note, bare.
    commands().places().placeAction(PlaceCommands::Command::moveDown, web).run();
    EXPECT_EQ(session->places().draftPlaces().at(1).id, web.id);

    // The first run brings web back to index 0. The second shows that running the operation at the
    // top changes nothing, even though the palette would show that row as disabled.
    commands().places().placeAction(PlaceCommands::Command::moveUp, web).run();
    commands().places().placeAction(PlaceCommands::Command::moveUp, web).run();
    EXPECT_EQ(session->places().draftPlaces().first().id, web.id) << "the first Place cannot move up";

    commands().places().placeAction(PlaceCommands::Command::copy, note).run();
    EXPECT_EQ(pasteboard.contents, u"Building 4, room 12"_s);

    // Kept for last because it leaves owner and shows the detail screen of other.
    commands().places().placeAction(PlaceCommands::Command::open, link).run();
    EXPECT_EQ(session->screen(), OverlayScreen::detail(other.id)) << "a thread link opens its thread";
}

TEST_F(PlaceCommandsTest, TheSelectedPlaceFollowsFocusOnAListedRow) {
    focus.setField(OverlayField::placeRow(note.id));
    EXPECT_EQ(commands().places().selectedPlace(), note);

    // The removal does not take the row out of the list, so the selection must still resolve to
    // the note.
    commands().places().removePlace(note.id);
    EXPECT_EQ(commands().places().selectedPlace(), note) << "a Place pending removal is still listed";

    // A row id that belongs to no listed Place selects nothing, just like a field outside the
    // list.
    focus.setField(OverlayField::placeRow(QUuid::createUuid()));
    EXPECT_FALSE(commands().places().selectedPlace());
    focus.setField(OverlayField::status);
    EXPECT_FALSE(commands().places().selectedPlace());
}

// Both commands act on the Place whose row has focus and do nothing when its rows would not allow
// it. The editor must stay closed until the last step, or the checks before it would prove
// nothing.
TEST_F(PlaceCommandsTest, EditAndCopyOfTheSelectedPlaceFollowTheRowRules) {
    focus.setField(OverlayField::status);
    commands().places().editSelectedPlace();
    EXPECT_FALSE(session->isToolOpen(OverlayTool::Kind::placeEditor)) << "no Places row has focus";

    focus.setField(OverlayField::placeRow(note.id));
    commands().places().copySelectedPlaceValue();
    EXPECT_EQ(pasteboard.contents, u"Building 4, room 12"_s);

    focus.setField(OverlayField::placeRow(bare.id));
    // The note's text is still on the pasteboard from the copy above. Without clearing it, a copy
    // that does nothing could not be told from one that leaves old contents.
    pasteboard.contents.reset();
    commands().places().copySelectedPlaceValue();
    EXPECT_FALSE(pasteboard.contents) << "nothing to copy";

    commands().places().removePlace(web.id);
    // Focus is set after the removal, so the refusal comes from the pending removal and not from a
    // missing selection.
    focus.setField(OverlayField::placeRow(web.id));
    commands().places().editSelectedPlace();
    EXPECT_FALSE(session->isToolOpen(OverlayTool::Kind::placeEditor)) << "a removed Place is not edited";

    focus.setField(OverlayField::placeRow(bare.id));
    commands().places().editSelectedPlace();
    ASSERT_TRUE(session->isToolOpen(OverlayTool::Kind::placeEditor));
    EXPECT_EQ(session->places().placeEditor()->placeID(), bare.id);
    // Editing moves focus to the value field, even for a Place that has only a title.
    EXPECT_EQ(focus.field(), OverlayField::placeValue);
}

TEST_F(PlaceCommandsTest, ResetsKeepFocusInThePlacesListOrReturnToTheStatus) {
    // Gives the Places reset something to undo, which is why its row is enabled.
    commands().places().removePlace(note.id);
    const QList<OverlayAction> resets = commands().thread().resetActions();
    ASSERT_EQ(resets.size(), 2);
    EXPECT_EQ(resets.at(0).id, u"resetPlaces"_s);
    EXPECT_EQ(resets.at(0).shortcut, u"⇧⌘P"_s);
    EXPECT_TRUE(resets.at(0).enabled);
    EXPECT_EQ(resets.at(1).id, u"resetComposer"_s);

    resets.at(0).run();
    EXPECT_FALSE(session->places().hasPlacesChanges());
    EXPECT_EQ(focus.field(), session->places().placesFocus()) << "the Places tool is open";

    // Leaves the Places tool, so the same reset now has no list to focus and goes to the status
    // field. The note is removed again because the first reset already restored it.
    session->navigationFlows().goBack();
    commands().places().removePlace(note.id);
    commands().places().resetPlaces();
    EXPECT_EQ(focus.field(), OverlayField::status);

    session->composer().setStatusInput(OverlayTextInput::caretAtEnd(u"Draft"_s));
    commands().thread().resetComposer();
    EXPECT_TRUE(session->composer().statusInput().text.isEmpty());
    EXPECT_EQ(focus.field(), OverlayField::status);
    // With nothing typed the composer reset keeps its place at index 1 and is disabled, not left
    // out.
    EXPECT_FALSE(commands().thread().resetActions().at(1).enabled) << "nothing left to reset";
}

// rowID and command must be inverses of each other. The list is written by hand, so a new command
// is covered only once it is added here.
TEST_F(PlaceCommandsTest, RowIDsNameTheirCommandsBothWays) {
    for (const auto command : {PlaceCommands::Command::edit, PlaceCommands::Command::copy,
                               PlaceCommands::Command::open, PlaceCommands::Command::fetchTitle,
                               PlaceCommands::Command::moveUp, PlaceCommands::Command::moveDown,
                               PlaceCommands::Command::remove, PlaceCommands::Command::restore}) {
        EXPECT_EQ(PlaceCommands::command(PlaceCommands::rowID(command)), command);
    }
    // The lookup is case-sensitive: "editPlace" names a command, "EditPlace" does not.
    EXPECT_FALSE(PlaceCommands::command(u"EditPlace"));
}

TEST_F(PlaceCommandsTest, ThePlacesToolsPaletteRowsFollowTheFocusedPlace) {
    // Without a focused row the palette has only the tool's own rows. The mid(3) below skips
    // addPlace and the two resets.
    focus.setField(std::nullopt);
    EXPECT_EQ(ids(commands().places().actions()),
              (QStringList{u"addPlace"_s, u"resetPlaces"_s, u"resetComposer"_s, u"navigate"_s,
                           u"numberedLinks"_s, u"paste"_s, u"back"_s}));
    EXPECT_EQ(placeRows(commands().places().actions().mid(3)),
              (QList<PlaceRow>{{u"Select a place"_s, u"↑↓ / J K"_s, true},
                               {u"Open or copy a numbered place"_s, u"1–9"_s, true},
                               {u"Paste places"_s, u"⌘V"_s, true},
                               {u"Back to status"_s, u"⌘P / esc"_s, true}}));

    focus.setField(OverlayField::placeRow(note.id));
    const QStringList withNote = ids(commands().places().actions());
    // The focused Place's rows go in directly after addPlace. A note has no open or fetch row, so
    // removePlace ends them at index 5.
    EXPECT_EQ(withNote.mid(0, 6), (QStringList{u"addPlace"_s, u"editPlace"_s, u"copyPlaceValue"_s,
                                               u"moveUp"_s, u"moveDown"_s, u"removePlace"_s}));

    // Runs addPlace while the note's row still has focus, which must not matter.
    commands().places().actions().first().run();
    EXPECT_TRUE(session->isToolOpen(OverlayTool::Kind::placeEditor)) << "Add place opens an empty editor";
}

// Adding stays visible but disabled, while both resets disappear from the list.
TEST_F(PlaceCommandsTest, AResolvedThreadsPlacesToolOffersNoAddingOrResets) {
    ASSERT_TRUE(session->composerFlows().resolveThread(now));
    commands().open(owner.id);
    commands().places().showPlaces();
    focus.setField(std::nullopt);
    const QList<OverlayAction> actions = commands().places().actions();
    EXPECT_EQ(ids(actions),
              (QStringList{u"addPlace"_s, u"navigate"_s, u"numberedLinks"_s, u"paste"_s, u"back"_s}));
    EXPECT_FALSE(actions.first().enabled);
}

TEST_F(PlaceCommandsTest, ThePlaceEditorsPaletteRowsSuitTheDraft) {
    // No Place is passed, so the editor starts with an empty draft, which cannot be saved yet.
    session->placesFlows().showPlaceEditor(std::nullopt);
    QList<OverlayAction> actions = commands().places().editorActions();
    EXPECT_EQ(ids(actions), (QStringList{u"savePlace"_s, u"icon"_s, u"fields"_s, u"return"_s, u"cancel"_s}));
    EXPECT_FALSE(actions.first().enabled);
    EXPECT_EQ(actions.first().detail, u"Enter a title or value first."_s);
    EXPECT_EQ(placeRows(actions.mid(1)),
              (QList<PlaceRow>{{u"Cycle icon"_s, u"⇧⌘I"_s, true},
                               {u"Switch between title and value"_s, u"⇥ / ⇧⇥"_s, true},
                               {u"Switch between title and value"_s, u"⇧↩"_s, true},
                               {u"Cancel editing"_s, u"esc"_s, true}}));
    // A value alone is enough to save. The rows are asked for again because the earlier list
    // describes the draft as it was.
    session->places().placeEditor()->setValue(u"x"_s);
    actions = commands().places().editorActions();
    EXPECT_TRUE(actions.first().enabled);
    EXPECT_TRUE(actions.first().detail.isEmpty());
    actions.at(4).run();
    EXPECT_EQ(session->confirmation(), OverlayConfirmation::discardPlace) << "a changed draft asks first";

    // Asking for confirmation left the editor open, so the question is cleared and the editor
    // closed before it is shown for the link.
    session->setConfirmation(std::nullopt);
    session->placesFlows().closePlaceEditor();
    session->placesFlows().showPlaceEditor(link);
    EXPECT_EQ(ids(commands().places().editorActions()),
              (QStringList{u"savePlace"_s, u"deletePlace"_s, u"cancel"_s}));
    // Index 1 is deletePlace, offered because a saved Place is being edited. It marks the link as
    // removed and returns to the Places tool.
    commands().places().editorActions().at(1).run();
    EXPECT_TRUE(session->places().isPlaceRemoved(link.id));
    EXPECT_TRUE(session->isToolOpen(OverlayTool::Kind::places));
}

TEST_F(PlaceCommandsTest, TheEditorsFieldsAndIconChangeThroughTheCommandsWhileItIsOpen) {
    // Without an open editor these calls must be ignored and must not create a draft.
    commands().places().editLabel(u"Nowhere"_s);
    commands().places().chooseIcon(PlaceIcon::code);
    EXPECT_FALSE(session->places().placeEditor()) << "no editor to change, and none opened";

    commands().places().showEditor(std::nullopt);
    commands().places().editLabel(u"Budget"_s);
    commands().places().editValue(u"https://example.com/budget"_s);
    commands().places().chooseIcon(PlaceIcon::checklist);
    const PlaceEditorDraft* draft = session->places().placeEditor();
    ASSERT_TRUE(draft);
    EXPECT_EQ(draft->label(), u"Budget"_s);
    EXPECT_EQ(draft->value(), u"https://example.com/budget"_s);
    EXPECT_EQ(draft->icon(), PlaceIcon::checklist);
    // Passing no icon drops the explicit choice. The draft pointer fetched above is read again, so
    // this relies on the draft being changed in place.
    commands().places().chooseIcon(std::nullopt);
    EXPECT_EQ(draft->icon(), std::nullopt) << "the icon follows the value again";
}

} // namespace
} // namespace vorla::testing

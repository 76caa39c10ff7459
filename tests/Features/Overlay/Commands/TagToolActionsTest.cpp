/*
 * Checks the palette rows for tags in two settings: the tag picker of an open thread, and the
 * suggestions for a tag being typed in a text field. The tests set an input, ask for the rows, run
 * some of them and read the effect from the session. Rows describe the moment they were asked for,
 * so they are fetched again after a change.
 */
#include "Features/Overlay/Commands/TagToolActions.h"

#include "Features/Overlay/Session/OverlaySessionFixture.h"
#include "Features/Overlay/Session/Tags/TagPicker.h"

using namespace vorla;
using namespace vorla::testing;
using namespace Qt::StringLiterals;

namespace {

// Joins id, title and displayed shortcut with spaces, as in "toggleTag Toggle #work ↩", so one
// string comparison covers all three.
QStringList titles(const QList<OverlayAction>& rows) {
    QStringList shown;
    for (const OverlayAction& row : rows) {
        shown.append(row.id + u' ' + row.title + u' ' + row.shownShortcut());
    }
    return shown;
}

class TagToolActionsTest : public OverlaySessionTest {
protected:
    // The only tag is "work", which the text "wo" matches in part but not in full. That leaves
    // room for both a match and a creation row.
    void SetUp() override {
        thread = makeThread(u"Ship it"_s, ThreadTurn::mine, now.addingSeconds(-60));
        start({thread}, {WorkTag{QUuid::createUuid(), u"work"_s}});
    }
    WorkThread thread;
};

} // namespace

TEST_F(TagToolActionsTest, PickerRowsNameTheSelectedToggleOrCreation) {
    // A thread must be open, as the created tag is assigned to it further down.
    session->navigation().open(thread.id);
    TagPicker picker(*session);
    bool closed = false;
    picker.setInput({u"wo"_s, {2, 0}});
    const QList<OverlayAction> rows = tagToolActions::pickerActions(picker, [&closed] { closed = true; });
    EXPECT_EQ(titles(rows), (QStringList{u"toggleTag Toggle #work ↩"_s, u"navigate Select a tag ↑↓ / ⇥"_s,
                                         u"close Close tags esc / Ctrl+Shift+T"_s}));
    EXPECT_EQ(rows.at(1).shownDetail(), u"Shift-Tab or Ctrl+↑ moves up; Ctrl+J moves down."_s);

    // Moves from the match #work to the row that creates #wo, which changes the first action.
    picker.moveSelection(1);
    const QList<OverlayAction> creating = tagToolActions::pickerActions(picker, [&closed] { closed = true; });
    EXPECT_EQ(creating.first().title, u"Create #wo"_s);
    creating.first().run();
    // Exactly one name shows that #work was not toggled along the way.
    EXPECT_EQ(session->tags().assignedNames(), QStringList{u"wo"_s});
    creating.last().run();
    EXPECT_TRUE(closed);

    // This text matches no tag and offers no creation either, so only the navigate and close rows
    // remain. The empty callback is fine because close is not run.
    picker.setInput({u"my tag"_s, {6, 0}});
    EXPECT_EQ(tagToolActions::pickerActions(picker, {}).size(), 2) << "no row to toggle";
}

TEST_F(TagToolActionsTest, SuggestionRowsFollowTheCycle) {
    const OverlayField search(OverlayField::search);
    session->list().setSearchInput({u"#wo"_s, {3, 0}});
    // The answer depends on the field as well as the text: "#wo" is in the search, so the status
    // field and no field have no suggestions.
    EXPECT_TRUE(tagToolActions::hasSuggestions(*session, search));
    EXPECT_FALSE(tagToolActions::hasSuggestions(*session, OverlayField(OverlayField::status)));
    EXPECT_FALSE(tagToolActions::hasSuggestions(*session, std::nullopt));
    EXPECT_EQ(
        titles(tagToolActions::suggestionActions(*session, search)),
        (QStringList{u"cycleTag Cycle matching tags ⇥"_s, u"dismissTags Dismiss tag suggestions esc"_s}));

    // Cycling completes "#wo" to "#work" in the search itself. Only after that does a confirm row
    // appear, at index 1.
    tagToolActions::suggestionActions(*session, search).first().run();
    EXPECT_EQ(session->list().searchInput().text, u"#work"_s);
    const QList<OverlayAction> cycling = tagToolActions::suggestionActions(*session, search);
    EXPECT_EQ(cycling.at(1).id, u"confirmTag"_s);
    // Confirming turns the typed tag into a filter of the list.
    cycling.at(1).run();
    EXPECT_EQ(session->list().query().filterTagIDs().size(), 1);

    session->navigation().create();
    const OverlayField title(OverlayField::title);
    // "#fresh" matches no existing tag, so there is nothing to cycle through and only the dismiss
    // row is offered.
    session->composer().setTitleInput({u"New #fresh"_s, {10, 0}});
    EXPECT_TRUE(tagToolActions::hasSuggestions(*session, title)) << "only the creation line";
    const QList<OverlayAction> creating = tagToolActions::suggestionActions(*session, title);
    EXPECT_EQ(titles(creating), QStringList{u"dismissTags Dismiss tag suggestions esc"_s});
    // The title text stays as it is, so the suggestions are gone because they were dismissed.
    creating.first().run();
    EXPECT_FALSE(tagToolActions::hasSuggestions(*session, title));
}

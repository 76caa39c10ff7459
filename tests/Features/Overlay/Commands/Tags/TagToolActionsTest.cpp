/*
 * Checks the action rows offered for the tag picker as its input and selection change, and runs
 * two of them to see their effect on the thread's tags and on the close callback. The rows
 * describe the picker at the moment of the request, so the test asks for a new request after
 * changing the picker.
 */
#include "Features/Overlay/Commands/Tags/TagToolActions.h"

#include "Features/Overlay/Session/Flows/NavigationFlows.h"
#include "Features/Overlay/Session/OverlaySessionFixture.h"
#include "Features/Overlay/Session/Tags/TagPicker.h"

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

// Joins id, title and shown shortcut with spaces, so that one comparison covers the rows' content,
// their number and their order.
QStringList titles(const QList<OverlayAction>& rows) {
    QStringList shown;
    for (const OverlayAction& row : rows) {
        shown.append(row.id + u' ' + row.title + u' ' + row.shownShortcut());
    }
    return shown;
}

class TagToolActionsTest : public OverlaySessionTest {
protected:
    void SetUp() override {
        thread = makeThread(u"Ship it"_s, ThreadTurn::mine, now.addingSeconds(-60));
        start({thread}, {WorkTag{QUuid::createUuid(), u"work"_s}});
    }
    WorkThread thread;
};

TEST_F(TagToolActionsTest, PickerRowsNameTheSelectedToggleOrCreation) {
    session->navigationFlows().openThread(thread.id);
    session->setTool(OverlayTool::tags());
    const std::shared_ptr<TagPicker> picker = session->tagPicker();
    bool closed = false;
    // The caret position 2 is the end of "wo", which matches "work" without being its full name.
    // That leaves both a tag to toggle and a new one to create.
    picker->setInput({u"wo"_s, {2, 0}});
    const OverlayActionsRequest request = tagToolActions::pickerRequest(picker, [&closed] { closed = true; });
    EXPECT_EQ(request.context, u"Tags"_s);
    const QList<OverlayAction> rows = *request.actions;
    EXPECT_EQ(titles(rows), (QStringList{u"toggleTag Toggle #work ↩"_s, u"navigate Select a tag ↑↓ / ⇥"_s,
                                         u"close Close tags esc / Ctrl+Shift+T"_s}));
    EXPECT_EQ(rows.at(1).shownDetail(), u"Shift+Tab or Ctrl+↑ moves up; Ctrl+J moves down."_s);

    // "work" is the only match, so one move down leaves it and lands on the creation of "wo".
    picker->moveSelection(1);
    const QList<OverlayAction> creating =
        *tagToolActions::pickerRequest(picker, [&closed] { closed = true; }).actions;
    EXPECT_EQ(creating.first().title, u"Create #wo"_s);
    // Running the row creates the tag and assigns it in one go; "work" stays unassigned.
    creating.first().run();
    EXPECT_EQ(session->tags().assignedNames(), QStringList{u"wo"_s});
    creating.last().run();
    EXPECT_TRUE(closed);

    // This text matches no tag and offers no creation either, so the leading row drops out and the
    // navigation and close rows remain. The close callback can be empty because no row is run.
    picker->setInput({u"my tag"_s, {6, 0}});
    EXPECT_EQ(tagToolActions::pickerRequest(picker, {}).actions->size(), 2) << "no row to toggle";
}

} // namespace
} // namespace vorla::testing

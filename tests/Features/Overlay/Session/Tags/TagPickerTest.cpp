/*
 * Tests the tag picker inside a running session: which rows a typed filter gives, how the
 * selection moves and what a toggle does to a stored thread or to a new thread's draft. Typing
 * sets the filter, the filter decides the rows, and a toggle acts on a name, either the selected
 * row's or one passed in. Results are checked on the picker and on the store or composer behind
 * it. The picker comes from the session's tag tool, so a screen must be open before it, and a test
 * that changes screen or restarts the session opens it again.
 */
#include "Features/Overlay/Session/Tags/TagPicker.h"

#include "Features/Overlay/Session/Composer/ThreadComposer.h"
#include "Features/Overlay/Session/Flows/NavigationFlows.h"
#include "Features/Overlay/Session/Navigation/ThreadNavigation.h"
#include "Features/Overlay/Session/OverlaySessionFixture.h"

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

// Tags design, dev and work; one thread tagged dev.
class TagPickerTest : public OverlaySessionTest {
protected:
    void SetUp() override {
        const WorkTag design{QUuid::createUuid(), u"design"_s};
        dev = WorkTag{QUuid::createUuid(), u"dev"_s};
        const WorkTag work{QUuid::createUuid(), u"work"_s};
        thread = makeThread(u"Ship it"_s, ThreadTurn::mine, now.addingSeconds(-60), {}, {dev.id});
        // The tags are passed in out of order, so a sorted listing cannot come from the order they
        // were given in.
        start({thread}, {work, design, dev});
        session->navigationFlows().openThread(thread.id);
        openPicker();
    }

    // The picker as the session makes it when the tag tool opens.
    void openPicker() {
        // The tool has to be set first, because that is what makes the session provide a picker.
        // The one held from an earlier opening is replaced.
        session->setTool(OverlayTool::tags());
        picker = session->tagPicker();
        ASSERT_NE(picker, nullptr);
    }

    void type(const QString& text) { picker->setInput({text, {text.size(), 0}}); }

    WorkTag dev;
    WorkThread thread;
    std::shared_ptr<TagPicker> picker;
};

TEST_F(TagPickerTest, ListsMatchingTagsInPlainOrderWithTheTypedNameToCreateLast) {
    const struct {
        QString typed;
        QStringList names;
    } cases[] = {
        {u""_s, {u"design"_s, u"dev"_s, u"work"_s}},
        {u"de"_s, {u"design"_s, u"dev"_s, u"de"_s}},
        {u"#DEV"_s, {u"dev"_s}},
        {u"  #wor# "_s, {u"work"_s}},
        {u"my tag"_s, {}},
        {u"Neu"_s, {u"neu"_s}},
    };
    for (const auto& c : cases) {
        type(c.typed);
        EXPECT_EQ(picker->names(), c.names) << c.typed.toStdString();
    }
}

TEST_F(TagPickerTest, EachRowSaysWhetherItsTagExistsAndIsOnTheThread) {
    type(u"de"_s);
    EXPECT_EQ(picker->rows(),
              (QList<TagPicker::Row>{{.name = u"design"_s, .exists = true, .isAssigned = false},
                                     {.name = u"dev"_s, .exists = true, .isAssigned = true},
                                     {.name = u"de"_s, .exists = false, .isAssigned = false}}));
}

TEST_F(TagPickerTest, SortsByCodePointsNotByLocale) {
    // By code point `-` is 45, `1` is 49, `_` is 95 and `b` is 98, which gives the order expected
    // below. A locale's collation may weigh punctuation differently.
    start({}, {WorkTag{QUuid::createUuid(), u"ab"_s}, WorkTag{QUuid::createUuid(), u"a_b"_s},
               WorkTag{QUuid::createUuid(), u"a1"_s}, WorkTag{QUuid::createUuid(), u"a-b"_s}});
    openPicker();
    EXPECT_EQ(picker->names(), (QStringList{u"a-b"_s, u"a1"_s, u"a_b"_s, u"ab"_s}));
}

TEST_F(TagPickerTest, ReturnOnTheCreationRowTagsTheThreadAndKeepsTheRowSelected) {
    type(u"de"_s);
    // Up from the first row wraps to the last, which is the row that creates `de`.
    picker->moveSelection(-1);
    ASSERT_EQ(picker->selectedName(), u"de"_s);
    EXPECT_FALSE(picker->exists(u"de"_s));

    picker->toggleSelected();
    EXPECT_TRUE(picker->exists(u"de"_s));
    EXPECT_TRUE(picker->isAssigned(u"de"_s));
    // As a stored tag, `de` belongs before `design` in plain order instead of last, so the
    // selection has to follow the name and not the row number.
    EXPECT_EQ(picker->selectedName(), u"de"_s);
    EXPECT_EQ(session->tags().assignedNames(), (QStringList{u"dev"_s, u"de"_s}));
    EXPECT_EQ(picker->input().text, u"de"_s) << "the filter stays";

    picker->toggleSelected();
    EXPECT_FALSE(picker->isAssigned(u"de"_s));
    EXPECT_EQ(store->thread(thread.id)->tagIDs, QList<QUuid>{dev.id});
}

TEST_F(TagPickerTest, SelectionWrapsAndTypingPutsItBackOnTheFirstRow) {
    // Three rows are listed, so three steps down go 1, 2 and back to 0.
    picker->moveSelection(1);
    picker->moveSelection(1);
    picker->moveSelection(1);
    EXPECT_EQ(picker->selectedIndex(), 0) << "down from the last row";
    picker->moveSelection(-1);
    EXPECT_EQ(picker->selectedName(), u"work"_s) << "up from the first row";
    type(u"w"_s);
    EXPECT_EQ(picker->selectedIndex(), 0);

    // No rows match and none can be created, so moving and toggling must both do nothing and the
    // index rests at 0.
    type(u"my tag"_s);
    picker->moveSelection(1);
    picker->toggleSelected();
    EXPECT_EQ(picker->selectedIndex(), 0);
    EXPECT_EQ(store->thread(thread.id)->tagIDs, QList<QUuid>{dev.id}) << "nothing to toggle";
}

TEST_F(TagPickerTest, AFailedToggleShowsTheMessageUntilTheFilterChanges) {
    type(u"d"_s);
    // Moves to `dev`, the second match, so that a selection reset by the failed toggle would show.
    picker->moveSelection(1);
    // The store refuses the name: no row offers it, but the message is the store's.
    picker->toggle(u"not a tag"_s);
    ASSERT_TRUE(picker->error().has_value());
    EXPECT_FALSE(picker->error()->isEmpty());
    EXPECT_EQ(picker->selectedName(), u"dev"_s) << "the selection stays";
    type(u"de"_s);
    EXPECT_FALSE(picker->error().has_value());
}

TEST_F(TagPickerTest, ANewThreadsDraftTagsShowCheckedBeforeTheyAreStored) {
    // Leaves the stored thread for the creation screen, where tags go into the composer's draft.
    session->navigationFlows().goBack();
    session->navigationFlows().createThread();
    openPicker();
    type(u"fresh"_s);
    picker->toggleSelected();
    type(QString());
    // `fresh` is sorted in among the stored tags rather than put last like a name to create,
    // because a draft tag counts as existing.
    EXPECT_EQ(picker->names(), (QStringList{u"design"_s, u"dev"_s, u"fresh"_s, u"work"_s}));
    EXPECT_TRUE(picker->exists(u"fresh"_s));
    EXPECT_TRUE(picker->isAssigned(u"fresh"_s));
    EXPECT_EQ(session->composer().draftTagNames(), QStringList{u"fresh"_s});
    EXPECT_EQ(store->tags().size(), 3) << "stored only with the thread";

    // The caret is at 10, the end of `Plan #work`. Here the tag comes from the title's text, so
    // toggling it off removes the hashtag together with the space before it.
    session->composer().setTitleInput({u"Plan #work"_s, {10, 0}});
    picker->toggle(u"work"_s);
    EXPECT_EQ(session->composer().titleInput().text, u"Plan"_s)
        << "a title's hashtag is untagged in the title";
}

} // namespace
} // namespace vorla::testing

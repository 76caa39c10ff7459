/*
 * Checks tag completion and assigned tags on a TagEditor that reaches its fields through callbacks
 * instead of a session. Tests change the plain members behind those callbacks and ask again, so
 * each answer reflects the field as it is then. A cycle is used in a set order: take the next one,
 * write its name into the field, then let the editor continue it.
 */
#include "Features/Overlay/Session/Tags/TagEditor.h"

#include "Features/Overlay/Session/FeatureWorld.h"

#include <gtest/gtest.h>

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

// The tag editor with no session: the fields it completes are plain inputs of the test's own.
class TagEditorTest : public ::testing::Test {
protected:
    TagEditorTest() { world.stage.setScreen(OverlayScreen::detail(thread.id)); }

    void typeSearch(const QString& text) { search = OverlayTextInput::caretAtEnd(text); }

    // `design` and `dev` share the start `de` while `docs` shares just `d`, so the typed text
    // decides whether two or three of them match.
    WorkTag design{QUuid::createUuid(), u"design"_s};
    WorkTag dev{QUuid::createUuid(), u"dev"_s};
    WorkTag docs{QUuid::createUuid(), u"docs"_s};
    WorkThread thread =
        makeThread(u"Budget review"_s, ThreadTurn::mine, berlin(2026, 3, 9, 9), {}, {docs.id});
    FeatureWorld world{{thread}, {design, dev, docs}};
    // The callbacks of `tags` read these three members through `this` on each call, so a test can
    // change them after the editor is built.
    OverlayTextInput search;
    QList<QUuid> filters;
    QStringList draftTags{u"fresh"_s};
    TagEditor tags{*world.store, world.stage,
                   TagEditor::Fields{
                       .input =
                           [this](const OverlayField& field) {
                               // Fields other than the search read as empty input.
                               return field.kind == OverlayField::search ? search : OverlayTextInput();
                           },
                       .filterTagIDs = [this] { return filters; },
                       .newThreadTags = [this] { return draftTags; },
                   }};
};

TEST_F(TagEditorTest, SuggestsTheStoresTagsThatDoNotFilterYet) {
    typeSearch(u"plan #d"_s);
    EXPECT_EQ(tags.suggestions(OverlayField::search), (QStringList{u"design"_s, u"dev"_s, u"docs"_s}));
    // A tag that already filters the list is left out of the suggestions, though it matches what
    // is typed.
    filters = {dev.id};
    EXPECT_EQ(tags.suggestions(OverlayField::search), (QStringList{u"design"_s, u"docs"_s}));
    // Without a `#` there is no tag being typed, so nothing is suggested.
    typeSearch(u"plan"_s);
    EXPECT_TRUE(tags.suggestions(OverlayField::search).isEmpty());
}

TEST_F(TagEditorTest, ACycleRunsOnOnlyWhileItsFieldHoldsWhatItWrote) {
    typeSearch(u"#de"_s);
    // This hands out a cycle without starting it. It becomes the running one through continueCycle
    // below.
    std::optional<TagCycle> cycle = tags.nextCycle(OverlayField::search);
    ASSERT_TRUE(cycle);
    EXPECT_EQ(cycle->name(), u"design"_s);
    // The flow writes the name into the field; the editor notes what it left there.
    typeSearch(u"#design"_s);
    // Must come after the field has been written, since the editor remembers the field's input at
    // this moment as the cycle's own.
    tags.continueCycle(*cycle);
    EXPECT_TRUE(tags.isCycleCurrent(OverlayField::search));
    // `#design` by itself would not match `dev`. Both names are still offered because the list was
    // fixed when `#de` was typed, and that lets the next step reach `dev`.
    EXPECT_EQ(tags.suggestions(OverlayField::search), (QStringList{u"design"_s, u"dev"_s})) << "frozen";
    EXPECT_EQ(tags.nextCycle(OverlayField::search)->name(), u"dev"_s);

    // The field no longer holds what the cycle wrote, so the cycle is out of date at once, but it
    // is dropped only by the reset.
    typeSearch(u"#design x"_s);
    EXPECT_FALSE(tags.isCycleCurrent(OverlayField::search));
    tags.resetCompletion(search.text);
    EXPECT_FALSE(tags.runningCycle()) << "a stale cycle is dropped";
}

TEST_F(TagEditorTest, ADismissalLastsUntilTheTextChanges) {
    typeSearch(u"#de"_s);
    tags.dismiss(OverlayField::search);
    EXPECT_FALSE(tags.completion(OverlayField::search));
    EXPECT_FALSE(tags.showsSuggestions(OverlayField::search));
    // One more letter makes it a different text from the dismissed one, so completion comes back.
    typeSearch(u"#des"_s);
    EXPECT_TRUE(tags.completion(OverlayField::search));
}

TEST_F(TagEditorTest, AssignedTagsAreTheOpenThreadsElseTheNewThreadsDraft) {
    EXPECT_EQ(tags.assignedNames(), QStringList{u"docs"_s});
    // The open thread has `docs` stored on it. On the creation screen there is no stored thread to
    // ask, so the names come from the draft.
    world.stage.setScreen(OverlayScreen::create());
    EXPECT_EQ(tags.assignedNames(), QStringList{u"fresh"_s});
}

} // namespace
} // namespace vorla::testing

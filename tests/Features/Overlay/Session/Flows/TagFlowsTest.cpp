/*
 * Exercises hashtags typed into the search or the title: which tags are suggested, how a
 * suggestion gets into the text, and how tags are toggled on a thread. Suggestions derive from the
 * token at the caret, so the tests first set an input and then ask. A cycle writes one suggestion
 * after another into the field and runs until it is confirmed or the field is edited. Confirming
 * turns the token into a filter in the search, but leaves it as text in the title. Toggling goes
 * to the store for an open thread and to the composer's draft for a new one.
 */
#include "Features/Overlay/Session/Flows/TagFlows.h"

#include "Features/Overlay/Session/Flows/NavigationFlows.h"
#include "Features/Overlay/Session/OverlaySessionFixture.h"

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

// A new id is made on each call, so two tags with the same name are still different tags. Tests
// must compare against the members set up below.
WorkTag tag(const QString& name) {
    return WorkTag{QUuid::createUuid(), name};
}

// Tags build, ui and ux; one thread tagged ux, then build.
class OverlaySessionTagsTest : public OverlaySessionTest {
protected:
    void SetUp() override {
        build = tag(u"build"_s);
        ui = tag(u"ui"_s);
        ux = tag(u"ux"_s);
        // The tags are made first because the thread refers to them by id. Their order, ux before
        // build, is not alphabetical, which lets a test tell the thread's own order from a sorted
        // one.
        thread = makeThread(u"Fix it"_s, ThreadTurn::mine, now.addingSeconds(-60), {}, {ux.id, build.id});
        start({thread}, {build, ui, ux});
    }

    // Without a caret position the caret goes to the end of the text. Any field other than the
    // search writes to the title.
    void type(const OverlayField& field, const QString& text, std::optional<qsizetype> caret = std::nullopt) {
        const OverlayTextInput input{text, {caret.value_or(text.size()), 0}};
        field.kind == OverlayField::search ? session->list().setSearchInput(input)
                                           : session->composer().setTitleInput(input);
    }

    const OverlayField search{OverlayField::search};
    const OverlayField title{OverlayField::title};
    WorkTag build;
    WorkTag ui;
    WorkTag ux;
    WorkThread thread;
};

TEST_F(OverlaySessionTagsTest, SuggestsTagsContainingTheTypedName) {
    // The typed letters may stand anywhere in the name, which is why build matches "u". Case is
    // ignored, so "UI" finds both build and ui.
    type(search, u"#u"_s);
    EXPECT_EQ(session->tags().suggestions(search), (QStringList{u"build"_s, u"ui"_s, u"ux"_s}));
    type(search, u"#UI"_s);
    EXPECT_EQ(session->tags().suggestions(search), (QStringList{u"build"_s, u"ui"_s}));
    type(search, u"#"_s);
    EXPECT_TRUE(session->tags().suggestions(search).isEmpty());
    EXPECT_FALSE(session->tags().offersNewTag(title));

    filterBy({ui.id});
    type(search, u"#u"_s);
    EXPECT_EQ(session->tags().suggestions(search), (QStringList{u"build"_s, u"ux"_s}))
        << "filters are not offered";
    // The filter on ui narrows the suggestions of the search alone; the title still offers all
    // three.
    type(title, u"#u"_s);
    EXPECT_EQ(session->tags().suggestions(title), (QStringList{u"build"_s, u"ui"_s, u"ux"_s}));
    EXPECT_TRUE(session->tags().suggestions(OverlayField::status).isEmpty());
}

TEST_F(OverlaySessionTagsTest, OffersCreationOnlyForANewValidNameInTheTitle) {
    // The cases turn down an existing tag, a bare hash sign and a lone combining accent, which is
    // no valid name. The search never offers creation, even for a name that the title would
    // accept.
    const struct {
        OverlayField field;
        QString text;
        bool offers;
    } cases[] = {
        {OverlayField::title, u"Plan #design"_s, true}, {OverlayField::search, u"#design"_s, false},
        {OverlayField::title, u"#ui"_s, false},         {OverlayField::title, u"#\u0301"_s, false},
        {OverlayField::title, u"#"_s, false},
    };
    for (const auto& testCase : cases) {
        type(testCase.field, testCase.text);
        EXPECT_EQ(session->tags().offersNewTag(testCase.field), testCase.offers)
            << testCase.text.toStdString();
    }
}

TEST_F(OverlaySessionTagsTest, TabCyclesThroughSuggestionsAndReturnMakesAFilter) {
    type(search, u"fix #u"_s);
    session->tagFlows().cycle(search);
    EXPECT_EQ(session->list().searchInput(), (OverlayTextInput{u"fix #build"_s, {10, 0}}));
    EXPECT_TRUE(session->list().query().filterTagIDs().isEmpty()) << "only written so far";
    // The field now reads "#build", which by itself would match one tag. The list stays as it was
    // when the cycle began, or the next Tab would have nowhere to go.
    EXPECT_EQ(session->tags().suggestions(search), (QStringList{u"build"_s, u"ui"_s, u"ux"_s})) << "frozen";
    session->tagFlows().cycle(search);
    EXPECT_EQ(session->list().searchInput().text, u"fix #ui"_s);
    // The cycle stood on ui, so these two calls go to ux and then back round to build.
    session->tagFlows().cycle(search);
    session->tagFlows().cycle(search);
    EXPECT_EQ(session->list().searchInput().text, u"fix #build"_s) << "wraps after the last";

    // The selection is cleared so that confirming has to set it: the thread carries build and its
    // title contains "fix".
    session->list().select(std::nullopt);
    ASSERT_TRUE(session->tagFlows().confirm(search));
    EXPECT_EQ(session->list().query().filterTagIDs(), QList<QUuid>{build.id});
    // The token is removed together with the space before it, leaving the caret at 3.
    EXPECT_EQ(session->list().searchInput(), (OverlayTextInput{u"fix"_s, {3, 0}}));
    EXPECT_FALSE(session->tags().runningCycle());
    EXPECT_EQ(session->list().selectedID(), thread.id);
    EXPECT_FALSE(session->tagFlows().confirm(search)) << "no cycle any more";
}

TEST_F(OverlaySessionTagsTest, AnEditedFieldStartsAFreshCycle) {
    type(search, u"#u"_s);
    session->tagFlows().cycle(search);
    session->tagFlows().cycle(search);
    // The index counts from 0, so two calls have reached ui.
    ASSERT_EQ(session->tags().runningCycle()->index(), 1);
    type(search, u"#b"_s);
    // The text is no longer what the cycle wrote, so there is nothing to confirm. The next call
    // builds a new list from "b", which matches build alone.
    EXPECT_FALSE(session->tagFlows().confirm(search));
    session->tagFlows().cycle(search);
    EXPECT_EQ(session->tags().runningCycle()->index(), 0);
    EXPECT_EQ(session->tags().runningCycle()->names(), QStringList{u"build"_s});
    EXPECT_EQ(session->list().searchInput().text, u"#build"_s);
}

TEST_F(OverlaySessionTagsTest, AcceptingReplacesTheWholeTokenAndSilencesSuggestions) {
    // Caret 8 stands after "#de", in the middle of the token. The rest of the token, "sign", is
    // replaced as well, and the caret ends up behind "#ui", again at 8.
    type(title, u"Plan #design now"_s, 8);
    session->tagFlows().accept(u"ui"_s, title);
    EXPECT_EQ(session->composer().titleInput(), (OverlayTextInput{u"Plan #ui now"_s, {8, 0}}));
    EXPECT_FALSE(session->tags().completion(title));
    EXPECT_TRUE(session->tags().suggestions(title).isEmpty());

    type(title, u"Plan #uix now"_s, 9);
    EXPECT_EQ(session->tags().completion(title)->prefix, u"uix"_s) << "typing on brings suggestions back";

    type(search, u"#zz"_s);
    session->tagFlows().accept(u"zz"_s, search);
    EXPECT_EQ(session->list().searchInput().text, u"#zz"_s) << "no such tag: nothing changes";
    EXPECT_TRUE(session->list().query().filterTagIDs().isEmpty());
}

TEST_F(OverlaySessionTagsTest, TabThenReturnInTheTitleEndsTheTagWithASpace) {
    type(title, u"Plan #u"_s);
    session->tagFlows().cycle(title);
    EXPECT_EQ(session->composer().titleInput(), (OverlayTextInput{u"Plan #build"_s, {11, 0}}));
    session->tagFlows().cycle(title);
    EXPECT_EQ(session->composer().titleInput().text, u"Plan #ui"_s);
    ASSERT_TRUE(session->tagFlows().confirm(title));
    // The added space moves the caret from 8 to 9 and off the token, so no completion is left
    // there.
    EXPECT_EQ(session->composer().titleInput(), (OverlayTextInput{u"Plan #ui "_s, {9, 0}}));
    EXPECT_FALSE(session->tags().runningCycle());
    EXPECT_FALSE(session->tags().completion(title));
}

TEST_F(OverlaySessionTagsTest, AssignedNamesFollowTheThreadOrSortTheDraft) {
    session->navigationFlows().openThread(thread.id);
    EXPECT_EQ(session->tags().assignedNames(), (QStringList{u"ux"_s, u"build"_s}));

    session->navigationFlows().goBack();
    session->navigationFlows().createThread();
    ASSERT_TRUE(session->tagFlows().toggleTag(u"zeta"_s));
    ASSERT_TRUE(session->tagFlows().toggleTag(u"ui"_s));
    // The toggled names are in the draft and these two in the title. The result joins both
    // sources, names ui once and sorts them.
    type(title, u"New #ui #alpha"_s);
    EXPECT_EQ(session->tags().assignedNames(), (QStringList{u"alpha"_s, u"ui"_s, u"zeta"_s}));
}

TEST_F(OverlaySessionTagsTest, TogglesTheThreadsTagsAsSavedChanges) {
    session->navigationFlows().openThread(thread.id);
    ASSERT_TRUE(session->tagFlows().toggleTag(u"ux"_s));
    EXPECT_EQ(store->thread(thread.id)->tagIDs, QList<QUuid>{build.id});
    // No tag of this name exists yet. Toggling creates it and appends it to the thread's tags.
    ASSERT_TRUE(session->tagFlows().toggleTag(u"fresh"_s));
    EXPECT_EQ(session->tags().assignedNames(), (QStringList{u"build"_s, u"fresh"_s}));
    EXPECT_EQ(session->tagFlows().toggleTag(u"not a tag"_s).error().kind(),
              ThreadStoreError::Kind::invalidTagName);

    session->navigationFlows().goBack();
    // Toggling on the list screen reports success but changes nothing, so callers can't take
    // success as proof that a tag was set.
    ASSERT_TRUE(session->tagFlows().toggleTag(u"ui"_s));
    EXPECT_TRUE(session->composer().draftTagNames().isEmpty()) << "the list has nothing to tag";
}

TEST_F(OverlaySessionTagsTest, TogglesTheNewThreadsDraftAndTitleHashtags) {
    session->navigationFlows().createThread();
    type(title, u"Fix #alpha the #beta thing"_s);
    ASSERT_TRUE(session->tagFlows().toggleTag(u"alpha"_s));
    // Taking a hashtag out of the title also moves the remaining ones behind the words and puts
    // the caret at the end.
    EXPECT_EQ(session->composer().titleInput(), OverlayTextInput::caretAtEnd(u"Fix the thing #beta"_s));

    type(title, QString());
    ASSERT_TRUE(session->tagFlows().toggleTag(u"one"_s));
    // The name is now both in the draft and in the title. One toggle has to remove it from both,
    // or the tag would still be assigned.
    type(title, u"#one #two"_s);
    ASSERT_TRUE(session->tagFlows().toggleTag(u"one"_s));
    EXPECT_TRUE(session->composer().draftTagNames().isEmpty());
    EXPECT_EQ(session->composer().titleInput().text, u" #two"_s);

    // A name found in neither place is added to the draft, and the title text stays untouched.
    ASSERT_TRUE(session->tagFlows().toggleTag(u"three"_s));
    EXPECT_EQ(session->composer().draftTagNames(), QStringList{u"three"_s});
    EXPECT_EQ(session->composer().titleInput().text, u" #two"_s);
    ASSERT_TRUE(session->tagFlows().toggleTag(u"three"_s));
    EXPECT_TRUE(session->composer().draftTagNames().isEmpty());
}

} // namespace
} // namespace vorla::testing

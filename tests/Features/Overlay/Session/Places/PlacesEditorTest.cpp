/*
 * Exercises the Places editor directly on a FeatureWorld: applying the Place editor, choosing a
 * thread to link to and keeping a draft of the Places. Applying computes a new list and its action
 * name without touching the draft; setDraftPlaces is what changes it. The screen and tool set on
 * the stage decide which thread and which Place editor are worked on, so they must be set before
 * the editor is asked.
 */
#include "Features/Overlay/Session/Places/PlacesEditor.h"

#include "Features/Overlay/Session/FeatureWorld.h"
#include "Features/Overlay/Session/Places/PlaceEditorDraft.h"

#include <gtest/gtest.h>
#include <memory>

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

// The Places of one open thread, Spec and a link to Roadmap, edited with no session around them.
class PlacesEditorTest : public ::testing::Test {
protected:
    PlacesEditorTest() { world.stage.setScreen(OverlayScreen::detail(thread.id)); }

    // Opens the Place editor on `place`, or on a new Place, with the label typed.
    void editPlace(const std::optional<ThreadReference>& place, const QString& label) {
        // The draft is handed to the stage inside the tool, and tests reach it again through
        // editor.placeEditor() to fill in more fields.
        auto draft = std::make_shared<PlaceEditorDraft>(place);
        draft->setLabel(label);
        world.stage.setTool(OverlayTool::placeEditor(draft));
    }

    WorkThread roadmap = makeThread(u"Roadmap"_s, ThreadTurn::mine, berlin(2026, 3, 8, 9));
    WorkThread other = makeThread(u"Hiring"_s, ThreadTurn::mine, berlin(2026, 3, 8, 10));
    ThreadReference spec = place(fixedID(1), u"Spec"_s, u"https://example.com/spec"_s);
    // The link has an empty label of its own, which is why the expected label lists below hold an
    // empty string in second place.
    ThreadReference roadmapLink =
        ThreadReference(fixedID(2), QString(), u"Roadmap"_s, std::nullopt, roadmap.id, Date(100));
    WorkThread thread =
        makeThread(u"Budget review"_s, ThreadTurn::mine, berlin(2026, 3, 9, 9), {spec, roadmapLink});
    // Members are initialized in the order they are declared: `world` takes the threads above it
    // and `editor` takes parts of `world`, so neither may move up.
    FeatureWorld world{{thread, roadmap, other}};
    PlacesEditor editor{world.services, world.stage, world.status};
};

TEST_F(PlacesEditorTest, ThePlaceEditorAddsOrReplacesOnePlace) {
    const ThreadReference gone = place(fixedID(9), u"Gone"_s, u"https://example.com/gone"_s);
    const struct {
        std::optional<ThreadReference> edited;
        QString label;
        QList<QString> labels;
        QString actionName;
    } cases[] = {
        {std::nullopt, u"Notes"_s, {u"Spec"_s, QString(), u"Notes"_s}, u"Add Place"_s},
        {spec, u"Spec v2"_s, {u"Spec v2"_s, QString()}, u"Edit Place"_s},
        // The same label and value as a Place the draft holds already adds nothing.
        {std::nullopt, u"Spec"_s, {u"Spec"_s, QString()}, u"Add Place"_s},
    };
    for (const auto& c : cases) {
        editPlace(c.edited, c.label);
        // A matching label alone does not make a duplicate, so the new Place also gets Spec's
        // value and icon before it is applied.
        if (!c.edited && c.label == u"Spec"_s) {
            editor.placeEditor()->setValue(spec.value.value_or(QString()));
            editor.placeEditor()->setIcon(spec.icon);
        }
        const auto applied = editor.applyPlaceEditor(world.now);
        // The result has two layers. The outer one is empty when the input cannot be applied, such
        // as a blank label; the inner one is empty when the edited Place is no longer in the
        // draft.
        ASSERT_TRUE(applied && *applied) << c.label.toStdString();
        QList<QString> labels;
        for (const ThreadReference& place : (*applied)->places) {
            labels.append(place.label);
        }
        EXPECT_EQ(labels, c.labels) << c.label.toStdString();
        EXPECT_EQ((*applied)->actionName, c.actionName);
        EXPECT_EQ(editor.placesDraft(), std::nullopt) << "applying only computes; the flows change the draft";
    }
    editPlace(spec, u"Spec v2"_s);
    EXPECT_EQ(editor.applyPlaceEditor(world.now)->value().placeID, spec.id) << "an edit keeps the Place's id";

    // `gone` was never among the thread's Places, which to the editor is the same as a Place
    // removed while it was being edited.
    editPlace(gone, u"Gone v2"_s);
    const auto left = editor.applyPlaceEditor(world.now);
    ASSERT_TRUE(left);
    EXPECT_FALSE(left->has_value()) << "the edited Place has left the draft";
    editPlace(std::nullopt, u"  "_s);
    EXPECT_FALSE(editor.applyPlaceEditor(world.now).has_value()) << "blanks cannot be applied";
}

TEST_F(PlacesEditorTest, AThreadLinksOnlyToAnotherAvailableThreadNotInPlacesYet) {
    const struct {
        QUuid target;
        // Empty means that the link is allowed and no error may be set.
        std::optional<QString> error;
    } cases[] = {
        {QUuid::createUuid(), u"This thread is no longer available."_s},
        {thread.id, u"A thread cannot link to itself."_s},
        {roadmap.id, u"This thread is already in Places."_s},
        {other.id, std::nullopt},
    };
    for (const auto& c : cases) {
        // The error of the previous case would otherwise still be there when the last case expects
        // none.
        world.status.setError(std::nullopt);
        const std::optional<WorkThread> linked = editor.linkableThread(c.target, std::nullopt);
        EXPECT_EQ(linked.has_value(), !c.error.has_value());
        EXPECT_EQ(world.status.error(), c.error);
    }
    EXPECT_TRUE(editor.linkableThread(roadmap.id, roadmapLink.id)) << "the Place being replaced may keep it";
}

TEST_F(PlacesEditorTest, ADraftEqualToTheSavedPlacesIsNone) {
    // Leaves out the link to Roadmap, so the draft differs from the saved Places by one removal.
    editor.setDraftPlaces({spec});
    EXPECT_TRUE(editor.hasPlacesChanges());
    EXPECT_TRUE(editor.isPlaceRemoved(roadmapLink.id));
    // The saved Places in their saved order. The draft becomes empty instead of holding an equal
    // copy, so nothing counts as unsaved.
    editor.setDraftPlaces({spec, roadmapLink});
    EXPECT_EQ(editor.placesDraft(), std::nullopt);
    EXPECT_FALSE(editor.hasPlacesChanges());
}

} // namespace
} // namespace vorla::testing

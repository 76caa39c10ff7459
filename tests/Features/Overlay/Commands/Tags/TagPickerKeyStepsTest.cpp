/*
 * Sends single key presses through the overlay's key router while the tag picker is open and
 * checks what becomes of them. A case pairs a preparation and a key with whether the key is
 * consumed, the name of the step that decided it and a check of the state left behind. The first
 * test covers the picker's own keys, the second the two situations that come before them: an input
 * method composing text and a palette on show. Cases change the session, so both tests hand
 * SetUp() to runCases as the way to rebuild the starting state.
 */
#include "Features/Overlay/Commands/OverlayKeyRouterFixture.h"
#include "Features/Overlay/Session/Tags/TagPicker.h"

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

// A thread tagged "dev" among the tags "design", "dev" and "work", with the tag picker open over it and its
// field holding the keyboard; "design" is selected.
class TagPickerStepsTest : public OverlayKeyRouterTest {
protected:
    // Also serves as the reset between table cases, so it has to rebuild the whole state and not
    // rely on being run once.
    void SetUp() override {
        const WorkTag dev{QUuid::createUuid(), u"dev"_s};
        // Made ahead of the thread because the thread refers to the tag by id, and the same tag
        // must then be among those given to start().
        thread = makeThread(u"Ship it"_s, ThreadTurn::mine, now.addingSeconds(-60), {}, {dev.id});
        start({thread},
              {WorkTag{QUuid::createUuid(), u"design"_s}, dev, WorkTag{QUuid::createUuid(), u"work"_s}});
        // The picker works on the open thread's tags, so the thread is opened before the picker is
        // shown.
        commands().open(thread.id);
        commands().tags().showPicker();
        textControl = &text;
    }

    // Builds a check to be run after the key. The name is captured by value, since the argument is
    // a temporary that is gone by then. A failing ASSERT_TRUE returns from the closure only, which
    // is enough to keep the next line from using a missing picker.
    std::function<void()> selects(const QString& name) {
        return [this, name] {
            ASSERT_TRUE(session->tagPicker());
            EXPECT_EQ(session->tagPicker()->selectedName(), name);
        };
    }

    WorkThread thread;
};

TEST_F(TagPickerStepsTest, TogglesMovesClosesAndOpensActions) {
    // The thread starts with "dev" alone, so "design" being assigned can only come from the key.
    // The picker must also still be there: toggling does not close it.
    const auto togglesDesign = [this] {
        ASSERT_TRUE(session->tagPicker());
        EXPECT_TRUE(session->tagPicker()->isAssigned(u"design"_s));
    };
    // Closing has to clear the tool as well as the picker and give the keyboard back to the status
    // field.
    const auto closes = [this] {
        EXPECT_FALSE(session->tool());
        EXPECT_FALSE(session->tagPicker());
        EXPECT_EQ(focus.field(), OverlayField::status);
    };
    // The tags stand as design, dev, work with the first selected, so one step down gives "dev"
    // and one step up wraps round to "work". Ctrl+Up moves the selection while Ctrl+Down is left
    // to the field, so the two are not symmetrical.
    runCases(
        {
            {"Return toggles the selected tag",
             [] {},
             {Qt::Key_Return},
             true,
             "tagPickerToggle",
             togglesDesign},
            {"keypad Enter too",
             [] {},
             {Qt::Key_Enter, Qt::KeypadModifier},
             true,
             "tagPickerToggle",
             togglesDesign},
            {"Escape closes", [] {}, {Qt::Key_Escape}, true, "tagPickerEscape", closes},
            {"Ctrl+Shift+T closes", [] {}, {Qt::Key_T, ctrlShift}, true, "tagPickerCloseKey", closes},
            {"Tab moves down", [] {}, {Qt::Key_Tab}, true, "tagPickerNext", selects(u"dev"_s)},
            {"Down moves down", [] {}, {Qt::Key_Down}, true, "tagPickerNext", selects(u"dev"_s)},
            {"Ctrl+J moves down", [] {}, {Qt::Key_J, ctrl}, true, "tagPickerNext", selects(u"dev"_s)},
            {"Up wraps to the last", [] {}, {Qt::Key_Up}, true, "tagPickerPrevious", selects(u"work"_s)},
            {"Shift+Tab moves up",
             [] {},
             {Qt::Key_Backtab, shift},
             true,
             "tagPickerPrevious",
             selects(u"work"_s)},
            {"Ctrl+Up moves up", [] {}, {Qt::Key_Up, ctrl}, true, "tagPickerPrevious", selects(u"work"_s)},
            {"Ctrl+Down is the field's",
             [] {},
             {Qt::Key_Down, ctrl},
             false,
             "tagPickerUnhandled",
             selects(u"design"_s)},
            {"a letter is the field's", [] {}, {Qt::Key_A}, false, "tagPickerUnhandled", {}},
            {"Ctrl+Z is the field's", [] {}, {Qt::Key_Z, ctrl}, false, "tagPickerUnhandled", {}},
            {"Ctrl+K opens the picker's own rows",
             [] {},
             {Qt::Key_K, ctrl},
             true,
             "tagPickerActions",
             [this] {
                 EXPECT_EQ(paletteOpenings, 1);
                 EXPECT_EQ(paletteRequest.context, u"Tags"_s);
                 // Stops the check before the row list is dereferenced. The first row's title
                 // carries the name of the selected tag, here "design".
                 ASSERT_TRUE(paletteRequest.actions);
                 EXPECT_EQ(paletteRequest.actions->first().title, u"Toggle #design"_s);
             }},
        },
        [this] { SetUp(); });
}

// Precedence is the point here: composing takes Return and Escape away from the picker but not
// Ctrl+K, and a shown palette gets its keys before the picker does.
TEST_F(TagPickerStepsTest, LeavesKeysToThePaletteAndToAnInputMethodComposing) {
    const auto composing = [this] { text.composing = true; };
    // The flag and the pointer are set together, so the router finds a palette on show and has one
    // to send the key to.
    const auto paletteShown = [this] {
        actionsPresented = true;
        shownPalette = &palette;
    };
    runCases(
        {
            {"an input method keeps Return",
             composing,
             {Qt::Key_Return},
             false,
             "tagPickerInputMethod",
             [this] { EXPECT_FALSE(session->tagPicker()->isAssigned(u"design"_s)); }},
            {"an input method keeps Escape",
             composing,
             {Qt::Key_Escape},
             false,
             "tagPickerInputMethod",
             [this] { EXPECT_TRUE(session->tagPicker()); }},
            {"Ctrl+K still opens the rows while composing",
             composing,
             {Qt::Key_K, ctrl},
             true,
             "tagPickerActions",
             [this] { EXPECT_EQ(paletteOpenings, 1); }},
            {"the shown palette runs its row with Return",
             paletteShown,
             {Qt::Key_Return},
             true,
             "paletteRun",
             [this] {
                 // The palette's record shows that the row ran once, and the unassigned tag shows
                 // that the same Return did not reach the picker as well.
                 EXPECT_EQ(palette.done, QStringList{u"run"_s});
                 EXPECT_FALSE(session->tagPicker()->isAssigned(u"design"_s));
             }},
            {"the shown palette closes with Ctrl+K",
             paletteShown,
             {Qt::Key_K, ctrl},
             true,
             "paletteClose",
             [this] {
                 EXPECT_EQ(palette.done, QStringList{u"close"_s});
                 // Ctrl+K also opens the rows when no palette is shown, so the count makes sure
                 // that it closed this one without opening another.
                 EXPECT_EQ(paletteOpenings, 0);
             }},
        },
        [this] { SetUp(); });
}

} // namespace
} // namespace vorla::testing

/*
 * Feeds translated key events to TagPickerKeys and checks two results: which callback ran and
 * whether handle reports the key as consumed. The callbacks write a word into one string, so a
 * single comparison shows the outcome. One test goes through the keys with no text control in the
 * way, the other covers the cases where keys must be left to someone else.
 */
#include "Features/Overlay/Commands/TagPickerKeys.h"

#include "Features/Overlay/Commands/FocusedTextControl.h"
#include "Features/Overlay/Commands/OverlayKeyEvent.h"

#include <gtest/gtest.h>

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

// A text control in the middle of an input method composition. Only isComposing matters to these
// tests; the other answers are fixed, and undo and redo do nothing.
class ComposingField final : public FocusedTextControl {
public:
    bool isComposing() const override { return true; }
    bool isEditable() const override { return true; }
    QString text() const override { return u"に"_s; }
    bool hasSelection() const override { return false; }
    bool canUndo() const override { return false; }
    bool canRedo() const override { return false; }
    void undo() override {}
    void redo() override {}
};

// What the picker did with one key: "" when nothing.
struct Recorder {
    QString done;
    // The callbacks capture this, so a Recorder must be used where it was made: the callbacks of a
    // copy would still write to the original. The signed delta ends up in the text, as in "move
    // -1".
    TagPickerKeys keys{.openActions = [this] { done = u"actions"_s; },
                       .close = [this] { done = u"close"_s; },
                       .toggleSelected = [this] { done = u"toggle"_s; },
                       .moveSelection = [this](int delta) { done = u"move %1"_s.arg(delta); }};
};

// Qt reports Shift+Tab as Key_Backtab and the keypad's Enter as Key_Enter with its own modifier,
// so both need a row. Ctrl+K opens the actions and so is no counterpart to Ctrl+J; Ctrl+Up moves
// up instead, and Ctrl+Down is not consumed.
TEST(TagPickerKeysTest, TogglesMovesClosesAndOpensActions) {
    const struct {
        int key;
        Qt::KeyboardModifiers modifiers;
        QString text;
        QString done;
        bool consumed;
    } cases[] = {
        {Qt::Key_Return, Qt::NoModifier, u"\r"_s, u"toggle"_s, true},
        {Qt::Key_Enter, Qt::KeypadModifier, u"\r"_s, u"toggle"_s, true},
        {Qt::Key_Escape, Qt::NoModifier, {}, u"close"_s, true},
        {Qt::Key_Tab, Qt::NoModifier, u"\t"_s, u"move 1"_s, true},
        {Qt::Key_Down, Qt::NoModifier, {}, u"move 1"_s, true},
        {Qt::Key_Up, Qt::NoModifier, {}, u"move -1"_s, true},
        {Qt::Key_Backtab, Qt::ShiftModifier, {}, u"move -1"_s, true},
        {Qt::Key_Up, Qt::ControlModifier, {}, u"move -1"_s, true},
        {Qt::Key_J, Qt::ControlModifier, {}, u"move 1"_s, true},
        {Qt::Key_Down, Qt::ControlModifier, {}, {}, false},
        {Qt::Key_K, Qt::ControlModifier, {}, u"actions"_s, true},
        {Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier, {}, u"close"_s, true},
        {Qt::Key_A, Qt::NoModifier, u"a"_s, {}, false},
        {Qt::Key_Z, Qt::ControlModifier, {}, {}, false},
    };
    for (const auto& c : cases) {
        // A new recorder for each key keeps the word of the previous one from passing as this
        // one's result.
        Recorder recorder;
        const std::optional<OverlayKeyEvent> key =
            OverlayKeyEvent::translate(c.key, c.modifiers, c.text, false);
        // translate returns an optional, so it is checked before it is dereferenced below.
        ASSERT_TRUE(key);
        EXPECT_EQ(recorder.keys.handle(*key, nullptr, false), c.consumed) << "key " << c.key;
        EXPECT_EQ(recorder.done, c.done) << "key " << c.key;
    }
}

TEST(TagPickerKeysTest, LeavesKeysToThePaletteAndToAnInputMethodComposing) {
    // Dereferenced without a check, as the table above already shows that both keys translate.
    const OverlayKeyEvent returnKey =
        *OverlayKeyEvent::translate(Qt::Key_Return, Qt::NoModifier, u"\r"_s, false);
    const OverlayKeyEvent actionsKey = *OverlayKeyEvent::translate(Qt::Key_K, Qt::ControlModifier, {}, false);
    const ComposingField composing;
    Recorder recorder;
    // With the last argument true even Ctrl+K is left alone, because the palette has the keys
    // then.
    EXPECT_FALSE(recorder.keys.handle(returnKey, nullptr, true));
    EXPECT_FALSE(recorder.keys.handle(actionsKey, nullptr, true));
    EXPECT_FALSE(recorder.keys.handle(returnKey, &composing, false));
    // One recorder serves all three calls, so an empty string proves that none of them ran a
    // callback.
    EXPECT_EQ(recorder.done, QString());
    EXPECT_TRUE(recorder.keys.handle(actionsKey, &composing, false)) << "Ctrl+K still opens the palette";
    EXPECT_EQ(recorder.done, u"actions"_s);
}

} // namespace
} // namespace vorla::testing

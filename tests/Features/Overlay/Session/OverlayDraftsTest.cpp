/*
 * Tests the drafts that hold unsaved edits to a place and to a history entry, and the text input
 * value with its comparison. A draft copies its starting values when it is built, and the setters
 * tested here signal a change when the new value differs from the held one. Texts count as equal
 * when they are canonically equivalent in Unicode, while selections are compared number by number.
 */
#include "Features/Overlay/Session/History/HistoryEditorDraft.h"
#include "Features/Overlay/Session/OverlayTextInput.h"
#include "Features/Overlay/Session/Places/PlaceEditorDraft.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace vorla::testing {
namespace {

TEST(PlaceEditorDraftTest, CopiesAPlaceAndStartsEmptyWithout) {
    const QUuid target = QUuid::createUuid();
    const ThreadReference note(QUuid::createUuid(), QStringLiteral("Spec"), std::nullopt, PlaceIcon::document,
                               target, Date(10));
    const PlaceEditorDraft fromPlace(note);
    EXPECT_EQ(fromPlace.placeID(), note.id);
    EXPECT_EQ(fromPlace.label(), QStringLiteral("Spec"));
    // The place was built without a value, and the draft gives that as an empty string.
    EXPECT_EQ(fromPlace.value(), QString());
    EXPECT_EQ(fromPlace.icon(), PlaceIcon::document);
    EXPECT_EQ(fromPlace.targetThreadID(), target);

    const PlaceEditorDraft fresh(std::nullopt);
    EXPECT_FALSE(fresh.placeID());
    EXPECT_TRUE(fresh.label().isEmpty());
    EXPECT_FALSE(fresh.icon());
    EXPECT_FALSE(fresh.targetThreadID());
}

TEST(PlaceEditorDraftTest, AppliesWithAnythingButBlanks) {
    // A no-break space and a line separator count as blanks, just as ASCII whitespace does. Other
    // text in one of the two fields is enough, even with blanks around it.
    const struct {
        QString label;
        QString value;
        bool canApply;
    } cases[] = {
        {QString(), QString(), false},
        {QStringLiteral(" \n\t"), QStringLiteral("\u00a0\u2028 "), false},
        {QStringLiteral("  a  "), QString(), true},
        {QString(), QStringLiteral("\nx"), true},
    };
    for (const auto& testCase : cases) {
        PlaceEditorDraft draft(std::nullopt);
        draft.setLabel(testCase.label);
        draft.setValue(testCase.value);
        EXPECT_EQ(draft.canApply(), testCase.canApply)
            << testCase.label.toStdString() << "|" << testCase.value.toStdString();
    }
}

TEST(PlaceEditorDraftTest, NotifiesOnlyOnRealChange) {
    PlaceEditorDraft draft(std::nullopt);
    QSignalSpy icon(&draft, &PlaceEditorDraft::iconChanged);
    QSignalSpy label(&draft, &PlaceEditorDraft::labelChanged);
    // A fresh draft already holds no icon and an empty label, so setting them again must stay
    // silent.
    draft.setIcon(std::nullopt);
    draft.setLabel(QString());
    EXPECT_EQ(icon.count(), 0);
    EXPECT_EQ(label.count(), 0);
    draft.setIcon(PlaceIcon::code);
    draft.setLabel(QStringLiteral("x"));
    draft.setLabel(QStringLiteral("x"));
    EXPECT_EQ(icon.count(), 1);
    EXPECT_EQ(label.count(), 1);

    // The same characters in another Unicode form are the same text.
    QSignalSpy value(&draft, &PlaceEditorDraft::valueChanged);
    draft.setLabel(QStringLiteral("caf\u00e9"));
    draft.setValue(QStringLiteral("caf\u00e9"));
    draft.setLabel(QStringLiteral("cafe\u0301"));
    draft.setValue(QStringLiteral("cafe\u0301"));
    // One signal for "x" and one for the composed word. The decomposed form adds none.
    EXPECT_EQ(label.count(), 2);
    EXPECT_EQ(value.count(), 1);
    // The equivalent text is not stored either: the label keeps the form it was given first.
    EXPECT_EQ(draft.label(), QStringLiteral("caf\u00e9"));
}

TEST(HistoryEditorDraftTest, StartsFromTheStatusWithTheCaretAtItsEnd) {
    const ThreadEvent::Update status{QUuid::createUuid(), Date(5), QStringLiteral("Sent 👍"),
                                     ThreadTurn::theirs, std::nullopt};
    HistoryEditorDraft draft(status);
    EXPECT_EQ(draft.eventID(), status.id);
    // The caret counts UTF-16 units: five for "Sent " and two for the emoji make 7.
    EXPECT_EQ(draft.input(), (OverlayTextInput{QStringLiteral("Sent 👍"), {7, 0}}));
    EXPECT_EQ(draft.turn(), ThreadTurn::theirs);
    EXPECT_FALSE(draft.revertsPlaces());

    QSignalSpy input(&draft, &HistoryEditorDraft::inputChanged);
    // Writing the held input back is silent. The next call keeps the text but selects all seven
    // units, and that is the change counted.
    draft.setInput(draft.input());
    draft.setInput({QStringLiteral("Sent 👍"), {0, 7}});
    EXPECT_EQ(input.count(), 1) << "a selection change alone is a change";
    draft.setInput({QStringLiteral("caf\u00e9"), {0, 0}});
    draft.setInput({QStringLiteral("cafe\u0301"), {0, 0}});
    EXPECT_EQ(input.count(), 2) << "the same characters in another Unicode form are no change";
    EXPECT_EQ(draft.input().text, QStringLiteral("caf\u00e9"));
}

TEST(OverlayTextInputTest, ComparesTextsByCanonicalEquivalenceAndSelectionsExactly) {
    const OverlayTextInput composed{QStringLiteral("caf\u00e9"), {4, 0}};
    // The decomposed text has five units and the composed one four, yet they are equal with the
    // same caret number. Positions are not converted between the two forms.
    EXPECT_EQ(composed, (OverlayTextInput{QStringLiteral("cafe\u0301"), {4, 0}}));
    EXPECT_NE(composed, (OverlayTextInput{QStringLiteral("caf\u00e9"), {3, 0}}));
    EXPECT_NE(composed, (OverlayTextInput{QStringLiteral("Caf\u00e9"), {4, 0}}));
    // One unit for the letter and two for the emoji put the caret at 3.
    EXPECT_EQ(OverlayTextInput::caretAtEnd(QStringLiteral("a😀")).selection, (TextRange{3, 0}));
}

} // namespace
} // namespace vorla::testing

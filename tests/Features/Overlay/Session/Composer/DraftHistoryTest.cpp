/*
 * Exercises the history of draft steps on its own, without a composer. A step taken from one side
 * is handed to a callback, and what the callback returns goes to the other side, so the tests use
 * a callback that marks the name and can tell a reverse from the original.
 */
#include "Features/Overlay/Session/Composer/DraftHistory.h"

#include <gtest/gtest.h>

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

constexpr auto undo = DraftHistory::Direction::undo;
constexpr auto redo = DraftHistory::Direction::redo;

// Fills in only the name and the resulting text, which are the parts these tests look at.
DraftHistoryEntry step(const QString& name, const QString& resultingText = QString()) {
    DraftHistoryEntry entry;
    entry.actionName = name;
    entry.resultingText = resultingText;
    return entry;
}

// The step that reverses the taken one, told apart by its name.
DraftHistoryEntry reversed(const DraftHistoryEntry& taken) {
    // The name grows with each crossing, while the text is carried over unchanged.
    return step(u"reverse of "_s + taken.actionName, taken.resultingText);
}

TEST(DraftHistoryTest, TakesStepsBackAndForthKeepingTheReverseOnTheOtherSide) {
    DraftHistory history;
    // With nothing recorded there is no step to take, and the result is empty.
    EXPECT_FALSE(history.take(undo, reversed));
    history.record(step(u"Add Place"_s));
    history.record(step(u"Move Place"_s));

    const std::optional<DraftHistoryEntry> undone = history.take(undo, reversed);
    ASSERT_TRUE(undone);
    EXPECT_EQ(undone->actionName, u"Move Place"_s);
    EXPECT_EQ(history.actionName(undo), u"Add Place"_s);
    EXPECT_EQ(history.actionName(redo), u"reverse of Move Place"_s);

    const std::optional<DraftHistoryEntry> redone = history.take(redo, reversed);
    ASSERT_TRUE(redone);
    EXPECT_EQ(redone->actionName, u"reverse of Move Place"_s);
    EXPECT_FALSE(history.canStep(redo));
    // "Add Place" was never taken, and the redone step put its own reverse back beside it, which
    // makes two.
    EXPECT_EQ(history.steps(undo).size(), 2);

    // Puts a step on the redo side again, since otherwise the next record would have nothing to
    // drop.
    history.take(undo, reversed);
    history.record(step(u"Remove Place"_s));
    EXPECT_FALSE(history.canStep(redo)) << "a new step drops the redo steps";
    history.clear();
    EXPECT_FALSE(history.canStep(undo));
}

TEST(DraftHistoryTest, DropsTheOldestStepBeyondTheLimitButNeverLimitsTheReverseSide) {
    DraftHistory history;
    // The bound is inclusive, so one step more than the limit is recorded. Step "0" is pushed out
    // and "1" becomes the oldest.
    for (qsizetype index = 0; index <= DraftHistory::limit; ++index) {
        history.record(step(QString::number(index)));
    }
    ASSERT_EQ(history.steps(undo).size(), DraftHistory::limit);
    EXPECT_EQ(history.steps(undo).first().actionName, u"1"_s);

    // Runs until the undo side is empty, moving its steps across one by one; all of them must
    // arrive.
    while (history.take(undo, reversed)) {
    }
    EXPECT_EQ(history.steps(redo).size(), DraftHistory::limit);
}

TEST(DraftHistoryTest, PrecedesTheTextOnlyWhileTheTextIsTheOneTheStepLeft) {
    DraftHistory history;
    EXPECT_FALSE(history.precedesText(undo, QString()));
    // This é is one code point, while the text compared next spells it as an e followed by a
    // combining accent.
    history.record(step(u"Reset composer"_s, u"caf\u00e9"_s));
    EXPECT_TRUE(history.precedesText(undo, u"cafe\u0301"_s)) << "canonically the same text";
    EXPECT_FALSE(history.precedesText(undo, u"cafe"_s));
    // The text matches, but nothing has been undone, so the redo side has no step that could
    // precede it.
    EXPECT_FALSE(history.precedesText(redo, u"caf\u00e9"_s));
}

} // namespace
} // namespace vorla::testing

/*
 * Checks the functions that choose the status composer's option order, labels, selection colour
 * and placeholder. They work from plain values, so no widget or session is needed. The current
 * turn is optional, and an empty one stands for a new thread.
 */
#include "Features/Overlay/Views/Thread/StatusComposerText.h"

#include "DesignSystem/VorlaColor.h"
#include "Features/Overlay/Views/Common/ThreadDetailControlsStyle.h"

#include <gtest/gtest.h>

namespace vorla {
namespace {

using namespace Qt::Literals::StringLiterals;

// What is expected for one current turn. The labels are listed as the options appear, so one
// comparison covers their order and their wording.
struct ResponsibilityCase {
    std::optional<ThreadTurn> current;
    QList<QString> labelsInOrder;
};

TEST(StatusComposerTextTest, NamesTheChoicesRelativeToTheCurrentTurn) {
    const QList<ResponsibilityCase> cases{
        {std::nullopt, {u"My turn"_s, u"Waiting"_s}},
        {ThreadTurn::mine, {u"Keep my turn"_s, u"Hand off"_s}},
        {ThreadTurn::theirs, {u"Keep waiting"_s, u"Take over"_s}},
    };
    for (const ResponsibilityCase& test : cases) {
        QList<QString> labels;
        // With theirs as the current turn the order is theirs, then mine, and each is worded
        // against theirs: Keep waiting, then Take over.
        for (const ThreadTurn turn : StatusComposerText::optionOrder(test.current)) {
            labels.append(StatusComposerText::responsibilityLabel(turn, test.current));
        }
        EXPECT_EQ(labels, test.labelsInOrder) << labels.join(u", ").toStdString();
    }
}

TEST(StatusComposerTextTest, KeepingTheTurnIsNeutralAndChangingItTakesTheTurnsColour) {
    const QPalette palette;
    // The first argument is the chosen turn, the second the current one. Equal turns give the
    // plain label colour; otherwise mine is orange and theirs is blue.
    EXPECT_EQ(StatusComposerText::selectionColor(ThreadTurn::theirs, ThreadTurn::theirs, palette),
              VorlaColor::label(palette));
    EXPECT_EQ(StatusComposerText::selectionColor(ThreadTurn::mine, ThreadTurn::theirs, palette),
              VorlaColor::orange(palette));
    EXPECT_EQ(StatusComposerText::selectionColor(ThreadTurn::theirs, ThreadTurn::mine, palette),
              VorlaColor::blue(palette));
    // A new thread has nothing to keep: its choice shows the turn's colour.
    EXPECT_EQ(StatusComposerText::selectionColor(ThreadTurn::mine, std::nullopt, palette),
              VorlaColor::orange(palette));
}

TEST(StatusComposerTextTest, PlaceholderAsksAboutReopeningFirst) {
    EXPECT_EQ(StatusComposerText::placeholder(true, false), u"What brings this back?");
    EXPECT_EQ(StatusComposerText::placeholder(false, true), u"Where does this stand?");
    EXPECT_EQ(StatusComposerText::placeholder(false, false), u"What just happened?");
}

} // namespace
} // namespace vorla

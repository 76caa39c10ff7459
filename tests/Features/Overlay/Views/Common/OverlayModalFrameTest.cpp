/*
 * Checks where a modal frame places its card for a given space: centred, no wider than asked, and
 * cut to the height available. Each case resizes and shows a frame around a label of known height,
 * then reads the card's rectangle and, where a callback was given, the size it was told.
 */
#include "Features/Overlay/Views/Common/OverlayModalFrame.h"

#include <QLabel>
#include <gtest/gtest.h>

namespace vorla::testing {
namespace {

TEST(OverlayModalFrameTest,
     TheCardIsAtMostItsWidthAndKeepsClearOfTheSidesWhileTheContentLearnsTheWholeSpace) {
    // The sides keep 48 pixels free in total, 24 on each. A space of 588 leaves exactly 540, while
    // 500 leaves 452, below the wanted width.
    const struct {
        const char* name;
        QSize space;
        int cardWidth;
    } cases[] = {
        {"plenty of room", {1000, 700}, 540},
        {"exactly the width and the side room", {588, 500}, 540},
        {"narrower than the width and the side room", {500, 400}, 452},
    };
    for (const auto& test : cases) {
        QSize offered;
        auto* content = new QLabel(QStringLiteral("History"));
        content->setFixedHeight(200);
        OverlayModalFrame frame(540, content, [&offered](QSize size) { offered = size; });
        frame.resize(test.space);
        frame.show();
        const QRect card = frame.cardGeometry();
        EXPECT_EQ(card.width(), test.cardWidth) << test.name;
        EXPECT_EQ(card.center().x(), QRect(QPoint(), test.space).center().x()) << test.name;
        EXPECT_EQ(card.center().y(), QRect(QPoint(), test.space).center().y()) << test.name;
        EXPECT_EQ(card.height(), 200) << test.name;
        // The callback gets the full space, not the card's size: 500 by 400 in the last case,
        // though the card is 452 wide.
        EXPECT_EQ(offered, test.space) << test.name;
    }
}

TEST(OverlayModalFrameTest, ACardTallerThanTheSpaceIsCutToIt) {
    auto* content = new QLabel(QStringLiteral("Places"));
    content->setMinimumHeight(900);
    OverlayModalFrame frame(460, content);
    frame.resize(800, 500);
    frame.show();
    // The left edge is (800 - 460) / 2 = 170. The content asks for 900 in height but gets 500, so
    // the card starts at the top edge.
    EXPECT_EQ(frame.cardGeometry(), QRect(170, 0, 460, 500));
}

} // namespace
} // namespace vorla::testing

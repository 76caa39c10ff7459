/*
 * Checks the layer that dims the overlay behind a tool: how high its panels may grow, which tools
 * bring a scrim and a panel, and what a click on or beside the panel does. The height rules are a
 * static function and are tested without an overlay. The other tests open a thread, set a tool on
 * the session and click at points in the layer's own coordinates.
 */
#include "Features/Overlay/Views/OverlayModalLayer.h"

#include "ActiveOverlayFixture.h"
#include "Features/Overlay/Session/Flows/NavigationFlows.h"
#include "Features/Overlay/Session/OverlayStatusLine.h"
#include "Features/Overlay/Views/Common/OverlayModalFrame.h"
#include "Features/Overlay/Views/Eventually.h"

#include <QMouseEvent>

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

// A list may take the offered height less 48, but no less than its own minimum, which is 260 for
// History and 200 for Places. Offered 300, History would get 252 and is raised to 260, while
// Places keeps 252. Offered 200, History still gets 260, more than was offered. The two editors
// have no maximum.
TEST(OverlayModalLayerHeights, TheListsKeepRoomAboveAndBelowButNeverShrinkBelowTheirLeast) {
    const struct {
        OverlayPanelView view;
        int offered;
        std::optional<int> most;
    } cases[] = {
        {OverlayPanelView::history, 540, 492},
        {OverlayPanelView::history, 300, 260},
        {OverlayPanelView::history, 200, 260},
        {OverlayPanelView::places, 540, 492},
        {OverlayPanelView::places, 300, 252},
        {OverlayPanelView::places, 200, 200},
        {OverlayPanelView::dateEditor, 300, std::nullopt},
        {OverlayPanelView::placeEditor, 300, std::nullopt},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(OverlayModalLayer::maximumHeight(test.view, test.offered), test.most)
            << int(test.view) << " offered " << test.offered;
    }
}

class OverlayModalLayerTest : public ActiveOverlayTest {
protected:
    void SetUp() override {
        thread = makeThread(u"Offsite"_s, ThreadTurn::mine, now.addingSeconds(-7200));
        build({thread});
    }

    OverlayModalLayer* layer() const { return view->findChild<OverlayModalLayer*>(); }
    // Null while the tool has no panel, which is how the tests tell a bare scrim from one with a
    // panel.
    OverlayModalFrame* panel() const { return layer()->findChild<OverlayModalFrame*>(); }

    void clickLayerAt(const QPoint& point) {
        QTest::mouseClick(layer(), Qt::LeftButton, Qt::NoModifier, point);
        settle();
    }

    WorkThread thread;
};

// Which layer each tool brings: a scrim with a panel of its width, a scrim alone, or nothing.
TEST_F(OverlayModalLayerTest, EachToolShowsItsScrimAndPanel) {
    const struct {
        const char* name;
        bool onThread;
        std::optional<OverlayTool> tool;
        bool scrim;
        std::optional<int> panelWidth;
    } cases[] = {
        {"no tool", true, std::nullopt, false, std::nullopt},
        {"reminder", true, OverlayTool::reminder(), true, 460},
        {"snooze", true, OverlayTool::snooze(), true, 460},
        {"History", true, OverlayTool::history(), true, 540},
        {"Places", true, OverlayTool::places(), true, 540},
        {"tags, floating in a layer of its own", true, OverlayTool::tags(), false, std::nullopt},
        {"reminder on a new thread", false, OverlayTool::reminder(), true, std::nullopt},
    };
    // The rows share one overlay, so each ends by clearing its tool; otherwise the next row would
    // start with a tool still open.
    for (const auto& test : cases) {
        if (test.onThread) {
            session->navigationFlows().openThread(thread.id);
        } else {
            session->navigationFlows().createThread();
        }
        session->setTool(test.tool);
        settle();
        // Being visible is not enough: a layer that lets the mouse through counts as no scrim.
        EXPECT_EQ(layer()->isVisible() && !layer()->testAttribute(Qt::WA_TransparentForMouseEvents),
                  test.scrim)
            << test.name;
        EXPECT_TRUE(eventually([&] { return (panel() != nullptr) == test.panelWidth.has_value(); }))
            << test.name;
        if (test.panelWidth && panel()) {
            EXPECT_EQ(panel()->cardGeometry().width(), *test.panelWidth) << test.name;
        }
        session->setTool(std::nullopt);
        settle();
    }
}

// A click on the panel is the panel's; one beside it closes the tool, its error going with it.
TEST_F(OverlayModalLayerTest, AClickOnTheScrimClosesTheDateEditorAndItsError) {
    session->navigationFlows().openThread(thread.id);
    session->setTool(OverlayTool::snooze());
    session->status().setError(u"That date has passed."_s);
    settle();
    ASSERT_TRUE(panel());
    // The card's rectangle is relative to the panel. Moving it by the panel's position puts it in
    // the coordinates the click helper expects.
    const QRect card = panel()->cardGeometry().translated(panel()->pos());
    clickLayerAt(card.center());
    EXPECT_TRUE(session->isToolOpen(OverlayTool::Kind::snooze));
    // Halfway between the layer's left edge and the card: for a card starting at 120, the click
    // lands at 60.
    clickLayerAt({card.left() / 2, card.center().y()});
    EXPECT_FALSE(session->tool());
    EXPECT_FALSE(session->error());
    // Typing without clicking a field first shows that closing the tool gave the keyboard back to
    // the status field.
    type(u"x"_s);
    EXPECT_EQ(session->composer().statusInput().text, u"x"_s);
}

TEST_F(OverlayModalLayerTest, AClickOnTheScrimStepsBackOutOfPlaces) {
    session->navigationFlows().openThread(thread.id);
    session->setTool(OverlayTool::places());
    settle();
    clickLayerAt({4, 270});
    EXPECT_FALSE(session->tool());
}

} // namespace
} // namespace vorla::testing

/*
 * Follows a notice from the session flow that raises it to the toast that shows it, up to the
 * moment it goes away. Copying a thread raises an ordinary notice, and resetting a composer with
 * text in it raises one that offers undo. The toast passes its delay and its closing action to a
 * scheduler supplied by the fixture, which only stores them, so a test reads the duration and runs
 * the action by hand. Fades still run in real time and are waited for.
 */
#include "Features/Overlay/Views/Common/OverlayNoticeToast.h"

#include "DesignSystem/ReduceMotion.h"
#include "Features/Overlay/Commands/OverlayCommands.h"
#include "Features/Overlay/Commands/OverlayFocus.h"
#include "Features/Overlay/Session/Composer/ThreadComposer.h"
#include "Features/Overlay/Session/Flows/ComposerFlows.h"
#include "Features/Overlay/Session/Flows/HistoryFlows.h"
#include "Features/Overlay/Session/Flows/NavigationFlows.h"
#include "Features/Overlay/Session/OverlayScene.h"
#include "Features/Overlay/Session/OverlaySessionFixture.h"
#include "Features/Overlay/Views/Common/ScaleFadeEffect.h"
#include "Features/Overlay/Views/Eventually.h"

#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;
using std::chrono::milliseconds;

// The toast over a button that fills its parent: what a click on the toast reaches shows whether the
// toast took it. Its timers only run when the test says so.
class OverlayNoticeToastTest : public OverlaySessionTest {
protected:
    void build() {
        // The session has to exist before the scene, the commands and the toast, which are all
        // built on it.
        start({open});
        beneath = new QPushButton(&parent);
        beneath->setGeometry(0, 0, 600, 400);
        QObject::connect(beneath, &QPushButton::clicked, [this] { ++clicksBeneath; });
        scene = std::make_unique<OverlayScene>(*session);
        toast = new OverlayNoticeToast(*scene, session->composer(), OverlayCommands(*session, focus), &parent,
                                       [this](QObject*, milliseconds delay, auto action) {
                                           // Nothing is started here: the entry's first part is
                                           // the delay asked for and its second is the action to
                                           // run when that time is up.
                                           timers.append({delay, std::move(action)});
                                       });
        toast->move(0, 0);
        parent.resize(600, 400);
        parent.show();
        // The composer tests need an open thread whose status they can fill and reset.
        session->navigationFlows().openThread(open.id);
    }

    // A notice that reports a draft change: the composer reset.
    void resetComposer() {
        // The reset needs a draft to discard; this text is also what undo has to bring back.
        session->composer().setStatusInput(OverlayTextInput::caretAtEnd(u"Waiting for the invoice"_s));
        session->composerFlows().resetComposer();
        ASSERT_EQ(session->notice()->text, u"Composer reset."_s);
    }

    QPushButton* undoButton() const {
        // The button is found by its accessible name, so the test does not depend on where it sits
        // in the toast.
        for (QPushButton* button : toast->findChildren<QPushButton*>()) {
            if (button->accessibleName() == u"Undo draft change"_s) {
                return button;
            }
        }
        return nullptr;
    }

    // A click in the middle of the toast, delivered to whatever widget the window finds there.
    void clickOnToast() {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&parent));
        // The click goes to the native window, which picks the widget under the point. Sent to the
        // toast itself, it would skip that choice and could not show whether clicks pass through.
        QTest::mouseClick(parent.windowHandle(), Qt::LeftButton, {},
                          toast->mapTo(&parent, toast->rect().center()));
    }

    WorkThread open = makeThread(u"Invoice run"_s, ThreadTurn::mine, now.addingSeconds(-60));
    OverlayFocus focus;
    // Declared before the parent widget and so destroyed after it: the toast is a child of that
    // widget and was built on this scene.
    std::unique_ptr<OverlayScene> scene;
    QWidget parent;
    QPushButton* beneath = nullptr;
    OverlayNoticeToast* toast = nullptr;
    int clicksBeneath = 0;
    QList<std::pair<milliseconds, std::function<void()>>> timers;
};

TEST_F(OverlayNoticeToastTest, AnOrdinaryNoticeLastsTwoSecondsAndLetsClicksThrough) {
    build();
    session->navigationFlows().copyThread(open.id);
    ASSERT_EQ(timers.size(), 1);
    EXPECT_EQ(timers[0].first, milliseconds(2000));
    EXPECT_FALSE(toast->text().isEmpty());
    EXPECT_FALSE(toast->offersUndo());
    clickOnToast();
    // The button covers the whole parent, so one count means that the click went through the
    // toast.
    EXPECT_EQ(clicksBeneath, 1);

    // Running the stored action stands for two seconds passing. The session drops the notice at
    // once, while the toast hides only after its fade.
    timers[0].second();
    EXPECT_FALSE(session->notice());
    EXPECT_TRUE(eventually([this] { return toast->isHidden(); }));
}

TEST_F(OverlayNoticeToastTest, ADraftNoticeLastsFiveSecondsCatchesClicksAndUndoesTheChange) {
    build();
    resetComposer();
    ASSERT_EQ(timers.size(), 1);
    EXPECT_EQ(timers[0].first, milliseconds(5000));
    ASSERT_TRUE(toast->offersUndo());
    ASSERT_TRUE(eventually([this] { return undoButton()->isVisible(); }));
    clickOnToast();
    // The same click as for an ordinary notice now stops at the toast, which has to receive clicks
    // for its button to work.
    EXPECT_EQ(clicksBeneath, 0);

    QTest::mouseClick(undoButton(), Qt::LeftButton);
    EXPECT_EQ(session->composer().statusInput().text, u"Waiting for the invoice"_s);
}

TEST_F(OverlayNoticeToastTest, TheHistoryHidesUndoButTheNoticeStillLastsFiveSeconds) {
    build();
    resetComposer();
    // Opening the history changes what the toast offers but not the notice, so no second timer may
    // be asked for.
    session->historyFlows().showHistory();
    EXPECT_FALSE(toast->offersUndo());
    EXPECT_EQ(timers.size(), 1) << "the same notice keeps its timer";
    EXPECT_EQ(timers[0].first, milliseconds(5000));
    // With the tool closed the same notice offers undo again, so the offer follows the scene and
    // is not fixed when the notice appears.
    session->setTool(std::nullopt);
    EXPECT_TRUE(toast->offersUndo());
}

TEST_F(OverlayNoticeToastTest, ANoticeGrowsInAsItFadesAndANewOneKeepsItShown) {
    build();
    const auto* transition = qobject_cast<const ScaleFadeEffect*>(toast->graphicsEffect());
    ASSERT_NE(transition, nullptr);
    session->navigationFlows().copyThread(open.id);
    // Read right after the notice was raised, before the animation has had time to finish.
    EXPECT_LT(transition->progress(), 1.0);
    EXPECT_TRUE(eventually([transition] { return transition->progress() == 1.0; }));

    session->navigationFlows().copyThread(open.id);
    EXPECT_EQ(transition->progress(), 1.0) << "a notice replacing another does not come in again";
    // The first notice's action runs after the second has taken its place, as a late timer would.
    // It must not start the second one's way out.
    timers[0].second();
    EXPECT_EQ(transition->progress(), 1.0) << "the first notice's timer leaves the second alone";
}

// The desktop's reduce-motion setting may change while the overlay, and its toast, stay.
TEST_F(OverlayNoticeToastTest, ANoticeAfterReduceMotionWasTurnedOnOnlyFades) {
    build();
    const auto* transition = qobject_cast<const ScaleFadeEffect*>(toast->graphicsEffect());
    ASSERT_NE(transition, nullptr);
    // Set after the toast was built, so the test passes only if the setting is read when a notice
    // comes in.
    reduceMotion::setOn(true);
    // The setting is global to the process and would otherwise carry over into later tests.
    const auto restore = qScopeGuard([] { reduceMotion::setOn(false); });
    session->navigationFlows().copyThread(open.id);
    EXPECT_FALSE(transition->scales());
}

} // namespace
} // namespace vorla::testing

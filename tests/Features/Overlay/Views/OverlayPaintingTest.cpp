#include "ActiveOverlayFixture.h"
#include "Features/Overlay/Session/Flows/NavigationFlows.h"
#include "Features/Overlay/Views/Eventually.h"
#include "support/CapturedLog.h"

#include <QAbstractAnimation>

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

class OverlayPaintingTest : public ActiveOverlayTest {
protected:
    // The overlay drawn again and again, as a screen shows it frame by frame, until no transition runs and
    // the condition holds.
    void drawUntil(const std::function<bool()>& done) {
        EXPECT_TRUE(eventually([&] {
            (void)view->grab();
            const QList<QAbstractAnimation*> animations = view->findChildren<QAbstractAnimation*>();
            return done() && std::ranges::none_of(animations, [](const QAbstractAnimation* animation) {
                       return animation->state() == QAbstractAnimation::Running;
                   });
        }));
    }
};

const auto always = [] { return true; };

// Every card comes in and goes again: tool panels, the palette, alerts and toasts fade and grow while their
// shadows are drawn, and none of that may leave Qt's painter complaining.
TEST_F(OverlayPaintingTest, EveryToolComesAndGoesWithoutAPainterWarning) {
    WorkThread offsite = makeThread(u"Offsite"_s, ThreadTurn::mine, now.addingSeconds(-7200));
    offsite.timeline.append(update(QUuid::createUuid(), now.addingSeconds(-3600), u"Venue booked"_s));
    const Keystroke escape{Qt::Key_Escape};
    const struct {
        const char* name;
        QList<Keystroke> into;
        QList<Keystroke> out;
    } tools[] = {
        {"History", {{Qt::Key_H, Qt::ControlModifier}}, {escape}},
        {"the status editor", {{Qt::Key_H, Qt::ControlModifier}, {Qt::Key_Return}}, {escape, escape}},
        {"the reminder", {{Qt::Key_R, Qt::ControlModifier}}, {escape}},
        {"the snooze", {{Qt::Key_S, Qt::ControlModifier}}, {escape}},
        {"Places", {{Qt::Key_P, Qt::ControlModifier}}, {escape}},
        {"the Place editor",
         {{Qt::Key_P, Qt::ControlModifier}, {Qt::Key_N, Qt::ControlModifier}},
         {escape, escape}},
        {"tags", {{Qt::Key_T, Qt::ControlModifier | Qt::ShiftModifier}}, {escape}},
        {"the palette", {{Qt::Key_K, Qt::ControlModifier}}, {escape}},
        {"the delete question", {{Qt::Key_Backspace, Qt::ControlModifier}}, {escape}},
        {"a toast on the way back to the list", {{Qt::Key_C, Qt::ControlModifier}}, {escape}},
    };
    CapturedLog log;
    for (const auto& tool : tools) {
        build({offsite});
        session->navigationFlows().openThread(offsite.id);
        drawUntil(always);
        for (const Keystroke& key : tool.into) {
            press(key);
            drawUntil(always);
        }
        for (const Keystroke& key : tool.out) {
            press(key);
            drawUntil(always);
        }
        // A toast leaves only after its time.
        drawUntil([this] { return !session->notice(); });
        EXPECT_FALSE(session->tool()) << tool.name;
        EXPECT_EQ(log.warnings("default").filter(u"Painter"_s), QStringList()) << tool.name;
    }
}

} // namespace
} // namespace vorla::testing

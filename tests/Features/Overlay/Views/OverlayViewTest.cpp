#include "Features/Overlay/Views/OverlayFooter.h"
#include "Features/Overlay/Views/OverlayView.h"

#include "DesignSystem/CommandHint.h"
#include "Features/Overlay/Session/OverlaySessionFixture.h"
#include "Features/Overlay/Views/OverlayErrorBanner.h"
#include "Features/Overlay/Views/OverlayFooter.h"
#include "Features/Overlay/Views/OverlayNoticeToast.h"
#include "Features/Overlay/Views/ThreadDetailView.h"
#include "Features/Settings/AppPreferences.h"

#include <QStringList>

namespace vorla::testing {
namespace {

class OverlayViewTest : public OverlaySessionTest {
protected:
    void build(const QList<WorkThread>& threads) {
        start(threads);
        view = std::make_unique<OverlayView>(*session, preferences);
        view->resize(700, 540);
        view->show();
    }

    // The footer's hints as the user reads them, left to right.
    QStringList hints() const {
        QList<CommandHint*> shown;
        for (CommandHint* hint : view->findChild<OverlayFooter*>()->findChildren<CommandHint*>()) {
            if (hint->isVisibleTo(view.get())) {
                shown.append(hint);
            }
        }
        std::ranges::sort(shown, {},
                          [this](const CommandHint* hint) { return hint->mapTo(view.get(), QPoint()).x(); });
        QStringList texts;
        for (const CommandHint* hint : shown) {
            texts.append(hint->title() + QLatin1Char(' ') + hint->keyText());
        }
        return texts;
    }

    WorkThread open = makeThread(QStringLiteral("Invoice run"), ThreadTurn::mine, now.addingSeconds(-60));
    AppPreferences preferences;
    std::unique_ptr<OverlayView> view;
};

TEST_F(OverlayViewTest, TheFooterOffersTheCommandsOfEachScreen) {
    build({open, resolvedThread(makeThread(QStringLiteral("Done"), ThreadTurn::mine, now), now)});
    EXPECT_EQ(hints(), (QStringList{QStringLiteral("New Ctrl+N"), QStringLiteral("Actions Ctrl+K")}));
    session->setSearchInput(OverlayTextInput::caretAtEnd(QStringLiteral("#billing")));
    EXPECT_EQ(hints().front(), QStringLiteral("New Ctrl+N")) << "a hashtag alone is a filter";
    session->setSearchInput(OverlayTextInput::caretAtEnd(QStringLiteral("invoice")));
    EXPECT_EQ(hints().front(), QStringLiteral("Create thread… Ctrl+N"));
    session->setSearchInput({});
    session->toggleResolvedThreads();
    EXPECT_EQ(hints().front(), QStringLiteral("Back to threads esc"));

    session->back();
    session->create();
    EXPECT_EQ(hints(), (QStringList{QStringLiteral("Add title Ctrl+T"), QStringLiteral("Actions Ctrl+K")}));
    view->focus().setField(OverlayField::title);
    EXPECT_EQ(hints(), QStringList{QStringLiteral("Actions Ctrl+K")});
}

TEST_F(OverlayViewTest, AThreadScreenOffersResolvingAndKeepsTheDetailOnlyOffTheList) {
    build({open});
    EXPECT_FALSE(view->findChild<ThreadDetailView*>());
    session->open(open.id, false);
    EXPECT_TRUE(view->findChild<ThreadDetailView*>());
    EXPECT_TRUE(hints().contains(QStringLiteral("Resolve Shift+Ctrl+↩")));
    session->back();
    EXPECT_FALSE(view->findChild<ThreadDetailView*>());
}

TEST_F(OverlayViewTest, TheSessionErrorShowsUnlessPlacesOrHistoryAreOpen) {
    build({open});
    auto* banner = view->findChild<OverlayErrorBanner*>();
    session->setError(QStringLiteral("Could not save the thread."));
    EXPECT_TRUE(banner->isVisibleTo(view.get()));
    EXPECT_EQ(banner->message(), QStringLiteral("Could not save the thread."));
    session->open(open.id, false);
    session->showHistory();
    EXPECT_FALSE(banner->isVisibleTo(view.get()));
}

TEST_F(OverlayViewTest, ANoticeLeavesAfterItsTimeButNeverTakesANewerOneWithIt) {
    start({open});
    QList<std::pair<std::chrono::milliseconds, std::function<void()>>> timers;
    OverlayNoticeToast toast(*session, nullptr,
                             [&timers](QObject*, std::chrono::milliseconds delay, auto action) {
                                 timers.append({delay, std::move(action)});
                             });
    session->copyThread(open.id);
    ASSERT_EQ(timers.size(), 1);
    EXPECT_EQ(timers[0].first, std::chrono::milliseconds(2000));
    EXPECT_FALSE(toast.isHidden());
    EXPECT_FALSE(toast.offersUndo());
    session->copyThread(open.id);
    ASSERT_EQ(timers.size(), 2);
    timers[0].second();
    EXPECT_TRUE(session->notice()) << "the first notice's timer leaves the second alone";
    timers[1].second();
    EXPECT_FALSE(session->notice());
    EXPECT_TRUE(toast.isHidden());
}

} // namespace
} // namespace vorla::testing

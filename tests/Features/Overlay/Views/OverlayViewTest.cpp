#include "Features/Overlay/Views/OverlayFooter.h"
#include "Features/Overlay/Views/OverlayView.h"

#include "DesignSystem/CommandHint.h"
#include "Features/Overlay/Session/OverlaySessionFixture.h"
#include "Features/Overlay/Views/OverlayErrorBanner.h"
#include "Features/Overlay/Views/OverlayFooter.h"
#include "Features/Overlay/Views/OverlayNoticeToast.h"
#include "Features/Overlay/Views/Eventually.h"
#include "Features/Overlay/Views/ThreadDetailView.h"
#include "Features/Overlay/Views/ThreadListView.h"
#include "Features/Overlay/Views/ThreadTagsView.h"
#include "Features/Settings/AppPreferences.h"

#include <QAbstractButton>
#include <QGraphicsOpacityEffect>
#include <QStringList>
#include <QTest>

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
    session->list().setSearchInput(OverlayTextInput::caretAtEnd(QStringLiteral("#billing")));
    EXPECT_EQ(hints().front(), QStringLiteral("New Ctrl+N")) << "a hashtag alone is a filter";
    session->list().setSearchInput(OverlayTextInput::caretAtEnd(QStringLiteral("invoice")));
    EXPECT_EQ(hints().front(), QStringLiteral("Create thread… Ctrl+N"));
    session->list().setSearchInput({});
    session->list().toggleResolvedThreads();
    EXPECT_EQ(hints().front(), QStringLiteral("Back to threads esc"));

    session->navigation().back();
    session->navigation().create();
    EXPECT_EQ(hints(), (QStringList{QStringLiteral("Add title Ctrl+T"), QStringLiteral("Actions Ctrl+K")}));
    view->focus().setField(OverlayField::title);
    EXPECT_EQ(hints(), QStringList{QStringLiteral("Actions Ctrl+K")});
}

TEST_F(OverlayViewTest, AThreadScreenOffersResolvingAndKeepsTheDetailOnlyOffTheList) {
    build({open});
    EXPECT_FALSE(view->findChild<ThreadDetailView*>());
    session->navigation().open(open.id);
    EXPECT_TRUE(view->findChild<ThreadDetailView*>());
    EXPECT_TRUE(hints().contains(QStringLiteral("Resolve Shift+Ctrl+↩")));
    session->navigation().back();
    EXPECT_FALSE(view->findChild<ThreadDetailView*>());
}

TEST_F(OverlayViewTest, TheSessionErrorShowsUnlessPlacesOrHistoryAreOpen) {
    build({open});
    auto* banner = view->findChild<OverlayErrorBanner*>();
    session->setError(QStringLiteral("Could not save the thread."));
    EXPECT_TRUE(banner->isVisibleTo(view.get()));
    EXPECT_EQ(banner->message(), QStringLiteral("Could not save the thread."));
    session->navigation().open(open.id);
    session->history().show();
    EXPECT_FALSE(banner->isVisibleTo(view.get()));
}

TEST_F(OverlayViewTest, ANoticeLeavesAfterItsTimeButNeverTakesANewerOneWithIt) {
    start({open});
    QList<std::pair<std::chrono::milliseconds, std::function<void()>>> timers;
    OverlayNoticeToast toast(*session, nullptr,
                             [&timers](QObject*, std::chrono::milliseconds delay, auto action) {
                                 timers.append({delay, std::move(action)});
                             });
    session->navigation().copyThread(open.id);
    ASSERT_EQ(timers.size(), 1);
    EXPECT_EQ(timers[0].first, std::chrono::milliseconds(2000));
    EXPECT_FALSE(toast.isHidden());
    EXPECT_FALSE(toast.offersUndo());
    session->navigation().copyThread(open.id);
    ASSERT_EQ(timers.size(), 2);
    timers[0].second();
    EXPECT_TRUE(session->notice()) << "the first notice's timer leaves the second alone";
    timers[1].second();
    EXPECT_FALSE(session->notice());
    EXPECT_TRUE(eventually([&toast] { return toast.isHidden(); })) << "it fades out, then goes";
}

TEST_F(OverlayViewTest, TheFooterKeepsEachScreensHintsWhileAToolIsOpenButTakesNoClicks) {
    const WorkThread done = resolvedThread(makeThread(QStringLiteral("Done"), ThreadTurn::mine, now), now);
    build({open, done});
    const struct {
        const char* name;
        std::function<void()> screen;
        QStringList hints;
    } screens[] = {
        {"a thread",
         [this] { session->navigation().open(open.id); },
         {QStringLiteral("Resolve Shift+Ctrl+↩"), QStringLiteral("Actions Ctrl+K")}},
        {"a resolved thread",
         [this, &done] { session->navigation().open(done.id); },
         {QStringLiteral("Reopen Shift+Ctrl+↩"), QStringLiteral("Actions Ctrl+K")}},
        {"a new thread",
         [this] { session->navigation().create(); },
         {QStringLiteral("Add title Ctrl+T"), QStringLiteral("Actions Ctrl+K")}},
    };
    const OverlayTool tools[] = {OverlayTool::places(), OverlayTool::history(), OverlayTool::reminder(),
                                 OverlayTool::snooze(), OverlayTool::tags()};
    for (const auto& test : screens) {
        session->navigation().back();
        test.screen();
        view->focus().setField(OverlayField::status);
        EXPECT_EQ(hints(), test.hints) << test.name;
        for (const OverlayTool& tool : tools) {
            session->setTool(tool);
            EXPECT_EQ(hints(), test.hints) << test.name << " with tool " << static_cast<int>(tool.kind());
            EXPECT_FALSE(view->findChild<OverlayFooter*>()->isEnabled()) << test.name;
        }
        session->setTool(std::nullopt);
    }
    session->navigation().back();
    session->navigation().create();
    session->setTool(OverlayTool::tags());
    for (CommandHint* hint : view->findChild<OverlayFooter*>()->findChildren<CommandHint*>()) {
        if (hint->isVisibleTo(view.get()) && hint->title() == QStringLiteral("Add title")) {
            QTest::mouseClick(hint, Qt::LeftButton);
        }
    }
    EXPECT_NE(view->focus().field(), OverlayField::title) << "the disabled card ignores the click";
}

TEST_F(OverlayViewTest, AddTitleFocusesTheTitleAndBackToThreadsLeavesTheResolvedList) {
    build({open});
    session->navigation().create();
    view->focus().setField(OverlayField::status);
    const auto hint = [this](const QString& title) {
        for (CommandHint* shown : view->findChild<OverlayFooter*>()->findChildren<CommandHint*>()) {
            if (shown->isVisibleTo(view.get()) && shown->title() == title) {
                return shown;
            }
        }
        return static_cast<CommandHint*>(nullptr);
    };
    ASSERT_TRUE(hint(QStringLiteral("Add title")));
    QTest::mouseClick(hint(QStringLiteral("Add title")), Qt::LeftButton);
    EXPECT_EQ(view->focus().field(), OverlayField::title);
    EXPECT_FALSE(hint(QStringLiteral("Add title")));

    session->navigation().back();
    session->list().toggleResolvedThreads();
    ASSERT_TRUE(hint(QStringLiteral("Back to threads")));
    QTest::mouseClick(hint(QStringLiteral("Back to threads")), Qt::LeftButton);
    EXPECT_FALSE(session->list().query().showingResolved());
    EXPECT_EQ(hints().front(), QStringLiteral("New Ctrl+N"));
}

TEST_F(OverlayViewTest, TheFooterShowsTheOpenThreadsTagsAndTheirPillsOpenTheTagPicker) {
    const WorkTag billing{QUuid::createUuid(), QStringLiteral("billing")};
    WorkThread tagged = open;
    tagged.tagIDs = {billing.id};
    start({tagged}, {billing});
    view = std::make_unique<OverlayView>(*session, preferences);
    view->resize(700, 540);
    view->show();
    auto* tags = view->findChild<OverlayFooter*>()->findChild<ThreadTagsView*>();
    ASSERT_NE(tags, nullptr);
    EXPECT_FALSE(tags->isVisibleTo(view.get())) << "the list has no tag row";
    session->navigation().open(tagged.id);
    EXPECT_EQ(tags->pillTexts(), QStringList{QStringLiteral("#billing")});
    QTest::mouseClick(tags->findChildren<QAbstractButton*>().at(0), Qt::LeftButton);
    ASSERT_TRUE(session->tool());
    EXPECT_EQ(session->tool()->kind(), OverlayTool::Kind::tags);
}

TEST_F(OverlayViewTest, TheListStaysUnderEveryScreenAndFadesAwayBehindTheDetail) {
    build({open});
    auto* list = view->findChild<ThreadListView*>();
    const auto listOpacity = [list] {
        return qobject_cast<QGraphicsOpacityEffect*>(list->graphicsEffect())->opacity();
    };
    session->navigation().open(open.id);
    EXPECT_EQ(view->findChild<ThreadListView*>(), list) << "the list keeps its state";
    EXPECT_TRUE(list->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_GT(listOpacity(), 0.0) << "it fades rather than vanishing";
    EXPECT_TRUE(eventually([&] { return listOpacity() == 0.0; }));

    session->navigation().back();
    EXPECT_FALSE(list->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(eventually([&] { return listOpacity() == 1.0; }));
}

} // namespace
} // namespace vorla::testing

#include "Features/Overlay/Session/Flows/NavigationFlows.h"
#include "Features/Overlay/Session/OverlaySessionFixture.h"
#include "Features/Overlay/Session/OverlayStatusLine.h"
#include "Features/Overlay/Views/Actions/OverlayActionsPresenter.h"
#include "Features/Overlay/Views/Actions/OverlayActionsView.h"
#include "Features/Overlay/Views/Common/OverlayNoticeToast.h"
#include "Features/Overlay/Views/Common/ScaleFadeEffect.h"
#include "Features/Overlay/Views/Eventually.h"
#include "Features/Overlay/Views/OverlayModalLayer.h"
#include "Features/Overlay/Views/OverlayScreenshots.h"
#include "Features/Overlay/Views/OverlayView.h"
#include "Features/Overlay/Views/Thread/ThreadDetailView.h"
#include "Features/Settings/AppPreferences.h"
#include "support/TestAppearance.h"

#include <QGraphicsOpacityEffect>
#include <QImage>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

// The whole overlay as the user meets it: the list with its footer, a tagged thread with a notice, and a
// new thread under an error.
class OverlayScreenshotTest : public OverlaySessionTest {
protected:
    void SetUp() override {
        const WorkTag work{QUuid::createUuid(), u"work"_s};
        const WorkTag q3{QUuid::createUuid(), u"q3"_s};
        tags = {work, q3};
        threads = {
            makeThread(u"Budget review with finance"_s, ThreadTurn::mine, berlin(2026, 3, 10, 9), {},
                       {work.id, q3.id}),
            makeThread(u"Hiring plan for the platform team"_s, ThreadTurn::mine, berlin(2026, 2, 20)),
            makeThread(u"Quarterly report draft"_s, ThreadTurn::mine, berlin(2026, 3, 10, 8)),
            makeThread(u"Contract renewal"_s, ThreadTurn::theirs, berlin(2026, 3, 9, 11), {}, {work.id}),
            makeThread(u"Security questionnaire"_s, ThreadTurn::theirs, berlin(2026, 2, 10)),
            makeThread(u"Laptop replacement"_s, ThreadTurn::theirs, berlin(2026, 3, 8, 10)),
            resolvedThread(makeThread(u"Offsite venue shortlist"_s, ThreadTurn::mine, berlin(2026, 3, 2)),
                           berlin(2026, 3, 4)),
        };
        threads[0].reminder = ThreadReminder::day(2026, 3, 10);
    }

    QImage grab(bool dark, const std::function<void()>& arrange) {
        start(threads, tags);
        OverlayView view(*session, preferences);
        view.setPalette(appearance(dark));
        view.resize(700, 540);
        view.show();
        grabbed = &view;
        arrange();
        // The screen and the notice have finished coming in.
        EXPECT_TRUE(eventually([&view] {
            const auto* detail = view.findChild<ThreadDetailView*>();
            const auto* toast = view.findChild<OverlayNoticeToast*>();
            const auto* detailFade =
                detail ? qobject_cast<QGraphicsOpacityEffect*>(detail->graphicsEffect()) : nullptr;
            const auto* toastFade = qobject_cast<ScaleFadeEffect*>(toast->graphicsEffect());
            return (!detailFade || detailFade->opacity() == 1.0) && toastFade->progress() == 1.0;
        }));
        return settledPicture(view);
    }

    void save(const QString& name, const std::function<void()>& arrange) {
        saveInBothLooks(name, [&](bool dark) { return grab(dark, arrange); });
    }

    QList<WorkTag> tags;
    QList<WorkThread> threads;
    // The view being drawn, while it is.
    OverlayView* grabbed = nullptr;
};

TEST_F(OverlayScreenshotTest, DrawsTheListScreen) {
    save(u"list"_s, [] {});
}

TEST_F(OverlayScreenshotTest, DrawsATaggedThreadWithANotice) {
    save(u"thread"_s, [this] {
        session->navigationFlows().openThread(threads[0].id);
        session->navigationFlows().copyThread(threads[0].id);
    });
}

// The first result is selected and in sight, though the list was scrolled to its end before the search.
TEST_F(OverlayScreenshotTest, DrawsASearchTypedWithTheListScrolledToItsEnd) {
    for (int day = 1; day <= 24; ++day) {
        threads.append(makeThread(u"Quarterly review %1"_s.arg(day), ThreadTurn::mine, berlin(2026, 2, day)));
    }
    save(u"list-searched-after-scrolling"_s, [this] {
        QCoreApplication::processEvents();
        QScrollBar* bar = grabbed->findChild<QListView*>()->verticalScrollBar();
        ASSERT_GT(bar->maximum(), 0);
        bar->setValue(bar->maximum());
        session->list().setSearchInput(OverlayTextInput::caretAtEnd(u"quarterly"_s));
    });
}

// The resolved threads under their filter pill, with the way back in the footer.
TEST_F(OverlayScreenshotTest, DrawsTheResolvedThreads) {
    save(u"resolved"_s, [this] { session->list().toggleResolvedThreads(); });
}

// A thread reached through a link in another's status, with the way back beside its title.
TEST_F(OverlayScreenshotTest, DrawsAThreadReachedThroughALink) {
    save(u"linked-thread"_s, [this] {
        session->navigationFlows().openThread(threads[0].id);
        session->navigationFlows().followLink(
            QUrl(u"vorla://thread/"_s + threads[2].id.toString(QUuid::WithoutBraces).toUpper()));
    });
}

TEST_F(OverlayScreenshotTest, DrawsASnoozedThreadsChips) {
    threads[0].snoozedUntil = berlin(2026, 3, 11, 9);
    save(u"snoozed-thread"_s, [this] { session->navigationFlows().openThread(threads[0].id); });
}

TEST_F(OverlayScreenshotTest, DrawsANewThreadWithAnError) {
    save(u"new-thread"_s, [this] {
        session->navigationFlows().createThread();
        session->status().setError(
            u"Could not save the thread: the disk is full. Free some space and try again."_s);
    });
}

// The tools whose views are still to come show their panel empty over the dimmed thread.
TEST_F(OverlayScreenshotTest, DrawsEachToolsPanel) {
    const std::pair<const char*, OverlayTool> tools[] = {{"reminder", OverlayTool::reminder()},
                                                         {"history", OverlayTool::history()},
                                                         {"places", OverlayTool::places()}};
    for (const auto& [name, tool] : tools) {
        save(u"panel-%1"_s.arg(QLatin1StringView(name)), [this, tool] {
            session->navigationFlows().openThread(threads[0].id);
            session->setTool(tool);
            // The scrim and the panel have come in.
            EXPECT_TRUE(eventually([this] {
                const auto* layer = grabbed->findChild<OverlayModalLayer*>();
                const auto effects = layer->findChildren<ScaleFadeEffect*>();
                return layer->scrimOpacity() == 1.0 &&
                       std::ranges::all_of(effects, [](const ScaleFadeEffect* effect) {
                           return !effect->isEnabled() || effect->progress() == 1.0;
                       });
            }));
        });
    }
}

// The actions palette over the list, with a thread selected, and over a thread with its status focused.
TEST_F(OverlayScreenshotTest, DrawsTheActionsPalette) {
    const auto openPalette = [this] {
        grabbed->showActions({});
        EXPECT_TRUE(
            eventually([this] { return grabbed->findChild<OverlayActionsPresenter*>()->progress() == 1.0; }));
    };
    save(u"actions-list"_s, openPalette);
    // Searched for tags: the tip that explains the hashtag filter among the commands.
    save(u"actions-searched"_s, [this, openPalette] {
        openPalette();
        auto* field = grabbed->findChild<OverlayActionsView*>()->findChild<QLineEdit*>();
        QTest::keyClicks(field, u"tag"_s);
    });
    save(u"actions-thread"_s, [this, openPalette] {
        session->navigationFlows().openThread(threads[0].id);
        grabbed->focus().setField(OverlayField::status);
        openPalette();
    });
}

TEST_F(OverlayScreenshotTest, DrawsEachConfirmation) {
    const std::pair<const char*, OverlayConfirmation> questions[] = {
        {"delete-thread", OverlayConfirmation::deleteThread},
        {"delete-status", OverlayConfirmation::deleteStatus},
        {"discard-status", OverlayConfirmation::discardHistory},
        {"discard-place", OverlayConfirmation::discardPlace}};
    for (const auto& [name, question] : questions) {
        save(u"alert-%1"_s.arg(QLatin1StringView(name)), [this, question] {
            session->navigationFlows().openThread(threads[0].id);
            session->setConfirmation(question);
        });
    }
}

} // namespace
} // namespace vorla::testing

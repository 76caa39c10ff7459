/*
 * Drives the timeline view through a session: a thread is opened, its updates are expanded, the
 * clock moves on, and a link is clicked. The fixture opens the first of two threads in its set-up,
 * so each test begins with rows on screen. Tests change the session or the view's clock, let
 * pending events run with `settle`, and then read the model for content or the view for geometry.
 * Clicked links land in a list that the tests can inspect.
 */
#include "Features/Overlay/Views/Thread/ThreadTimelineView.h"

#include "Features/Overlay/Session/Flows/NavigationFlows.h"
#include "Features/Overlay/Session/History/HistoryEditor.h"
#include "Features/Overlay/Session/OverlayScene.h"
#include "Features/Overlay/Session/OverlaySessionFixture.h"
#include "Features/Overlay/Views/Thread/ThreadTimelineDelegate.h"
#include "Features/Overlay/Views/Thread/ThreadTimelineModel.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>

namespace vorla {
namespace {

using namespace Qt::Literals::StringLiterals;
using testing::berlin;
using testing::fixedID;
using testing::update;
using testing::workThread;

class ThreadTimelineViewTest : public testing::OverlaySessionTest {
protected:
    // The link handler and the clock are in place before the thread opens, so the first rows are
    // already built against `now`. The final `settle` keeps this work out of what a test observes
    // later.
    void SetUp() override {
        start({thread, other});
        scene = std::make_unique<OverlayScene>(*session);
        view = std::make_unique<ThreadTimelineView>(*scene, session->history());
        view->resize(560, 400);
        // Records the address instead of handing it to a browser.
        view->openLink = [this](const QUrl& url) { opened.append(url); };
        view->setNow(now);
        session->navigationFlows().openThread(thread.id);
        settle();
    }

    // Delivers the events already pending, so that the effects of a session change have reached
    // the model before a test reads it.
    static void settle() { QCoreApplication::processEvents(); }

    const ThreadTimelineModel& timeline() const { return view->timeline(); }

    // The first point of the row that the status's link covers.
    std::optional<QPoint> linkPoint(int row) const {
        const QModelIndex index = timeline().index(row);
        // Carries the row's rectangle, widget and palette, from which the delegate works out where
        // the link lies.
        QStyleOptionViewItem option;
        option.rect = view->visualRect(index);
        option.widget = view.get();
        option.palette = view->palette();
        // The cast is unchecked, so the view must keep using a `ThreadTimelineDelegate`.
        const auto* delegate = static_cast<const ThreadTimelineDelegate*>(view->itemDelegate());
        for (int x = option.rect.left(); x < option.rect.right(); ++x) {
            const QPoint point(x, option.rect.top() + 14);
            if (delegate->linkAt(option, index, point)) {
                return point;
            }
        }
        return std::nullopt;
    }

    // Two turns over two days: mine on March 9, then theirs on March 10 with a second update that
    // folds until the history is expanded.
    const WorkThread thread =
        workThread(fixedID(1), u"Launch"_s,
                   {update(fixedID(11), berlin(2026, 3, 9, 16),
                           u"Read [the brief](https://example.com/brief)"_s, ThreadTurn::mine),
                    update(fixedID(12), berlin(2026, 3, 10, 9), u"Handed it to design"_s, ThreadTurn::theirs),
                    update(fixedID(13), berlin(2026, 3, 10, 11), u"Design is on it"_s, ThreadTurn::theirs)});
    // Never opened; it exists so that a change to another thread can be tried.
    const WorkThread other =
        workThread(fixedID(2), u"Other"_s, {update(fixedID(21), berlin(2026, 3, 10, 8), u"Started"_s)});
    QList<QUrl> opened;
    // Declared before the view, and therefore destroyed after it, since the view is built on
    // `*scene`.
    std::unique_ptr<OverlayScene> scene;
    std::unique_ptr<ThreadTimelineView> view;
};

TEST_F(ThreadTimelineViewTest, ListsTheEarlierTurnsUnderTheirDaysAndReadsThemOut) {
    // Two visible updates make three rows, because a day heading is a row of its own in this
    // model.
    ASSERT_EQ(timeline().rowCount(), 3)
        << "the newest update is the composer's until the history is expanded";
    EXPECT_EQ(timeline().data(timeline().index(0), Qt::DisplayRole).toString(), u"Handed it to design"_s);
    EXPECT_EQ(timeline().data(timeline().index(1), Qt::DisplayRole).toString(), u"Yesterday"_s);
    // The display text drops the link's Markdown: "Read [the brief](...)" reads "Read the brief".
    EXPECT_EQ(timeline().data(timeline().index(2), Qt::DisplayRole).toString(), u"Read the brief"_s);
    // Beside its time and text, a row reads what it shows: its turn label, the folded updates beside it.
    const auto descriptions = [this] {
        QStringList read;
        for (int row = 0; row < timeline().rowCount(); ++row) {
            read.append(timeline().data(timeline().index(row), Qt::AccessibleDescriptionRole).toString());
        }
        return read;
    };
    // The empty entry in the middle belongs to the day heading, which has nothing to add to its
    // text.
    EXPECT_EQ(descriptions(), (QStringList{u"Handed Off, 1 update"_s, {}, u"Taken Over"_s}));
    EXPECT_TRUE(timeline()
                    .data(timeline().index(2), Qt::AccessibleTextRole)
                    .toString()
                    .endsWith(u", Read the brief"_s));
    // `QRect::bottom()` is the last row of pixels inside the rectangle, so a total height of 100
    // starting at 0 has its bottom at 99; hence the 1.
    EXPECT_EQ(view->sizeHint().height(), view->visualRect(timeline().index(2)).bottom() + 1)
        << "as tall as its rows";

    // Expanding puts "Design is on it" on top and takes the count away from the "Handed Off" row.
    session->history().setUpdatesExpanded(true);
    settle();
    EXPECT_EQ(timeline().rowCount(), 4);
    EXPECT_EQ(descriptions(), (QStringList{{}, u"Handed Off"_s, {}, u"Taken Over"_s}))
        << "an update within a turn shows no label, and none is read";

    session->navigationFlows().goBack();
    settle();
    EXPECT_EQ(timeline().rowCount(), 0);
}

TEST_F(ThreadTimelineViewTest, RowsAreBuiltAgainOnlyWhenWhatTheyShowChanges) {
    // Created after the set-up has settled, so the reset from opening the thread is not counted.
    QSignalSpy resets(&timeline(), &QAbstractItemModel::modelReset);
    view->setNow(now.addingSeconds(60));
    // Asserted, because a rename that failed would let the zero below pass without proving
    // anything.
    ASSERT_TRUE(store->rename(other.id, u"Other work"_s));
    settle();
    EXPECT_EQ(resets.count(), 0) << "a minute and another thread's change leave the rows alone";

    // A new day changes the labels: March 10 goes from no heading to "Yesterday" at row 0, which
    // moves the heading of March 9 to row 2 and turns it into a date.
    view->setNow(berlin(2026, 3, 11, 9));
    settle();
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(timeline().data(timeline().index(0), Qt::DisplayRole).toString(), u"Yesterday"_s);
    EXPECT_EQ(timeline().data(timeline().index(2), Qt::DisplayRole).toString(), u"Mar 9, 2026"_s);
}

TEST_F(ThreadTimelineViewTest, AClickOnALinkInAStatusOpensIt) {
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    // Row 2 holds the update with the link; rows 0 and 1 are the handoff and the day heading.
    const std::optional<QPoint> link = linkPoint(2);
    ASSERT_TRUE(link);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, *link);
    EXPECT_EQ(opened, QList<QUrl>{QUrl(u"https://example.com/brief"_s)});

    // Row 0 has no link, so the list must stay at the one address opened before.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(timeline().index(0)).center());
    EXPECT_EQ(opened.size(), 1) << "the rest of a row opens nothing";
}

} // namespace
} // namespace vorla

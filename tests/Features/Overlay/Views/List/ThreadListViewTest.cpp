/*
 * Drives a real list view over a test session and checks what the user would see: row texts,
 * opacity, row geometry, the count label, focus and painted pixels. Most tests call show, which
 * starts a session with the given threads and builds the view on it, then change the session or
 * send input and read the result back through the list's model. Section headers and the empty
 * state are rows of that model too, so a row number is not a thread number. Changes that arrive
 * through the event loop are awaited with eventually or processEvents, while checks placed
 * directly after a call require the effect to be immediate.
 */
#include "Features/Overlay/Views/List/ThreadListView.h"

#include "DesignSystem/ReduceMotion.h"
#include "Features/Overlay/Commands/OverlayCommands.h"
#include "Features/Overlay/Commands/OverlayFocus.h"
#include "Features/Overlay/Session/Flows/NavigationFlows.h"
#include "Features/Overlay/Session/Flows/UndoFlows.h"
#include "Features/Overlay/Session/List/OverlayList.h"
#include "Features/Overlay/Session/OverlayScene.h"
#include "Features/Overlay/Session/OverlaySessionFixture.h"
#include "Features/Overlay/Views/Common/OverlayTextField.h"
#include "Features/Overlay/Views/Common/SavedHistoryMenu.h"
#include "Features/Overlay/Views/Eventually.h"
#include "Features/Overlay/Views/List/ListSearchHeader.h"
#include "Features/Overlay/Views/List/ThreadListModel.h"
#include "Features/Overlay/Views/RowInk.h"
#include "Features/Settings/AppPreferences.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QListView>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTest>

namespace vorla::testing {

using namespace Qt::StringLiterals;

namespace {

class ThreadListViewTest : public OverlaySessionTest {
protected:
    // The session has to be started before the view is made, since makeView builds on the current
    // session. A second call in one test replaces both the session and the view.
    void show(const QList<WorkThread>& threads, const QList<WorkTag>& tags = {}) {
        start(threads, tags);
        view = makeView();
        view->setNow(now);
        view->resize(640, 700);
        view->show();
    }

    // Finds the list inside the view, so it can be used only once a view exists.
    QAbstractItemModel& model() const { return *view->findChild<QListView*>()->model(); }

    std::unique_ptr<ThreadListView> makeView() {
        scene = std::make_unique<OverlayScene>(*session);
        return std::make_unique<ThreadListView>(*scene, session->list(), OverlayCommands(*session, focus),
                                                focus, preferences);
    }

    // What each line of the list reads: section headers, thread titles, or the empty state.
    QStringList lines() const {
        QStringList shown;
        for (int row = 0; row < model().rowCount(); ++row) {
            shown.append(model().index(row, 0).data().toString());
        }
        return shown;
    }

    // Looks the row up by its text and takes the first match, so the lines asked about need
    // distinct texts.
    qreal opacityOf(const QString& line) const {
        const int row = static_cast<int>(lines().indexOf(line));
        return model().index(row, 0).data(ThreadListModel::OpacityRole).toReal();
    }

    // Recognises the count by the space in a text such as "1 open" and returns the first label
    // that has one. Another label with a space in its text could be picked up instead.
    QString countText() const {
        for (const QLabel* label : view->findChildren<QLabel*>()) {
            if (label->text().contains(QLatin1Char(' '))) {
                return label->text();
            }
        }
        return {};
    }

    // Members are destroyed in reverse order, so the view goes before the scene and the focus it
    // was built with. Keep the view last.
    OverlayFocus focus;
    std::unique_ptr<OverlayScene> scene;
    std::unique_ptr<ThreadListView> view;
};

TEST_F(ThreadListViewTest, AKeystrokeOrAStoreChangeSearchesOnceForTheListTheSelectionAndTheCount) {
    const WorkThread invoices = makeThread(u"Invoice run"_s, ThreadTurn::mine, berlin(2026, 3, 9));
    const WorkThread deploy = makeThread(u"Deploy review"_s, ThreadTurn::theirs, berlin(2026, 3, 9));
    // Starts the session itself instead of calling show, because the store has to be the kind that
    // counts its searches.
    start<CountingThreadStore>({invoices, deploy});
    view = makeView();
    view->resize(640, 700);
    view->show();
    // Lets the work of the first display finish, so that its searches are not charged to the first
    // change measured below.
    QCoreApplication::processEvents();
    // A reference to the live counter, so each read in searchesFor sees the current value.
    const int& searches = static_cast<CountingThreadStore&>(*store).searches;
    // Returns how many searches a change causes, including those that run only once pending events
    // are delivered. Two parts of the view searching separately would give 2 instead of 1.
    const auto searchesFor = [&](const std::function<void()>& change) {
        const int before = searches;
        change();
        QCoreApplication::processEvents();
        return searches - before;
    };

    // The letters "re" occur in "Deploy review" but not in "Invoice run", which leaves a single
    // row.
    EXPECT_EQ(searchesFor([&] { session->list().setSearchInput(OverlayTextInput::caretAtEnd(u"re"_s)); }), 1);
    EXPECT_EQ(lines(), QStringList{u"Deploy review"_s});
    EXPECT_EQ(searchesFor([&] { session->list().moveSelection(1, Wrapping::clamped); }), 0);
    // A failed assertion here leaves only the inner lambda, and the count is still compared
    // afterwards.
    EXPECT_EQ(searchesFor([&] { ASSERT_TRUE(store->addTags(deploy.id, {u"release"_s})); }), 1)
        << "the threads and the tags change together";
    EXPECT_EQ(searchesFor([&] { view->setNow(now.addingSeconds(60)); }), 0) << "a minute goes by";
}

TEST_F(ThreadListViewTest, GroupsBySectionAndLeavesOutEmptySections) {
    show({makeThread(u"Mine"_s, ThreadTurn::mine, berlin(2026, 3, 9)),
          makeThread(u"Theirs"_s, ThreadTurn::theirs, berlin(2026, 3, 9))});
    EXPECT_EQ(lines(), (QStringList{u"My turn"_s, u"Mine"_s, u"Waiting"_s, u"Theirs"_s}));

    show({makeThread(u"Mine"_s, ThreadTurn::mine, berlin(2026, 3, 9))});
    EXPECT_EQ(lines(), (QStringList{u"My turn"_s, u"Mine"_s}));
    EXPECT_EQ(countText(), QStringLiteral("1 open"));
}

TEST_F(ThreadListViewTest, WaitingSectionDimsUnlessItHoldsTheSelection) {
    const WorkThread mine = makeThread(u"Mine"_s, ThreadTurn::mine, berlin(2026, 3, 9));
    const WorkThread waiting = makeThread(u"Recent wait"_s, ThreadTurn::theirs, berlin(2026, 3, 9));
    const WorkThread forgotten = makeThread(u"Forgotten wait"_s, ThreadTurn::theirs, berlin(2026, 2, 1));
    show({mine, waiting, forgotten});
    // The dimming below depends on the selection starting outside the waiting section.
    ASSERT_EQ(session->list().selectedID(), mine.id);
    // The header dims together with its rows. The comparison with 0.4 is exact, so a fade has to
    // end on that very value and not merely near it.
    EXPECT_EQ(opacityOf(u"Waiting"_s), 0.4);
    EXPECT_EQ(opacityOf(u"Recent wait"_s), 0.4);
    EXPECT_EQ(opacityOf(u"Forgotten wait"_s), 1.0); // very stale threads stay in sight
    EXPECT_EQ(opacityOf(u"Mine"_s), 1.0);

    session->list().select(waiting.id);
    EXPECT_EQ(opacityOf(u"Recent wait"_s), 0.4) << "the section brightens over a moment, not at once";
    // Header and row are tested in one condition, so both must have reached full opacity at the
    // same moment.
    EXPECT_TRUE(
        eventually([&] { return opacityOf(u"Waiting"_s) == 1.0 && opacityOf(u"Recent wait"_s) == 1.0; }));
    EXPECT_EQ(opacityOf(u"Forgotten wait"_s), 1.0);

    session->list().select(mine.id);
    EXPECT_TRUE(
        eventually([&] { return opacityOf(u"Waiting"_s) == 0.4 && opacityOf(u"Recent wait"_s) == 0.4; }));
}

TEST_F(ThreadListViewTest, WithReduceMotionOnTheWaitingSectionDimsAndBrightensAtOnce) {
    reduceMotion::setOn(true);
    // The setting is global to the process. The guard turns it off again however the test ends, so
    // later tests still see the fade.
    const auto restore = qScopeGuard([] { reduceMotion::setOn(false); });
    const WorkThread mine = makeThread(u"Mine"_s, ThreadTurn::mine, berlin(2026, 3, 9));
    const WorkThread waiting = makeThread(u"Recent wait"_s, ThreadTurn::theirs, berlin(2026, 3, 9));
    show({mine, waiting});
    // No events are processed between the selection and the check, so even a very short animation
    // would fail here.
    session->list().select(waiting.id);
    EXPECT_EQ(opacityOf(u"Recent wait"_s), 1.0);
    session->list().select(mine.id);
    EXPECT_EQ(opacityOf(u"Recent wait"_s), 0.4);
}

TEST_F(ThreadListViewTest, TheLastRowKeepsRoomBelowItWhenScrolledToTheEnd) {
    QList<WorkThread> threads;
    for (int day = 1; day <= 30; ++day) {
        // The remainder keeps each date inside February 2026, which has 28 days: day 27 gives the
        // 28th, day 28 wraps to the 1st and day 30 gives the 3rd.
        threads.append(makeThread(u"Thread %1"_s.arg(day), ThreadTurn::mine, berlin(2026, 2, day % 28 + 1)));
    }
    show(threads);
    // A selected row is filled to its edges, so a row without room below would colour the bottom.
    session->list().select(session->list().matches(now).last().id());
    auto* list = view->findChild<QListView*>();
    list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
    const QImage shot = list->viewport()->grab().toImage();
    // The grabbed image is measured in device pixels, while the room of 14 is in logical ones. At
    // a ratio of 2 the loop covers the bottom 28 pixel lines.
    const int scale = static_cast<int>(shot.devicePixelRatio());
    // The bottom left pixel serves as the reference colour, so the test does not depend on the
    // palette in use.
    const QRgb background = shot.pixel(0, shot.height() - 1);
    for (int y = shot.height() - 14 * scale; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            ASSERT_EQ(shot.pixel(x, y), background) << "a row drawn at " << x << "," << y;
        }
    }
    // The room belongs to the last row's own rectangle, which therefore ends at the viewport's
    // edge. QRect::bottom is inclusive: in a viewport 500 high it is 499.
    const QRect last = list->visualRect(model().index(model().rowCount() - 1, 0));
    EXPECT_EQ(last.bottom(), list->viewport()->height() - 1);
}

// Untitled threads stand in with their first status, on up to two lines. Every row holds what it draws, and
// none keeps a blank line under its text: the room under it matches the room above.
TEST_F(ThreadListViewTest, EveryRowHoldsWhatItDrawsWithoutABlankBand) {
    const QString wraps =
        u"An untitled thread whose first status is long enough to wrap onto a second line"_s;
    // Builds a timeline from oldest to newest by lowering hoursAgo after each status. Two statuses
    // starting at 30 are placed 30 and 29 hours before now.
    const auto untitled = [this](const QStringList& statuses, int hoursAgo) {
        QList<ThreadEvent> timeline;
        for (const QString& status : statuses) {
            timeline.append(update(QUuid::createUuid(), now.addingSeconds(-3600.0 * hoursAgo--), status));
        }
        return workThread(QUuid::createUuid(), QString(), timeline);
    };
    WorkThread reminded = makeThread(u"Reminded"_s, ThreadTurn::mine, now.addingSeconds(-3600));
    reminded.reminder = ThreadReminder::day(2026, 3, 10);
    show({makeThread(u"Titled"_s, ThreadTurn::mine, now.addingSeconds(-7200)),
          untitled({wraps, u"and a later status under it"_s}, 30), untitled({wraps}, 20),
          untitled({u"Short stand-in"_s}, 10), untitled({u"Short stand-in"_s, u"Later"_s}, 40), reminded});
    // Clears the selection so that all rows are measured in their unselected look.
    session->list().select(std::nullopt);
    auto* list = view->findChild<QListView*>();
    QCoreApplication::processEvents();

    // The last row keeps the list's own room under it.
    const auto check = [&](const char* screen, bool fitted) {
        // Headers are skipped by their text, so no thread in this test may be titled like one.
        for (int row = 0; row < model().rowCount(); ++row) {
            const QModelIndex index = model().index(row, 0);
            const QString title = index.data().toString();
            if (title == u"My turn"_s || title == u"Waiting"_s) {
                continue;
            }
            const std::optional<RowInk> ink = rowInk(*list, index);
            // Guards the dereferences below. A failure ends this call of check, not the whole
            // test.
            ASSERT_TRUE(ink) << screen << ": " << title.toStdString();
            EXPECT_EQ(ink->linesOutside, 0) << screen << ": " << title.toStdString();
            // The comparison allows 6 pixels of slack: with 10 blank above, up to 16 below still
            // pass. It applies only where rows are fitted to their text, because search results
            // reserve excerpt room that may stay blank.
            if (fitted && row + 1 < model().rowCount()) {
                EXPECT_LE(ink->blankBelow, ink->blankAbove + 6) << screen << ": " << title.toStdString();
            }
        }
    };
    check("the list", true);
    EXPECT_GT(list->visualRect(model().index(lines().indexOf(wraps), 0)).height(),
              list->visualRect(model().index(lines().indexOf(u"Titled"_s), 0)).height())
        << "the wrapped stand-in takes a second line";

    // Every result keeps room for two lines of excerpt; a stand-in that wraps adds its second line.
    session->list().setSearchInput(OverlayTextInput::caretAtEnd(u"t"_s));
    QCoreApplication::processEvents();
    // Typing a search puts the selection on a match, so it is cleared again before measuring.
    session->list().select(std::nullopt);
    QCoreApplication::processEvents();
    // The check loops over the rows it finds, so without this a search with no results would pass
    // unnoticed.
    ASSERT_GE(model().rowCount(), 5);
    check("the results", false);
    const int titled = list->visualRect(model().index(lines().indexOf(u"Titled"_s), 0)).height();
    EXPECT_EQ(list->visualRect(model().index(lines().indexOf(u"Reminded"_s), 0)).height(), titled);
    EXPECT_EQ(list->visualRect(model().index(lines().indexOf(u"Short stand-in"_s), 0)).height(), titled);
}

TEST_F(ThreadListViewTest, TypingASearchListsFlatResultsAndCountsThem) {
    show({makeThread(u"Budget review"_s, ThreadTurn::mine, berlin(2026, 3, 9)),
          makeThread(u"Budget sign-off"_s, ThreadTurn::theirs, berlin(2026, 3, 9)),
          makeThread(u"Offsite"_s, ThreadTurn::mine, berlin(2026, 3, 9))});
    OverlayTextField& field = view->searchField();
    field.setFocus();
    QTest::keyClicks(&field, QStringLiteral("budget"));
    // The typed text reaches the session's query through the event loop, so the rows are read only
    // after it has arrived.
    ASSERT_TRUE(eventually([&] { return session->list().searchQuery() == QStringLiteral("budget"); }));
    // Two matches and two rows mean that no header was added, although the matches belong to
    // different sections.
    EXPECT_EQ(lines().size(), 2);
    EXPECT_FALSE(lines().contains(QStringLiteral("My turn")));
    EXPECT_FALSE(lines().contains(QStringLiteral("Waiting")));
    EXPECT_EQ(countText(), QStringLiteral("2 results"));

    // These keys are added to the text already there, so the query becomes "budgetzzz".
    QTest::keyClicks(&field, QStringLiteral("zzz"));
    ASSERT_TRUE(eventually([&] { return countText() == QStringLiteral("0 results"); }));
    EXPECT_EQ(lines(), QStringList{u"No matching threads"_s});
}

// What the window is about to paint, taken as each frame starts: the field, the rows, the count and the
// selected row. A frame that shows the new text over the old rows is what the user must never see.
class FramesAboutToPaint final : public QObject {
public:
    FramesAboutToPaint(QWidget& window, std::function<QStringList()> snapshot)
        : m_snapshot(std::move(snapshot)) {
        // Qt drops the filter by itself when this object is destroyed, so it needs no explicit
        // removal.
        window.installEventFilter(this);
    }

    // One snapshot for each update request, in the order they came.
    QList<QStringList> frames;

protected:
    // Qt sends UpdateRequest to a window when it is due to repaint, and a filter sees the event
    // before the window does. The snapshot therefore holds the state about to be painted.
    // Returning false lets the event through, so painting goes on as usual.
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::UpdateRequest) {
            frames.append(m_snapshot());
        }
        return false;
    }

private:
    std::function<QStringList()> m_snapshot;
};

TEST_F(ThreadListViewTest, AKeyPaintsTheTextTheRowsTheCountAndTheSelectionInOneFrame) {
    show({makeThread(u"Invoice run"_s, ThreadTurn::mine, berlin(2026, 3, 9)),
          makeThread(u"Deploy review"_s, ThreadTurn::theirs, berlin(2026, 3, 9))});
    OverlayTextField& field = view->searchField();
    // The window must be on screen before its frames mean anything. The events left over from
    // showing it are then processed before the recorder exists, so only frames caused by the key
    // are recorded.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    QCoreApplication::processEvents();
    const auto& listModel = static_cast<const ThreadListModel&>(model());
    const FramesAboutToPaint painted(*view, [&] {
        const std::optional<int> selected = listModel.selectedRow();
        // The selected row is recorded by its text, so a selection still pointing at an old row
        // shows up as a mismatch.
        return QStringList{field.text(), lines().join(u'|'), countText(),
                           selected ? lines().at(*selected) : QString()};
    });

    QTest::keyClick(&field, Qt::Key_D);
    // Waiting for a frame as well as for the rows keeps the loop below from passing with nothing
    // recorded.
    ASSERT_TRUE(
        eventually([&] { return !painted.frames.isEmpty() && lines() == QStringList{u"Deploy review"_s}; }));
    // Collects frames that follow the first one, since a late correction would be a visible
    // flicker too.
    QCoreApplication::processEvents();
    const QStringList expected{u"d"_s, u"Deploy review"_s, u"1 result"_s, u"Deploy review"_s};
    // All frames are compared, not just the last, so an intermediate one with "d" above the old
    // rows fails.
    for (const QStringList& frame : painted.frames) {
        EXPECT_EQ(frame, expected);
    }
}

// A long list lists the rows the user reaches: the first screenfuls, more as it is scrolled, and the rows up
// to a selection that jumps to the end; read to the end, the rows are the whole list in order, each section
// under one header.
TEST_F(ThreadListViewTest, ALongListListsTheRowsReachedInTheOrderOfTheWholeList) {
    QList<WorkThread> threads;
    for (int number = 0; number < 300; ++number) {
        // Every third thread is waiting, giving 100 against 200 in the other turn. Ages repeat
        // after 40 threads, so number 0 and number 40 are equally old and the order among ties is
        // tested as well.
        threads.append(makeThread(u"Thread %1"_s.arg(number),
                                  number % 3 == 0 ? ThreadTurn::theirs : ThreadTurn::mine,
                                  now.addingSeconds(-3600.0 * (number % 40 + 1))));
    }
    show(threads);
    auto& listModel = const_cast<ThreadListModel&>(static_cast<const ThreadListModel&>(model()));
    const QScrollBar& scrollBar = *view->findChild<QListView*>()->verticalScrollBar();
    // Computes the expected lines straight from the session's matches, without the model's paging.
    const auto wholeList = [&](bool grouped) {
        QStringList expected;
        std::optional<ThreadSection> section;
        for (const ListedThread& row : session->list().matches(now).toList()) {
            // The section starts out unset, which differs from any real one, so the first thread
            // always gets a header.
            if (grouped && row.section() != section) {
                expected.append(ThreadListModel::sectionTitle(row.section()));
            }
            section = row.section();
            expected.append(row.thread().displayTitle());
        }
        return expected;
    };
    // The first pass has no query and expects headers. The second matches all 300 titles and
    // expects a flat list.
    for (const QString& typed : {QString(), u"thread"_s}) {
        SCOPED_TRACE(typed.toStdString());
        session->list().setSearchInput(OverlayTextInput::caretAtEnd(typed));
        QCoreApplication::processEvents();
        const QStringList expected = wholeList(typed.isEmpty());
        ASSERT_LT(model().rowCount(), 200) << "only the first rows are listed";
        // The rows listed so far must be exactly the beginning of the whole list, with nothing
        // skipped or reordered.
        EXPECT_EQ(lines(), expected.first(model().rowCount()));

        session->list().moveSelection(-1, Wrapping::wrapping); // from the first thread round to the last
        // The last thread was not among the first rows, so having a selected row at all means the
        // model has listed further to reach it.
        ASSERT_TRUE(listModel.selectedRow());
        EXPECT_EQ(lines().at(*listModel.selectedRow()), expected.last());
        EXPECT_EQ(scrollBar.value(), scrollBar.maximum());
        EXPECT_GT(scrollBar.value(), 0);

        // Fetches as scrolling would until the model has no more to add. The empty index stands
        // for the root of the list.
        while (listModel.canFetchMore({})) {
            listModel.fetchMore({});
        }
        EXPECT_EQ(lines(), expected);
        // Returns to the first thread, so that stepping back in the next pass wraps round to the
        // last one again.
        session->list().selectFirstMatch();
    }
}

// The field's text, and the selection behind it, keep the designed gap from the mark.
TEST_F(ThreadListViewTest, TheSearchFieldKeepsItsGapFromTheMark) {
    show({makeThread(u"Mine"_s, ThreadTurn::mine, berlin(2026, 3, 9))});
    auto* header = view->findChild<ListSearchHeader*>();
    const QImage picture = header->grab().toImage();
    const int middle = picture.height() / 2;
    // Stays at -1 when no pixel matches, which the assertion after the loop turns into a failure.
    int markRight = -1;
    for (int x = 0; x < picture.width() / 3; ++x) {
        const QColor pixel = picture.pixelColor(x, middle);
        // Picks out the mark by colour along the middle line: strong blue with limited red. A
        // white pixel has too much red to count. The last match wins, so markRight ends on the
        // mark's right edge.
        if (pixel.blue() > 200 && pixel.red() < 170) {
            markRight = x;
        }
    }
    ASSERT_GE(markRight, 0) << "the mark is drawn";
    // The first free column is the one after the mark. With markRight at 29 the gap starts at 30,
    // and the field may begin at 42 or later.
    EXPECT_GE(view->searchField().mapTo(header, QPoint()).x() - (markRight + 1), 12);
}

TEST_F(ThreadListViewTest, EmptyListInvitesTheFirstThread) {
    show({});
    // The invitation is a row of the model like any other, so an empty list still has one line.
    EXPECT_EQ(lines(), QStringList{u"No open threads"_s});
    EXPECT_EQ(countText(), QStringLiteral("0 open"));
}

TEST_F(ThreadListViewTest, ClickingARowOpensItsThread) {
    const WorkThread mine = makeThread(u"Mine"_s, ThreadTurn::mine, berlin(2026, 3, 9));
    const WorkThread theirs = makeThread(u"Theirs"_s, ThreadTurn::theirs, berlin(2026, 3, 9));
    show({mine, theirs});
    auto* list = view->findChild<QListView*>();
    // Headers count as rows, so "Theirs" is row 3 here, after "My turn", "Mine" and "Waiting".
    const QRect rect = list->visualRect(model().index(static_cast<int>(lines().indexOf(u"Theirs"_s)), 0));
    // visualRect is in viewport coordinates, so the click has to go to the viewport and not to the
    // list itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
    EXPECT_EQ(session->screen(), OverlayScreen::detail(theirs.id));
}

TEST_F(ThreadListViewTest, SelectionScrollsIntoViewOnlyOnTheListScreen) {
    QList<WorkThread> threads;
    for (int day = 1; day <= 30; ++day) {
        threads.append(makeThread(u"Thread %1"_s.arg(day), ThreadTurn::mine, berlin(2026, 2, day % 28 + 1)));
    }
    show(threads);
    const ListedThreads matches = session->list().matches(now);
    const QScrollBar& scrollBar = *view->findChild<QListView*>()->verticalScrollBar();
    session->list().select(matches.last().id());
    // No events are processed in between, so the scrolling has to happen within select.
    EXPECT_GT(scrollBar.value(), 0);

    session->list().select(matches.first().id());
    EXPECT_EQ(scrollBar.value(), 0); // the first match shows its section header too

    // Opening a thread leaves the list screen. The bar is at 0 by now, so any scrolling caused by
    // the next selection would show.
    session->navigationFlows().openThread(matches.first().id());
    session->list().select(matches.last().id());
    EXPECT_EQ(scrollBar.value(), 0);
}

TEST_F(ThreadListViewTest, FocusingTheSearchFieldGivesItTheKeyboard) {
    show({makeThread(u"Mine"_s, ThreadTurn::mine, berlin(2026, 3, 9))});
    // A widget has keyboard focus only while its window is active, so the window is activated
    // before focus is requested.
    QApplication::setActiveWindow(view.get());
    focus.setField(OverlayField::search);
    EXPECT_TRUE(eventually([&] { return view->searchField().hasFocus(); }));
}

TEST_F(ThreadListViewTest, HistoryMenuNamesTheChangeItUndoes) {
    const WorkThread mine = makeThread(u"Mine"_s, ThreadTurn::mine, berlin(2026, 3, 9));
    show({mine});
    {
        // This menu lives in its own block and is gone before the history changes. The state after
        // the change is read from a newly built one.
        const SavedHistoryMenu menu(*scene, OverlayCommands(*session, focus));
        ASSERT_EQ(menu.actions().size(), 2);
        EXPECT_EQ(menu.title(), QStringLiteral("History"));
        EXPECT_EQ(menu.actions().at(0)->text(), QStringLiteral("Undo"));
        EXPECT_FALSE(menu.actions().at(0)->isEnabled());
        EXPECT_EQ(menu.actions().at(1)->text(), QStringLiteral("Redo"));
        EXPECT_FALSE(menu.actions().at(1)->isEnabled());
    }
    resolveInStore(mine.id);
    const SavedHistoryMenu menu(*scene, OverlayCommands(*session, focus));
    // Guards the dereference below, since there is no step name when there is nothing to undo.
    ASSERT_TRUE(session->undoFlows().stepName(UndoDirection::undo));
    EXPECT_EQ(menu.actions().at(0)->text(),
              QStringLiteral("Undo ") + *session->undoFlows().stepName(UndoDirection::undo));
    EXPECT_TRUE(menu.actions().at(0)->isEnabled());
    // Triggering the action has to reach the store itself, so the thread is read from there and
    // not from the view.
    menu.actions().at(0)->trigger();
    EXPECT_FALSE(store->threads().at(0).isResolved());
}

} // namespace
} // namespace vorla::testing

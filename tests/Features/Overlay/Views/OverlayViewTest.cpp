/*
 * Exercises the assembled overlay view against a real session: footer hints, error banner, notice
 * toast, list, thread pane and keyboard focus. Tests change the session or click a widget, let the
 * event loop run so that the views catch up, and then read the widgets back. Panes and fades
 * finish later than the state that caused them, so immediate checks cover what must change at once
 * and polling covers the rest. Widgets are looked up again after a render, since the earlier ones
 * may have been replaced.
 */
#include "Features/Overlay/Views/OverlayView.h"

#include "DesignSystem/CommandHint.h"
#include "DesignSystem/FloatingSurface.h"
#include "Features/Overlay/Commands/OverlayCommands.h"
#include "Features/Overlay/Commands/OverlayFocus.h"
#include "Features/Overlay/Session/Composer/ThreadComposer.h"
#include "Features/Overlay/Session/Flows/HistoryFlows.h"
#include "Features/Overlay/Session/Flows/NavigationFlows.h"
#include "Features/Overlay/Session/Flows/PlacesFlows.h"
#include "Features/Overlay/Session/Flows/TagFlows.h"
#include "Features/Overlay/Session/History/HistoryEditor.h"
#include "Features/Overlay/Session/OverlayScene.h"
#include "Features/Overlay/Session/OverlaySessionFixture.h"
#include "Features/Overlay/Session/OverlayStatusLine.h"
#include "Features/Overlay/Session/Places/PlacesEditor.h"
#include "Features/Overlay/Views/Common/OverlayErrorBanner.h"
#include "Features/Overlay/Views/Common/OverlayFooter.h"
#include "Features/Overlay/Views/Common/OverlayNoticeToast.h"
#include "Features/Overlay/Views/Common/OverlayTextField.h"
#include "Features/Overlay/Views/Common/StatusTextEditor.h"
#include "Features/Overlay/Views/Common/ThreadTagsView.h"
#include "Features/Overlay/Views/Eventually.h"
#include "Features/Overlay/Views/List/FilterPill.h"
#include "Features/Overlay/Views/List/ListSearchHeader.h"
#include "Features/Overlay/Views/List/ThreadListModel.h"
#include "Features/Overlay/Views/List/ThreadListView.h"
#include "Features/Overlay/Views/Thread/ThreadDetailControlsChip.h"
#include "Features/Overlay/Views/Thread/ThreadDetailView.h"
#include "Features/Settings/AppPreferences.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QListView>
#include <QMenu>
#include <QScrollBar>
#include <QStringList>
#include <QTest>
#include <QTimer>

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

class OverlayViewTest : public OverlaySessionTest {
protected:
    // Starts a session with these threads and shows a view on it at 700 by 540, the size from
    // which the toast test's widths follow. Tests that need tags start the session themselves.
    void build(const QList<WorkThread>& threads) {
        start(threads);
        view = std::make_unique<OverlayView>(*session, preferences);
        view->resize(700, 540);
        view->show();
    }

    // The footer's hints as the user reads them, left to right, once the views have caught up.
    QStringList hints() const {
        QCoreApplication::processEvents();
        QList<CommandHint*> shown;
        for (CommandHint* hint : view->findChild<OverlayFooter*>()->findChildren<CommandHint*>()) {
            // Visibility is asked relative to the view, so a hint hidden by itself or by a parent
            // inside the view is left out.
            if (hint->isVisibleTo(view.get())) {
                shown.append(hint);
            }
        }
        // Child order says nothing about the place on screen, so the hints are sorted by their
        // left edge in the view's coordinates.
        std::ranges::sort(shown, {},
                          [this](const CommandHint* hint) { return hint->mapTo(view.get(), QPoint()).x(); });
        QStringList texts;
        for (const CommandHint* hint : shown) {
            // Title and keys become one string, such as "New Ctrl+N", which the tests compare
            // whole.
            texts.append(hint->title() + QLatin1Char(' ') + hint->keyText());
        }
        return texts;
    }

    // The footer's hint with that title.
    CommandHint* hint(const QString& title) const {
        QCoreApplication::processEvents();
        for (CommandHint* shown : view->findChild<OverlayFooter*>()->findChildren<CommandHint*>()) {
            if (shown->isVisibleTo(view.get()) && shown->title() == title) {
                return shown;
            }
        }
        // Null when the footer shows no such hint; the tests use that to check that a hint has
        // gone.
        return nullptr;
    }

    // The chip of the pane on screen; a pane that left is hidden until it is deleted.
    ThreadDetailControlsChip* chip(const QString& name) const {
        // After going back and opening a thread again, the old pane can still be a child of the
        // view. Taking the first match without the visibility check could return a chip of the
        // pane that is leaving.
        for (ThreadDetailView* detail : view->findChildren<ThreadDetailView*>()) {
            if (detail->isVisibleTo(view.get())) {
                return detail->findChild<ThreadDetailControlsChip*>(name);
            }
        }
        return nullptr;
    }

    // The pointer comes to rest on the widget, as it does before a click.
    static void hover(QWidget& widget) {
        // Events run here, so the row may be rendered anew and the widget replaced. Callers look
        // their chip up again before clicking.
        QTest::mouseMove(&widget, widget.rect().center());
        QCoreApplication::processEvents();
    }

    // Opens the widget's context menu and chooses the item, as a secondary click does.
    static void chooseFromMenu(QWidget& widget, const QString& item) {
        // Queued before the menu is asked for, because an open menu may run an event loop of its
        // own and not return until it closes. The item's text is captured by value, since the
        // function runs later.
        QTimer::singleShot(0, [item] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            for (QAction* action : menu->actions()) {
                if (action->text() == item) {
                    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                }
            }
            // When no item matched, the menu is still open and would keep waiting for a choice, so
            // it is closed here and the calling test fails on its own check.
            if (menu->isVisible()) {
                menu->close();
            }
        });
        const QPoint centre = widget.rect().center();
        // The event carries both the position in the widget and the one on the screen, where the
        // menu is to appear.
        QContextMenuEvent event(QContextMenuEvent::Mouse, centre, widget.mapToGlobal(centre));
        QApplication::sendEvent(&widget, &event);
    }

    // The widget that has the keyboard once the events under way are done.
    static QWidget* keyboardHolder() {
        QCoreApplication::processEvents();
        return QApplication::focusWidget();
    }

    WorkThread open = makeThread(QStringLiteral("Invoice run"), ThreadTurn::mine, now.addingSeconds(-60));
    std::unique_ptr<OverlayView> view;
};

// The first hint follows the search. "#billing" alone leaves "New", plain text such as "invoice"
// turns it into "Create thread…", and the resolved list replaces it with the way back. On a new
// thread, "Add title" goes as soon as the title has the focus.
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

    session->navigationFlows().goBack();
    session->navigationFlows().createThread();
    EXPECT_EQ(hints(), (QStringList{QStringLiteral("Add title Ctrl+T"), QStringLiteral("Actions Ctrl+K")}));
    view->focus().setField(OverlayField::title);
    EXPECT_EQ(hints(), QStringList{QStringLiteral("Actions Ctrl+K")});
}

// Leaving the new-thread screen takes the tag row away from the middle of the footer: the hints go back
// to both ends at once, not with the next key.
TEST_F(OverlayViewTest, TheFootersHintsStandAtBothEndsAfterLeavingTheNewThreadScreen) {
    build({open});
    // Search text makes the leading hint "Create thread…", the title that the measurement below
    // looks for.
    session->list().setSearchInput(OverlayTextInput::caretAtEnd(u"invoice"_s));
    QCoreApplication::processEvents();
    // Measures the gap from the footer's left edge to the first hint and from the last hint to its
    // right edge. Each lookup runs the event loop, so a pending layout has its chance before the
    // numbers are read.
    const auto edges = [this] {
        const QWidget* footer = view->findChild<OverlayFooter*>();
        const CommandHint* leading = hint(u"Create thread…"_s);
        const CommandHint* actions = hint(u"Actions"_s);
        return leading == nullptr || actions == nullptr
                   ? std::pair(-1, -1)
                   : std::pair(leading->geometry().left(), footer->width() - actions->geometry().right());
    };
    const std::pair<int, int> onTheList = edges();
    ASSERT_LT(onTheList.first, 40);
    ASSERT_LT(onTheList.second, 40);

    session->navigationFlows().createThread();
    // Lets the new-thread screen lay out its tag row. Without this turn, both changes of screen
    // would be handled together and the row might never have moved the hints.
    QCoreApplication::processEvents();
    session->navigationFlows().goBack();
    EXPECT_EQ(edges(), onTheList);
}

// The pane does not exist until a thread is opened. Going back hides it at once, while it is still
// a child of the view, and deletes it later, so the hidden state is checked directly and the
// deletion by polling.
TEST_F(OverlayViewTest, AThreadScreenOffersResolvingAndKeepsTheDetailOnlyOffTheList) {
    build({open});
    EXPECT_FALSE(view->findChild<ThreadDetailView*>());
    session->navigationFlows().openThread(open.id);
    EXPECT_TRUE(view->findChild<ThreadDetailView*>());
    EXPECT_TRUE(hints().contains(QStringLiteral("Resolve Ctrl+Shift+↩")));
    session->navigationFlows().goBack();
    EXPECT_FALSE(view->findChild<ThreadDetailView*>()->isVisibleTo(view.get()));
    EXPECT_TRUE(eventually([this] { return view->findChild<ThreadDetailView*>() == nullptr; }));
}

// The Places and History panels show the error themselves; under the reminder or snooze editor, and in the
// card the tag picker disables, the banner stays.
TEST_F(OverlayViewTest, TheSessionErrorShowsUnlessPlacesOrHistoryAreOpen) {
    const struct {
        const char* tool;
        std::function<void(OverlaySession&)> open;
        bool banner;
    } cases[] = {
        {"none", [](OverlaySession&) {}, true},
        {"history", [](OverlaySession& session) { session.historyFlows().showHistory(); }, false},
        {"places", [](OverlaySession& session) { session.placesFlows().showPlaces(); }, false},
        {"reminder", [](OverlaySession& session) { session.setTool(OverlayTool::reminder()); }, true},
        {"snooze", [](OverlaySession& session) { session.setTool(OverlayTool::snooze()); }, true},
        {"tags", [](OverlaySession& session) { session.setTool(OverlayTool::tags()); }, true},
    };
    // A new overlay for each row, so neither the tool nor the error of one row carries over to the
    // next. The error is set after the tool is open, as when an action inside that tool fails.
    for (const auto& test : cases) {
        build({open});
        session->navigationFlows().openThread(open.id);
        test.open(*session);
        session->status().setError(QStringLiteral("Could not save the thread."));
        auto* banner = view->findChild<OverlayErrorBanner*>();
        EXPECT_EQ(banner->isVisibleTo(view.get()), test.banner) << test.tool;
        if (test.banner) {
            EXPECT_EQ(banner->message(), u"Could not save the thread."_s) << test.tool;
        }
    }
}

// Copying twice shows two notices and starts two timers. The first timer fires while the second
// notice is up and must leave it alone; the second timer then clears it.
TEST_F(OverlayViewTest, ANoticeLeavesAfterItsTimeButNeverTakesANewerOneWithIt) {
    start({open});
    // Stands in for the clock: the toast hands over its delay and action, and the test runs the
    // action when it chooses. The list is declared before the toast because the toast's scheduler
    // refers to it.
    QList<std::pair<std::chrono::milliseconds, std::function<void()>>> timers;
    const OverlayScene scene(*session);
    OverlayFocus focus;
    OverlayNoticeToast toast(scene, session->composer(), OverlayCommands(*session, focus), nullptr,
                             [&timers](QObject*, std::chrono::milliseconds delay, auto action) {
                                 timers.append({delay, std::move(action)});
                             });
    session->navigationFlows().copyThread(open.id);
    ASSERT_EQ(timers.size(), 1);
    EXPECT_EQ(timers[0].first, std::chrono::milliseconds(2000));
    EXPECT_FALSE(toast.isHidden());
    // Copying a thread changes nothing that could be taken back, so its notice offers no undo.
    EXPECT_FALSE(toast.offersUndo());
    session->navigationFlows().copyThread(open.id);
    ASSERT_EQ(timers.size(), 2);
    timers[0].second();
    EXPECT_TRUE(session->notice()) << "the first notice's timer leaves the second alone";
    timers[1].second();
    EXPECT_FALSE(session->notice());
    EXPECT_TRUE(eventually([&toast] { return toast.isHidden(); })) << "it fades out, then goes";
}

// An open tool disables the card under it but must not change what the footer reads. Each of the
// three screens is compared with its own hints under each of the five tools.
TEST_F(OverlayViewTest, TheFooterKeepsEachScreensHintsWhileAToolIsOpenButTakesNoClicks) {
    const WorkThread done = resolvedThread(makeThread(QStringLiteral("Done"), ThreadTurn::mine, now), now);
    build({open, done});
    const struct {
        const char* name;
        std::function<void()> screen;
        QStringList hints;
    } screens[] = {
        {"a thread",
         [this] { session->navigationFlows().openThread(open.id); },
         {QStringLiteral("Resolve Ctrl+Shift+↩"), QStringLiteral("Actions Ctrl+K")}},
        {"a resolved thread",
         [this, &done] { session->navigationFlows().openThread(done.id); },
         {QStringLiteral("Reopen Ctrl+Shift+↩"), QStringLiteral("Actions Ctrl+K")}},
        {"a new thread",
         [this] { session->navigationFlows().createThread(); },
         {QStringLiteral("Add title Ctrl+T"), QStringLiteral("Actions Ctrl+K")}},
    };
    const OverlayTool tools[] = {OverlayTool::places(), OverlayTool::history(), OverlayTool::reminder(),
                                 OverlayTool::snooze(), OverlayTool::tags()};
    for (const auto& test : screens) {
        session->navigationFlows().goBack();
        test.screen();
        // With the title focused, a new thread would drop "Add title", so the status field gets
        // the focus before the hints are compared.
        view->focus().setField(OverlayField::status);
        EXPECT_EQ(hints(), test.hints) << test.name;
        for (const OverlayTool& tool : tools) {
            session->setTool(tool);
            EXPECT_EQ(hints(), test.hints) << test.name << " with tool " << static_cast<int>(tool.kind());
            EXPECT_FALSE(view->findChild<OverlayFooter*>()->isEnabled()) << test.name;
        }
        session->setTool(std::nullopt);
    }
    // The click goes straight to the hint widget, past the layer a tool puts on top, so it tests
    // the disabled footer itself.
    session->navigationFlows().goBack();
    session->navigationFlows().createThread();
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
    session->navigationFlows().createThread();
    // "Add title" is offered only while the title lacks the focus, so the focus starts in the
    // status field.
    view->focus().setField(OverlayField::status);
    ASSERT_TRUE(hint(QStringLiteral("Add title")));
    QTest::mouseClick(hint(QStringLiteral("Add title")), Qt::LeftButton);
    EXPECT_EQ(view->focus().field(), OverlayField::title);
    // The same hint that was just clicked is gone, because the title now has the focus.
    EXPECT_FALSE(hint(QStringLiteral("Add title")));

    session->navigationFlows().goBack();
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
    // Started by hand, because the build helper takes no tags and the thread's tag id needs a tag
    // to name it.
    start({tagged}, {billing});
    view = std::make_unique<OverlayView>(*session, preferences);
    view->resize(700, 540);
    view->show();
    auto* tags = view->findChild<OverlayFooter*>()->findChild<ThreadTagsView*>();
    ASSERT_NE(tags, nullptr);
    EXPECT_FALSE(tags->isVisibleTo(view.get())) << "the list has no tag row";
    session->navigationFlows().openThread(tagged.id);
    QCoreApplication::processEvents();
    EXPECT_EQ(tags->pillTexts(), QStringList{QStringLiteral("#billing")});
    // The row's first button is the pill of the thread's one tag.
    QTest::mouseClick(tags->findChildren<QAbstractButton*>().at(0), Qt::LeftButton);
    ASSERT_TRUE(session->tool());
    EXPECT_EQ(session->tool()->kind(), OverlayTool::Kind::tags);
}

// One list widget serves the whole session, so its pointer must stay the same after a thread
// opens. The mouse is let through at once in both directions, while the opacity takes its time, so
// a fading list cannot catch clicks meant for the detail.
TEST_F(OverlayViewTest, TheListStaysUnderEveryScreenAndFadesAwayBehindTheDetail) {
    build({open});
    auto* list = view->findChild<ThreadListView*>();
    const auto listOpacity = [list] {
        return qobject_cast<QGraphicsOpacityEffect*>(list->graphicsEffect())->opacity();
    };
    session->navigationFlows().openThread(open.id);
    EXPECT_EQ(view->findChild<ThreadListView*>(), list) << "the list keeps its state";
    EXPECT_TRUE(list->testAttribute(Qt::WA_TransparentForMouseEvents));
    // Checked before the event loop runs again; a list that was hidden outright would already be
    // at 0.
    EXPECT_GT(listOpacity(), 0.0) << "it fades rather than vanishing";
    EXPECT_TRUE(eventually([&] { return listOpacity() == 0.0; }));

    session->navigationFlows().goBack();
    EXPECT_FALSE(list->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(eventually([&] { return listOpacity() == 1.0; }));
}

TEST_F(OverlayViewTest, TheLoadErrorBannerSaysItsSentenceOnceAndThenWhy) {
    WorkThread statusless = open;
    // A thread without a status is not valid, and that gives the store its load error.
    statusless.timeline.clear();
    // The store is built directly around the invalid list. The session and the view follow in that
    // order, since each is built on the one before.
    store = std::make_unique<ThreadStore>([] { return ThreadDatabase::open(std::nullopt); },
                                          ThreadList({statusless}), QList<WorkTag>{}, berlinCalendar());
    ASSERT_TRUE(store->loadError());
    session = std::make_unique<OverlaySession>(services(pageTitles));
    view = std::make_unique<OverlayView>(*session, preferences);
    view->resize(700, 540);
    view->show();
    auto* banner = view->findChild<OverlayErrorBanner*>();
    EXPECT_TRUE(banner->isVisibleTo(view.get()));
    // The general sentence comes once, followed by the reason, which names the thread at fault.
    EXPECT_EQ(banner->message(), u"Saved threads could not be loaded. Changes are disabled. "
                                 u"The thread “Invoice run” has no status."_s);
}

// A toast is as wide as its text (and its Undo) up to the card's width: short notices stand on one line,
// only a notice too long for the card wraps, onto two lines at most.
TEST_F(OverlayViewTest, TheToastFitsItsTextOnOneLineAboveTheFootersHints) {
    build({open});
    session->navigationFlows().openThread(open.id);
    // A draft step for the notices that offer to undo one.
    session->placesFlows().updatePlacesDraft({makePlace(u"Spec"_s)}, u"Add Place"_s);
    // Three copies of a sentence of 41 characters joined by spaces make 125 characters, too wide
    // for one line of the card.
    const QString twoLines = QStringList(3, u"a notice longer than one line of the card"_s).join(u' ');
    const struct {
        QString text;
        bool offersUndo;
        int lines;
    } notices[] = {
        {u"Thread linked"_s, true, 1},
        {u"Places changes reset."_s, true, 1},
        {u"Copied 1 thread."_s, false, 1},
        {u"Deleted status. Undo with ⌘Z."_s, false, 1},
        {twoLines, false, 2},
    };
    auto* toast = view->findChild<OverlayNoticeToast*>();
    for (const auto& notice : notices) {
        session->status().setNotice(OverlayNotice::make(notice.text, notice.offersUndo));
        ASSERT_TRUE(eventually([toast] { return toast->isVisible(); }));
        QCoreApplication::processEvents();
        ASSERT_EQ(toast->offersUndo(), notice.offersUndo) << notice.text.toStdString();
        const auto* card = toast->findChild<FloatingSurface*>();
        // The card's frame in the view's coordinates, so that it can be compared with the footer
        // and the view's edges.
        const QRect cardFrame(card->mapTo(view.get(), QPoint()), card->size());
        const auto* text = card->findChild<QLabel*>();
        const QFontMetrics metrics(text->font());
        // The wrapped text's height in whole lines: 32 pixels at a line spacing of 16 count as 2.
        // The label's present width decides where the text wraps, so a card that came out too
        // narrow shows up as an extra line.
        const int drawnLines =
            metrics.boundingRect(text->contentsRect(), Qt::TextWordWrap, text->text()).height() /
            metrics.lineSpacing();
        EXPECT_EQ(drawnLines, notice.lines) << notice.text.toStdString() << " in " << text->width();
        // The card has to end above the footer's top edge, or it would cover the hints.
        EXPECT_LT(cardFrame.bottom(), view->findChild<OverlayFooter*>()->mapTo(view.get(), QPoint()).y());
        EXPECT_GE(cardFrame.left(), 24);
        EXPECT_LE(cardFrame.right(), view->width() - 24);
        if (notice.lines > 1) {
            // The margin is 24 on each side, so in a view 700 wide a wrapped notice fills 652. A
            // narrower card would mean that the text wrapped before it had to.
            EXPECT_EQ(cardFrame.width(), view->width() - 2 * 24) << "only a text wider than the card wraps";
        }
    }
}

// A chip that leads to a new render of its own row, by its click or its menu, with the pointer resting on
// it all along: the app keeps running and does what was asked.
TEST_F(OverlayViewTest, ChipsSurviveTheRenderTheirOwnClickOrMenuLeadsTo) {
    // Both a reminder and a snooze are set, so both chips are there at the start.
    WorkThread dated = open;
    dated.reminder = ThreadReminder::day(2026, 3, 11);
    dated.snoozedUntil = now.addingSeconds(24 * 3600);
    build({dated});
    QApplication::setActiveWindow(view.get());
    const struct {
        const char* name;
        std::function<void()> act;
        std::function<bool()> done;
    } cases[] = {
        {"a click",
         [this] {
             // The chip is looked up a second time for the click, since the events run while
             // hovering may have replaced it.
             hover(*chip(u"reminderChip"_s));
             QTest::mouseClick(chip(u"reminderChip"_s), Qt::LeftButton);
         },
         [this] { return session->tool() && session->tool()->kind() == OverlayTool::Kind::reminder; }},
        {"a click after the minute refresh",
         [this] {
             hover(*chip(u"snoozeChip"_s));
             // Moves the time on by a minute between the pointer's arrival and the click, so the
             // row is refreshed while the pointer rests on it.
             for (ThreadDetailView* detail : view->findChildren<ThreadDetailView*>()) {
                 detail->setNow(now.addingSeconds(60));
             }
             QTest::mouseClick(chip(u"snoozeChip"_s), Qt::LeftButton);
         },
         [this] { return session->tool() && session->tool()->kind() == OverlayTool::Kind::snooze; }},
        {"Remove reminder", [this] { chooseFromMenu(*chip(u"reminderChip"_s), u"Remove reminder"_s); },
         [this] { return !store->thread(open.id)->reminder; }},
        {"Remove snooze", [this] { chooseFromMenu(*chip(u"snoozeChip"_s), u"Remove snooze"_s); },
         [this] { return !store->thread(open.id)->snoozedUntil; }},
    };
    // The order of the rows matters: they share one store, and the last two remove the reminder
    // and the snooze whose chips the first two click.
    for (const auto& test : cases) {
        // Going back and opening the thread again gives each row a new pane.
        session->navigationFlows().goBack();
        session->navigationFlows().openThread(open.id);
        view->focus().setField(OverlayField::status);
        test.act();
        QCoreApplication::processEvents();
        EXPECT_TRUE(test.done()) << test.name;
        session->setTool(std::nullopt);
    }
}

// Four kinds of change, each made with the list scrolled to its end and the selection out of
// sight. Afterwards the selected row has to be in view again.
TEST_F(OverlayViewTest, TheSelectedRowStaysInSightAfterAQueryAFilterAListSwitchAndAnArrowKey) {
    const WorkTag late{QUuid::createUuid(), u"late"_s};
    QList<WorkThread> threads;
    for (int index = 0; index < 90; ++index) {
        WorkThread thread =
            makeThread(u"Thread %1"_s.arg(index), ThreadTurn::mine, now.addingSeconds(-600.0 * (index + 1)));
        // Odd threads carry the tag and every third one is resolved: thread 1 is tagged and open,
        // thread 2 resolved, thread 5 both. That leaves 60 open threads, 30 of them tagged, and 30
        // resolved ones, so each list is long enough to scroll.
        thread.tagIDs = index % 2 == 1 ? QList<QUuid>{late.id} : QList<QUuid>{};
        threads.append(index % 3 == 2 ? resolvedThread(thread, now) : thread);
    }
    start(threads, {late});
    view = std::make_unique<OverlayView>(*session, preferences);
    view->resize(700, 540);
    view->show();
    auto* list = view->findChild<QListView*>();
    const auto& model = static_cast<const ThreadListModel&>(*list->model());
    // The row must lie wholly inside the viewport; one cut off at an edge does not count as in
    // sight.
    const auto selectedInSight = [&] {
        const std::optional<int> row = model.selectedRow();
        return row && list->viewport()->rect().contains(list->visualRect(model.index(*row)));
    };
    // The rows build on each other: the tag filter starts by clearing the query, the resolved list
    // by clearing the tag filter, and the arrow key moves within the resolved list.
    const struct {
        const char* name;
        std::function<void()> prepare;
        std::function<void()> change;
    } changes[] = {
        {"a query", [] {},
         [this] { session->list().setSearchInput(OverlayTextInput::caretAtEnd(u"thread"_s)); }},
        {"a tag filter", [this] { session->list().setSearchInput({}); },
         [this] {
             // The hashtag is typed first and then accepted for the search field, the two steps a
             // user takes to filter by a tag.
             session->list().setSearchInput(OverlayTextInput::caretAtEnd(u"#late"_s));
             session->tagFlows().accept(u"late"_s, OverlayField::search);
         }},
        {"the resolved list", [this] { filterBy({}); }, [this] { session->list().toggleResolvedThreads(); }},
        {"an arrow key", [] {}, [this] { session->list().moveSelection(1, Wrapping::clamped); }},
    };
    for (const auto& test : changes) {
        test.prepare();
        QCoreApplication::processEvents();
        list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
        // Makes sure the change has something to do: with the selection already in sight, the
        // check after it would pass even if the list never scrolled.
        ASSERT_FALSE(selectedInSight()) << test.name << ": the list is scrolled away from the selection";
        test.change();
        QCoreApplication::processEvents();
        EXPECT_TRUE(selectedInSight()) << test.name;
    }
}

// Typing goes on where it was going: a click on a hint, a pill, a chip or the text around them moves no
// keyboard focus.
TEST_F(OverlayViewTest, ClicksBesideTheFieldsLeaveTheKeyboardWithTheFieldBeingTypedIn) {
    const WorkTag billing{QUuid::createUuid(), u"billing"_s};
    WorkThread tagged = open;
    tagged.tagIDs = {billing.id};
    start({tagged, makeThread(u"Other"_s, ThreadTurn::theirs, now)}, {billing});
    view = std::make_unique<OverlayView>(*session, preferences);
    view->resize(700, 540);
    view->show();
    // Keyboard focus belongs to the active window, and the checks below compare the widget that
    // has it.
    QApplication::setActiveWindow(view.get());
    // The filter is what puts the "#billing" pill on the screen for the click further down.
    filterBy({billing.id});

    auto& search = view->findChild<ThreadListView*>()->searchField();
    view->focus().setField(OverlayField::search);
    ASSERT_EQ(keyboardHolder(), &search);
    // The Actions hint opens the palette, which has the keyboard until it closes and then gives it back.
    QTest::mouseClick(hint(u"Actions"_s), Qt::LeftButton);
    ASSERT_TRUE(view->actionsPresented());
    // Sent to whichever widget has the keyboard, which is the palette's while it is open, and not
    // to the search field.
    QTest::keyClick(keyboardHolder(), Qt::Key_Escape);
    EXPECT_TRUE(eventually([&] { return !view->actionsPresented() && keyboardHolder() == &search; }))
        << "the Actions hint";
    // Two pixels in from the header's corner, in its margin and outside the search field.
    QTest::mouseClick(view->findChild<ListSearchHeader*>(), Qt::LeftButton, {}, QPoint(2, 2));
    EXPECT_EQ(keyboardHolder(), &search) << "the header's margin";
    const QList<FilterPill*> pills = view->findChildren<FilterPill*>();
    const auto tagPill = std::ranges::find(pills, u"#billing"_s, &FilterPill::text);
    ASSERT_NE(tagPill, pills.end());
    QTest::mouseClick(*tagPill, Qt::LeftButton);
    // The click must do its work as well as leave the focus alone: the pill takes its filter away.
    EXPECT_TRUE(session->list().query().filterTagIDs().isEmpty());
    EXPECT_EQ(keyboardHolder(), &search) << "a filter pill";
    // Typing through the current keyboard holder shows that the field still works after the
    // clicks, not merely that it is named as focused.
    QTest::keyClicks(keyboardHolder(), u"inv"_s);
    EXPECT_TRUE(eventually([this] { return session->list().searchInput().text == u"inv"_s; }));

    session->navigationFlows().openThread(tagged.id);
    view->focus().setField(OverlayField::status);
    auto* status = view->findChild<StatusTextEditor*>();
    ASSERT_EQ(keyboardHolder(), status);
    // A hint, a plain label and the pane's empty background: one widget that acts on a click and
    // two that do not.
    QWidget* const beside[] = {hint(u"Actions"_s), view->findChild<QLabel*>(u"ageText"_s),
                               view->findChild<ThreadDetailView*>()->viewport()};
    for (QWidget* widget : beside) {
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(1, 1));
        EXPECT_EQ(keyboardHolder(), status) << widget->metaObject()->className();
    }
    // The text has to arrive in the composer's status, which shows that the three clicks left the
    // editor connected and ready for typing.
    QTest::keyClicks(keyboardHolder(), u"Sent"_s);
    EXPECT_TRUE(eventually([this] { return session->composer().statusInput().text == u"Sent"_s; }));
}

} // namespace
} // namespace vorla::testing

#include "Features/Overlay/Views/Actions/OverlayActionsView.h"

#include "DesignSystem/CommandHint.h"
#include "DesignSystem/ReduceMotion.h"
#include "Features/Overlay/Session/Flows/NavigationFlows.h"
#include "Features/Overlay/Views/Actions/OverlayActionsPresenter.h"
#include "Features/Overlay/Views/ActiveOverlayFixture.h"
#include "Features/Overlay/Views/Common/OverlayTextField.h"
#include "Features/Overlay/Views/Common/ScaleFadeEffect.h"
#include "Features/Overlay/Views/Eventually.h"
#include "Features/Overlay/Views/RowInk.h"

#include <QAccessible>
#include <QLabel>
#include <QListView>
#include <QScopeGuard>

namespace vorla::testing {
namespace {

using namespace Qt::StringLiterals;

// The whole overlay with the palette opened from its keys, its footer and its tools.
class OverlayActionsViewTest : public ActiveOverlayTest {
protected:
    void SetUp() override {
        alpha = makeThread(u"Alpha"_s, ThreadTurn::mine, now.addingSeconds(-300));
        budget = makeThread(u"Budget"_s, ThreadTurn::theirs, now.addingSeconds(-200));
        build({alpha, budget});
    }

    OverlayActionsPresenter& presenter() const { return *view->findChild<OverlayActionsPresenter*>(); }
    // The open palette's card, once it has come in.
    OverlayActionsView* palette() const {
        OverlayActionsView* shown = presenter().view();
        return shown != nullptr && presenter().progress() == 1.0 ? shown : nullptr;
    }

    void openWithKeys() {
        press({Qt::Key_K, Qt::ControlModifier});
        ASSERT_TRUE(eventually([this] { return palette() != nullptr; }));
        settle();
    }

    bool closed() const { return !view->actionsPresented() && presenter().view() == nullptr; }

    QStringList labels() const {
        QStringList texts;
        for (const QLabel* label : palette()->findChildren<QLabel*>()) {
            if (label->isVisible()) {
                texts.append(label->text());
            }
        }
        return texts;
    }

    CommandHint* runHint() const {
        for (CommandHint* hint : palette()->findChildren<CommandHint*>()) {
            if (hint->title() == u"Run"_s) {
                return hint;
            }
        }
        return nullptr;
    }

    WorkThread alpha;
    WorkThread budget;
};

TEST_F(OverlayActionsViewTest, CtrlKOpensTheScreensRowsWithTheSearchFieldFocused) {
    openWithKeys();
    EXPECT_TRUE(view->actionsPresented());
    EXPECT_TRUE(labels().contains(u"Threads"_s)) << labels().join(u", "_s).toStdString();
    EXPECT_EQ(palette()->accessibleName(), u"Actions for Threads"_s);
    auto* field = qobject_cast<OverlayTextField*>(keyboardHolder());
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->placeholderText(), u"Search actions…"_s);
    EXPECT_TRUE(palette()->isAncestorOf(field));
    EXPECT_EQ(palette()->state().selectedID(), u"new"_s);
    const QList<OverlayAction>& rows = palette()->state().matches();
    EXPECT_EQ(rows.last().id, u"checkForUpdates"_s) << "the app's rows come last";

    // The overlay's own keys wait while the palette is up.
    press({Qt::Key_N, Qt::ControlModifier});
    EXPECT_EQ(session->screen(), OverlayScreen::list());
    EXPECT_TRUE(view->actionsPresented());
}

// A screen reader tells the three kinds of rows apart: a row that runs can be selected, a tip is enabled
// but not selectable, and a dimmed row is disabled.
TEST_F(OverlayActionsViewTest, AScreenReaderHearsDimmedRowsAsDisabledAndTipsAsEnabled) {
    session->navigationFlows().openThread(budget.id);
    settle();
    openWithKeys();
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(palette()->findChild<QListView*>());
    ASSERT_TRUE(list);
    // Whether a reader hears each row as disabled, and as selectable.
    QMap<QString, std::pair<bool, bool>> rows;
    for (int row = 0; row < list->childCount(); ++row) {
        const QAccessible::State state = list->child(row)->state();
        rows.insert(list->child(row)->text(QAccessible::Name), {state.disabled, state.selectable});
    }
    EXPECT_EQ(rows.value(u"Save update"_s), std::pair(true, false)) << "nothing written yet";
    EXPECT_EQ(rows.value(u"Add a line to the status"_s), std::pair(false, false)) << "a tip";
    EXPECT_EQ(rows.value(u"Edit title"_s), std::pair(false, true));
}

// A row with a detail line under its title is as tight around its text as a row without one is around its
// title: no blank band under the detail, nothing drawn past the row.
TEST_F(OverlayActionsViewTest, RowsWithAndWithoutADetailLineAreTightAroundWhatTheyDraw) {
    // Opened once and then again, as a user does many times a day.
    openWithKeys();
    press(Keystroke{Qt::Key_Escape});
    ASSERT_TRUE(eventually([this] { return closed(); }));
    openWithKeys();
    auto* list = palette()->findChild<QListView*>();
    ASSERT_NE(list, nullptr);
    // As the list shows itself, before anything asks it where its rows are (which lays them out anew): no
    // band between two rows is blank for longer than the padding of both.
    const QImage shown = list->viewport()->grab().toImage();
    const QRgb ground = shown.pixel(shown.width() - 3, shown.height() / 2);
    int blank = 0;
    int longestBlank = 0;
    for (int y = 0; y < shown.height(); ++y) {
        bool ink = false;
        for (int x = 10; x < shown.width() - 20 && !ink; ++x) {
            ink = shown.pixel(x, y) != ground;
        }
        longestBlank = ink ? std::max(longestBlank, blank) : longestBlank;
        blank = ink ? 0 : blank + 1;
    }
    EXPECT_LT(longestBlank, 30);

    const QList<OverlayAction>& rows = palette()->state().matches();
    int checked = 0;
    for (int row = 1; row < list->model()->rowCount() &&
                      list->visualRect(list->model()->index(row, 0)).bottom() < list->viewport()->height();
         ++row) {
        const std::optional<RowInk> ink = rowInk(*list, list->model()->index(row, 0));
        ASSERT_TRUE(ink) << row;
        const std::string name = rows.at(row).title.toStdString();
        EXPECT_EQ(ink->linesOutside, 0) << name;
        EXPECT_NEAR(ink->blankBelow, ink->blankAbove, 3)
            << name << (rows.at(row).detail.isEmpty() ? "" : ", with a detail");
        ++checked;
    }
    EXPECT_GE(checked, 4);
}

// Once open and still, the palette asks for no new layout of itself: each one would measure every row again,
// and a card that keeps placing itself burns the processor for as long as it is open.
TEST_F(OverlayActionsViewTest, AnOpenPaletteSettles) {
    openWithKeys();
    ASSERT_TRUE(eventually([this] { return presenter().progress() == 1.0; }));
    settle();
    struct LayoutRequests final : QObject {
        int count = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            count += event->type() == QEvent::LayoutRequest ? 1 : 0;
            return false;
        }
    } requests;
    palette()->parentWidget()->installEventFilter(&requests);
    for (int turn = 0; turn < 10; ++turn) {
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(requests.count, 0);
}

TEST_F(OverlayActionsViewTest, AChosenRowRunsOnlyAfterThePaletteHasGone) {
    session->navigationFlows().openThread(budget.id);
    settle();
    openWithKeys();
    EXPECT_TRUE(labels().contains(u"Thread"_s)) << labels().join(u", "_s).toStdString();
    std::optional<bool> paletteShownWhileRunning;
    QObject::connect(
        store.get(), &ThreadStore::threadsChanged, view.get(),
        [this, &paletteShownWhileRunning] { paletteShownWhileRunning = view->actionsPresented(); });
    type(u"resolve"_s);
    EXPECT_EQ(palette()->state().selectedID(), u"resolve"_s);
    press(Keystroke{Qt::Key_Return});
    press(Keystroke{Qt::Key_Return});
    ASSERT_TRUE(eventually([this] { return store->thread(budget.id)->isResolved(); }));
    EXPECT_EQ(paletteShownWhileRunning, false);
    EXPECT_TRUE(closed());
    EXPECT_EQ(store->thread(budget.id)->timeline.size(), 2) << "Return twice resolves once";
}

TEST_F(OverlayActionsViewTest, EscapeClosesAndTheKeyboardGoesBackToTheFieldItCameFrom) {
    QWidget* search = keyboardHolder();
    ASSERT_NE(qobject_cast<OverlayTextField*>(search), nullptr);
    openWithKeys();
    type(u"zzz"_s);
    EXPECT_TRUE(labels().contains(u"No matching actions"_s));
    EXPECT_FALSE(runHint()->isEnabled());
    press(Keystroke{Qt::Key_Return});
    EXPECT_TRUE(view->actionsPresented()) << "nothing to run";

    press(Keystroke{Qt::Key_Escape});
    ASSERT_TRUE(eventually([this] { return closed(); }));
    EXPECT_EQ(keyboardHolder(), search);
    type(u"bud"_s);
    EXPECT_EQ(session->list().searchInput().text, u"bud"_s);
    EXPECT_EQ(session->list().selectedID(), budget.id);

    openWithKeys();
    EXPECT_TRUE(palette()->state().query().isEmpty()) << "each palette starts afresh";
    press({Qt::Key_W, Qt::ControlModifier});
    ASSERT_TRUE(eventually([this] { return closed(); }));
}

TEST_F(OverlayActionsViewTest, AClickBesideTheCardClosesItAndAClickOnARowRunsIt) {
    openWithKeys();
    QTest::mouseClick(&presenter(), Qt::LeftButton, {}, QPoint(4, 4));
    ASSERT_TRUE(eventually([this] { return closed(); }));

    // The footer's hint opens the same palette.
    for (CommandHint* hint : view->findChildren<CommandHint*>()) {
        if (hint->title() == u"Actions"_s) {
            hint->click();
        }
    }
    ASSERT_TRUE(eventually([this] { return palette() != nullptr; }));
    type(u"new thread"_s);
    auto* list = palette()->findChild<QListView*>();
    const QRect row = list->visualRect(list->model()->index(0, 0));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, row.center());
    ASSERT_TRUE(eventually([this] { return session->screen() == OverlayScreen::create(); }));
    EXPECT_TRUE(closed());
}

TEST_F(OverlayActionsViewTest, AnEditorsOwnRowsComeWithItsHeaderAndASecondRequestIsDropped) {
    int runs = 0;
    view->showActions({.context = u"Reminder"_s,
                       .actions = QList<OverlayAction>{
                           OverlayAction::informational(u"tip"_s, u"Type a date"_s, {}),
                           {u"clear"_s, u"Clear reminder"_s, {}, {}, true, [&runs] { ++runs; }}}});
    ASSERT_TRUE(eventually([this] { return palette() != nullptr; }));
    view->showActions({});
    settle();
    EXPECT_TRUE(labels().contains(u"Reminder"_s));
    QStringList ids;
    for (const OverlayAction& row : palette()->state().matches()) {
        ids.append(row.id);
    }
    EXPECT_EQ(ids, (QStringList{u"tip"_s, u"clear"_s, u"settings"_s, u"checkForUpdates"_s}));
    EXPECT_EQ(palette()->state().selectedID(), u"clear"_s) << "the tip is skipped";
    press(Keystroke{Qt::Key_Return});
    ASSERT_TRUE(eventually([&runs] { return runs == 1; }));
}

TEST_F(OverlayActionsViewTest, OpeningANotifiedThreadTakesThePaletteAwayAtOnce) {
    openWithKeys();
    session->navigationFlows().openNotification(alpha.id);
    settle();
    EXPECT_TRUE(closed());
    EXPECT_EQ(session->screen(), OverlayScreen::detail(alpha.id));
}

// The card is placed for its size and its list fitted to it, and then the layout rests: an open palette must
// not lay itself out again on every turn of the event loop, keeping the app busy.
TEST_F(OverlayActionsViewTest, AnOpenPaletteComesToRest) {
    struct LayoutRequests : QObject {
        explicit LayoutRequests(const QWidget& palette)
            : palette(palette) {}
        bool eventFilter(QObject* watched, QEvent* event) override {
            seen = seen || (event->type() == QEvent::LayoutRequest && watched->isWidgetType() &&
                            (watched == &palette || palette.isAncestorOf(static_cast<QWidget*>(watched))));
            return false;
        }
        const QWidget& palette;
        bool seen = false;
    };
    // A turn of the event loop in which the palette asked for no layout.
    const auto restingTurn = [this] {
        LayoutRequests requests(presenter());
        qApp->installEventFilter(&requests);
        QCoreApplication::processEvents();
        qApp->removeEventFilter(&requests);
        return !requests.seen;
    };
    openWithKeys();
    for (const QString& typed : {QString(), u"re"_s}) {
        SCOPED_TRACE(typed.toStdString());
        type(typed);
        bool rested = false;
        for (int turn = 0; turn < 50 && !rested; ++turn) {
            rested = restingTurn();
        }
        EXPECT_TRUE(rested);
    }
}

TEST_F(OverlayActionsViewTest, WithReduceMotionTheCardFadesWithoutGrowing) {
    for (const bool reduced : {false, true}) {
        SCOPED_TRACE(reduced);
        reduceMotion::setOn(reduced);
        const auto restore = qScopeGuard([] { reduceMotion::setOn(false); });
        press({Qt::Key_K, Qt::ControlModifier});
        const auto* entrance = presenter().findChild<ScaleFadeEffect*>();
        ASSERT_NE(entrance, nullptr);
        EXPECT_EQ(entrance->scales(), !reduced);
        press(Keystroke{Qt::Key_Escape});
        ASSERT_TRUE(eventually([this] { return closed(); }));
    }
}

} // namespace
} // namespace vorla::testing

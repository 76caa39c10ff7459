/*
 * Assembles the overlay from layers stacked in one grid cell and keeps them in step with the
 * session. Session signals drive the screen, the banner, the window's name and what a screen
 * reader may read, each worked out again from the current state. Keys of the window go to the
 * router first, and the actions palette opens and closes through one stored presentation that the
 * other parts consult. The clock and the wake-up run only between show and hide, and showing the
 * view again catches up on the time missed.
 */
#include "Features/Overlay/Views/OverlayView.h"

#include "DesignSystem/CornerRadius.h"
#include "DesignSystem/RoundedShape.h"
#include "DesignSystem/Spacing.h"
#include "DesignSystem/VorlaColor.h"
#include "Features/Overlay/Commands/OverlayCommands.h"
#include "Features/Overlay/Commands/OverlayFocusReactions.h"
#include "Features/Overlay/Commands/OverlayKeyEvent.h"
#include "Features/Overlay/Commands/OverlaySnoozeWakeUp.h"
#include "Features/Overlay/Session/Composer/ThreadComposer.h"
#include "Features/Overlay/Session/History/HistoryEditor.h"
#include "Features/Overlay/Session/List/OverlayList.h"
#include "Features/Overlay/Session/Navigation/ThreadNavigation.h"
#include "Features/Overlay/Session/OverlayScene.h"
#include "Features/Overlay/Session/OverlaySession.h"
#include "Features/Overlay/Session/Places/PlaceEditorDraft.h"
#include "Features/Overlay/Session/Places/PlacesEditor.h"
#include "Features/Overlay/Session/Tags/TagEditor.h"
#include "Features/Overlay/Views/Actions/OverlayActionsPresenter.h"
#include "Features/Overlay/Views/Actions/OverlayActionsView.h"
#include "Features/Overlay/Views/Alerts/OverlayConfirmationAlerts.h"
#include "Features/Overlay/Views/Common/OverlayAccessibility.h"
#include "Features/Overlay/Views/Common/OverlayErrorBanner.h"
#include "Features/Overlay/Views/Common/OverlayFooter.h"
#include "Features/Overlay/Views/Common/OverlayKeyboard.h"
#include "Features/Overlay/Views/Common/OverlayNoticeToast.h"
#include "Features/Overlay/Views/List/ThreadListView.h"
#include "Features/Overlay/Views/OverlayModalLayer.h"
#include "Features/Overlay/Views/Tags/TagSuggestionLayer.h"
#include "Features/Overlay/Views/Thread/ThreadDetailView.h"
#include "Features/Overlay/Views/Thread/ThreadDetailViewSituation.h"
#include "Features/Threads/ThreadStore.h"

#include <QGraphicsOpacityEffect>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QPropertyAnimation>
#include <QTimer>
#include <QVBoxLayout>

namespace vorla {

namespace {
constexpr std::chrono::seconds refreshPeriod{60};
constexpr int fadeMilliseconds = 160;

// No start value is set, so the animation begins at the opacity the effect has at that moment. It
// is a child of the effect and goes with it if the widget is deleted midway.
void fade(QGraphicsOpacityEffect* effect, qreal to) {
    if (qFuzzyCompare(effect->opacity(), to)) {
        return;
    }
    auto* animation = new QPropertyAnimation(effect, "opacity", effect);
    animation->setDuration(fadeMilliseconds);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    animation->setEndValue(to);
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

// What the overlay shows, as a screen reader names the window it is in.
QString shownName(const OverlaySession& session, const OverlayScene& scene, bool actionsPresented) {
    // The order follows what lies on top: the palette covers a tool, and a tool covers the screen.
    if (actionsPresented) {
        return QStringLiteral("Vorla Actions");
    }
    if (const std::optional<OverlayTool>& tool = session.tool()) {
        switch (tool->kind()) {
        case OverlayTool::Kind::places:
            return QStringLiteral("Places");
        case OverlayTool::Kind::placeEditor: {
            const PlaceEditorDraft* draft = session.places().placeEditor();
            // A draft with a place id edits an existing place; one without an id, or no draft at
            // all, is named as adding.
            return draft && draft->placeID() ? QStringLiteral("Edit place") : QStringLiteral("Add place");
        }
        case OverlayTool::Kind::history:
            return QStringLiteral("History");
        case OverlayTool::Kind::historyEditor:
            return QStringLiteral("Edit status");
        case OverlayTool::Kind::reminder:
            return QStringLiteral("Reminder editor");
        case OverlayTool::Kind::snooze:
            return QStringLiteral("Snooze editor");
        case OverlayTool::Kind::tags:
            return QStringLiteral("Tags");
        }
    }
    switch (session.screen().kind()) {
    case OverlayScreen::Kind::list:
        return QStringLiteral("Threads");
    case OverlayScreen::Kind::create:
        return QStringLiteral("New thread");
    case OverlayScreen::Kind::detail:
        return ThreadDetailViewSituation::of(scene, session.composer(), session.navigation())
            .titlePlaceholder;
    }
    return {};
}

} // namespace

// Members are initialised in the order the header declares them, so m_focus exists before the
// commands, the router and the reactions that are given it. The callbacks passed here use
// m_actions, which stays null until the body below creates it, so none that reaches for it may run
// before then.
OverlayView::OverlayView(OverlaySession& session, AppPreferences& preferences, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
    , m_preferences(preferences)
    , m_scene(new OverlayScene(session, this))
    , m_commands(session, m_focus)
    , m_router({.session = session,
                .focus = m_focus,
                .preferences = preferences,
                .actionsPresented = [this] { return actionsPresented(); },
                .shownPalette = [this]() -> ShownActionsPalette* { return m_actions->view(); },
                .showActions = [this](const OverlayActionsRequest& request) { showActions(request); }})
    , m_reactions(new OverlayFocusReactions(session, m_focus,
                                            {.isShown = [this] { return actionsPresented(); },
                                             .close =
                                                 [this] {
                                                     // The presentation is cleared before the presenter
                                                     // is told, so an actionsClosed that follows finds
                                                     // nothing to do, and the two calls after it already
                                                     // see the palette as closed.
                                                     m_presentedActions.reset();
                                                     m_actions->present(std::nullopt);
                                                     hideCoveredLayers();
                                                     nameWindow();
                                                 }},
                                            this))
    , m_wakeUp(new OverlaySnoozeWakeUp(session, this)) {
    setMinimumSize(590, 380);
    // Holds the keyboard when no field does, but a click on the card's chrome leaves it where it is.
    setFocusPolicy(Qt::TabFocus);
    // The home is looked up at each call, not once, because it changes with the open tool and the
    // shown screen.
    m_focus.bindNone([this] { keyboardHome().setFocus(Qt::OtherFocusReason); });

    // Every layer fills the view, each over the ones before it.
    auto* layers = new QGridLayout(this);
    layers->setContentsMargins({});
    layers->addWidget(buildCard(), 0, 0);
    m_modal = new OverlayModalLayer(
        session, *m_scene, m_focus, [this](const OverlayActionsRequest& request) { showActions(request); },
        this);
    layers->addWidget(m_modal, 0, 0);
    layers->addWidget(
        new TagSuggestionLayer(
            *m_scene, {.tags = session.tags(), .list = session.list(), .composer = session.composer()},
            m_commands, m_focus,
            {.actionsPresented = [this] { return actionsPresented(); },
             .showActions = [this](const OverlayActionsRequest& request) { showActions(request); }},
            this),
        0, 0);
    // Unlike the other layers the toast is not put in the grid, which would stretch it over the
    // whole view; placeToast sets its geometry.
    m_toast = new OverlayNoticeToast(*m_scene, session.composer(), m_commands, this);
    m_alert = (new OverlayConfirmationAlerts(*m_scene, m_commands, m_focus, this))->alert();
    layers->addWidget(m_alert, 0, 0);
    m_actions =
        new OverlayActionsPresenter({.close = [this] { actionsClosed(std::nullopt); },
                                     .run = [this](const OverlayAction& chosen) { actionsClosed(chosen); }},
                                    this);
    layers->addWidget(m_actions, 0, 0);

    connect(&session, &OverlaySession::screenChanged, this, &OverlayView::showScreen);
    connect(&session, &OverlaySession::toolChanged, this, [this] {
        // Disabling the card disables every control inside it, so nothing under an open tool takes
        // clicks or the keyboard. The banner is updated here too, because whether it shows the
        // session's error depends on which tool is open.
        m_card->setEnabled(!m_session.tool());
        hideCoveredLayers();
        nameWindow();
        showBanner();
    });
    connect(&session, &OverlaySession::confirmationChanged, this, &OverlayView::hideCoveredLayers);
    connect(&session, &OverlaySession::errorChanged, this, &OverlayView::showBanner);
    connect(&session.store(), &ThreadStore::loadErrorChanged, this, &OverlayView::showBanner);
    connect(m_toast, &OverlayNoticeToast::contentChanged, this, &OverlayView::placeToast);
    connect(m_wakeUp, &OverlaySnoozeWakeUp::woke, this, &OverlayView::refreshNow);
    m_minuteTimer.setInterval(refreshPeriod);
    connect(&m_minuteTimer, &QTimer::timeout, this, &OverlayView::refreshNow);
    // Signals report only later changes, so the state the session already has is applied once by
    // hand. This comes last because these calls use the card, the palette and the alert created
    // above.
    m_card->setEnabled(!session.tool());
    hideCoveredLayers();
    showScreen();
    showBanner();
}

OverlayView::~OverlayView() {
    // The screens unbind their fields from the focus controller as they go, so they go before it does.
    delete m_card;
}

// The list is created once and stays, while a thread's screen is added to the same grid cell when
// needed. The stretch of 1 gives the screen area all the height that the banner and the footer
// leave.
QWidget* OverlayView::buildCard() {
    m_card = new QWidget(this);
    auto* card = new QVBoxLayout(m_card);
    card->setContentsMargins({});
    card->setSpacing(0);
    m_screenArea = new QWidget(m_card);
    auto* stack = new QGridLayout(m_screenArea);
    stack->setContentsMargins({});
    m_list = new ThreadListView(*m_scene, m_session.list(), m_commands, m_focus, m_preferences, m_screenArea);
    m_listOpacity = new QGraphicsOpacityEffect(m_list);
    // Qt gives a new opacity effect 0.7, so full opacity has to be set for the list to start
    // undimmed.
    m_listOpacity->setOpacity(1);
    m_list->setGraphicsEffect(m_listOpacity);
    stack->addWidget(m_list, 0, 0);
    card->addWidget(m_screenArea, 1);
    m_banner = new OverlayErrorBanner(m_card);
    card->addWidget(m_banner);
    m_footer = new OverlayFooter(
        *m_scene, m_session.list(), m_session.composer(), m_session.tags(), m_commands, m_focus,
        [this] { showActions({}); }, m_card);
    card->addWidget(m_footer);
    return m_card;
}

// Runs for each change of screen and may be repeated for the same one: the list is only faded and
// made inert, whereas the detail view exists just while a screen other than the list is shown.
void OverlayView::showScreen() {
    const bool onList = m_session.screen().kind() == OverlayScreen::Kind::list;
    nameWindow();
    // The faded list keeps its place in the grid, so it has to let the mouse through while it is
    // covered.
    m_list->setAttribute(Qt::WA_TransparentForMouseEvents, !onList);
    // The list stays drawn, faded, under a thread's screen: a screen reader must not read what is covered.
    overlayAccessibility::setHidden(*m_list, !onList);
    fade(m_listOpacity, onList ? 1 : 0);
    if (onList) {
        // Its fields must not keep the focus bindings a new detail view takes.
        if (m_detail) {
            m_detail->retire();
            // Cleared at once, so that leaving the list again builds a new detail view instead of
            // finding the retired one.
            m_detail = nullptr;
        }
        return;
    }
    // The create and detail screens share one view, so going from a new thread to its detail keeps
    // the widget and does not fade it in again.
    if (m_detail) {
        return;
    }
    m_detail = new ThreadDetailView(*m_scene,
                                    {.composer = m_session.composer(),
                                     .places = m_session.places(),
                                     .history = m_session.history(),
                                     .navigation = m_session.navigation()},
                                    m_commands, m_focus, m_preferences, m_screenArea);
    auto* opacity = new QGraphicsOpacityEffect(m_detail);
    // Starts fully transparent before it is shown, or the view would flash up before its fade.
    opacity->setOpacity(0);
    m_detail->setGraphicsEffect(opacity);
    static_cast<QGridLayout*>(m_screenArea->layout())->addWidget(m_detail, 0, 0);
    m_detail->setNow(m_wakeUp->displayedMoment());
    m_detail->show();
    fade(opacity, 1);
}

// An open tool comes first, since the card beneath it is disabled and could not hold the keyboard.
// Either lookup may give null, in which case the overlay itself takes it.
QWidget& OverlayView::keyboardHome() {
    QWidget* home = nullptr;
    if (m_session.tool()) {
        home = m_modal->keyboardHome();
    } else if (m_detail && m_session.screen().kind() != OverlayScreen::Kind::list) {
        home = m_detail->focusProxy();
    }
    return home ? *home : *this;
}

void OverlayView::hideCoveredLayers() {
    // What stays drawn under a tool's panel, the actions palette or an alert is not read: the reader meets
    // the panel, the palette or the alert's question alone.
    const bool asking = m_session.confirmation().has_value();
    // Each layer's state is set both ways, so the same pass hides and reveals. With the Places
    // open, only the card is hidden; when the palette opens over them, the modal layer is hidden
    // too, and closing it brings that layer back but not the card. A widget added later as a
    // direct child is included without further code.
    for (QWidget* layer : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (layer != m_actions && layer != m_alert) {
            overlayAccessibility::setHidden(*layer, asking || actionsPresented() ||
                                                        (layer == m_card && m_session.tool().has_value()));
        }
    }
}

void OverlayView::nameWindow() {
    // The overlay is all its window holds: a screen reader names the window for the palette, the tool or
    // the screen shown, and the overlay itself, once in that window, not again.
    window()->setAccessibleName(shownName(m_session, *m_scene, actionsPresented()));
    // When the view is itself the window, clearing its name would erase the one just set.
    if (!isWindow()) {
        setAccessibleName(QString());
    }
}

// The presentation is stored before the layers and the window's name are updated, because both ask
// actionsPresented, which reads it.
void OverlayView::showActions(const OverlayActionsRequest& request) {
    if (m_presentedActions) {
        return;
    }
    m_presentedActions = OverlayActionsPresentation::make(request, m_session, m_focus, m_preferences);
    m_actions->present(m_presentedActions);
    hideCoveredLayers();
    nameWindow();
}

void OverlayView::actionsClosed(const std::optional<OverlayAction>& chosen) {
    // Taking the presentation out first makes a second close do nothing. It also lets the chosen
    // action open the palette again, which showActions refuses while a presentation is stored.
    if (!std::exchange(m_presentedActions, std::nullopt)) {
        return;
    }
    hideCoveredLayers();
    nameWindow();
    // The action runs last, once the layers are readable again and the window has its name back,
    // so whatever it opens or changes builds on the closed state.
    if (chosen) {
        chosen->run();
    }
}

void OverlayView::showBanner() {
    // A load error outranks everything else, even over the Places and the History, since it
    // concerns all the saved threads.
    if (const std::optional<QString>& loadError = m_session.store().loadError()) {
        m_banner->setMessage(tr("Saved threads could not be loaded. Changes are disabled. ") + *loadError);
    } else if (m_session.isShowing(OverlayTool::Panel::places) ||
               m_session.isShowing(OverlayTool::Panel::history)) {
        // Their panels show the error themselves; the reminder and snooze editors' stays in the card under
        // the scrim too.
        m_banner->setMessage(std::nullopt);
    } else {
        m_banner->setMessage(m_session.error());
    }
}

void OverlayView::refreshNow() {
    // Read once, so that the list and the detail view show times relative to the same moment.
    const Date now = m_wakeUp->displayedMoment();
    m_list->setNow(now);
    if (m_detail) {
        m_detail->setNow(now);
    }
}

void OverlayView::placeToast() {
    // The card keeps 24 from the sides and stands above the footer, whose hints stay in sight; the toast
    // around it holds its shadow.
    const int room = OverlayNoticeToast::shadowRoom;
    const int sideRoom = spacing::points(Spacing::xLarge);
    // The shadow's room is added on both sides because it lies outside the visible card: in a view
    // 700 wide the card gets at most 700 - 48 = 652, and the widget that plus twice the room. In
    // the same way the widget reaches below the wanted bottom edge by one room, which puts the
    // card's own edge exactly there.
    const QSize size = m_toast->fittedSize(width() - 2 * sideRoom + 2 * room);
    const int bottom = m_footer->mapTo(this, QPoint()).y() - spacing::points(Spacing::small);
    m_toast->setGeometry(QRect(QPoint((width() - size.width()) / 2, bottom + room - size.height()), size));
}

void OverlayView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF shape(rect());
    const QPalette& colors = palette();
    // The wash goes over the material, and the border comes last so that neither fill covers it.
    RoundedShape::fill(painter, shape, CornerRadius::window, VorlaColor::material(colors));
    RoundedShape::fill(painter, shape, CornerRadius::window, VorlaColor::overlayWash(colors));
    RoundedShape::strokeInside(painter, shape, CornerRadius::window, VorlaColor::border(colors));
}

void OverlayView::keyPressEvent(QKeyEvent* event) {
    // An Escape that no control of the open tool took closes the tool, as a click beside its panel does.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier && m_session.tool()) {
        m_commands.dismissTool();
        return;
    }
    QWidget::keyPressEvent(event);
}

void OverlayView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeToast();
}

void OverlayView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    nameWindow();
    // Keys are caught at the window, which is known for certain only once the view is shown. The
    // hook is kept when the view is shown again in the same window and replaced when it has moved
    // to another.
    if (!m_keyboard || m_keyboard->parent() != window()) {
        m_keyboard = std::make_unique<OverlayKeyboard>(
            window(), [this](const OverlayKeyEvent& key, FocusedTextControl* control) {
                return m_router.handleKey(key, control).consumed;
            });
    }
    // A fresh view already shows the moment it was built for; one shown again catches up.
    if (m_shownBefore) {
        refreshNow();
    }
    m_shownBefore = true;
    // Starting the timer again begins a full minute from now, which fits the refresh just made.
    m_minuteTimer.start();
    m_wakeUp->arm();
    // With the palette open the focus task is skipped, as it would pull the keyboard to a field
    // behind the palette.
    if (!actionsPresented()) {
        m_reactions->startFocusTask();
        return;
    }
    // The palette that was open when the overlay hid is back over it and takes the keyboard again, once
    // the window has handed it to the overlay; the field behind the palette gets it back when it closes.
    QTimer::singleShot(0, m_actions, [actions = QPointer(m_actions)] {
        if (OverlayActionsView* palette = actions ? actions->view() : nullptr) {
            palette->focusSearch();
        }
    });
}

// Nothing is refreshed while the view is hidden; showEvent starts both again and brings the
// displayed moment up to date.
void OverlayView::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    m_minuteTimer.stop();
    m_wakeUp->disarm();
}

} // namespace vorla

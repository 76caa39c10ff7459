/*
 * Shows the session's open tool as a panel over a darkened overlay, and dismisses it when the area
 * around the card is clicked. Session and store signals lead to refresh(), which compares what the
 * session wants with what is on screen, then fades the scrim and swaps the panel. The two are
 * separate: the scrim is one animation that can turn round midway, while a closing panel is
 * replaced by a fading picture. The layer stays visible until the scrim has faded out.
 */
#include "Features/Overlay/Views/OverlayModalLayer.h"

#include "DesignSystem/DeferredRemoval.h"
#include "DesignSystem/RoundedShape.h"
#include "DesignSystem/VorlaColor.h"
#include "Features/Overlay/Commands/OverlayCommands.h"
#include "Features/Overlay/Commands/OverlayFocus.h"
#include "Features/Overlay/Session/OverlaySession.h"
#include "Features/Overlay/Views/Common/CoalescedRefresh.h"
#include "Features/Overlay/Views/Common/OverlayModalFrame.h"
#include "Features/Overlay/Views/Common/ScaleFadeEffect.h"
#include "Features/Threads/ThreadStore.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QVBoxLayout>

namespace vorla {

namespace {

constexpr int transitionMilliseconds = 160;
constexpr qreal scrimAlpha = 0.12;
constexpr qreal panelStartScale = 0.98;
constexpr int dateEditorWidth = 460;
constexpr int listWidth = 540;
// Between the lists and the top and bottom of the overlay.
constexpr int listRoom = 48;
constexpr int minimumHistoryHeight = 260;
constexpr int minimumPlacesHeight = 200;
// A tool whose views are still to come shows an empty card this tall.
constexpr int emptyPanelHeight = 200;

// The place list and the place editor share one panel, which lets showView() move between them by
// changing the content alone.
OverlayTool::Panel panelOf(OverlayPanelView view) {
    switch (view) {
    case OverlayPanelView::dateEditor:
        return OverlayTool::Panel::dateEditor;
    case OverlayPanelView::history:
        return OverlayTool::Panel::history;
    case OverlayPanelView::places:
    case OverlayPanelView::placeEditor:
        break;
    }
    return OverlayTool::Panel::places;
}

// Runs the widget's transition from where it stands to `to` over the tool animation's time.
QPropertyAnimation* animate(QObject* target, const QByteArray& property, qreal from, qreal to) {
    // The target is also the parent, so the animation cannot outlive what it animates.
    auto* animation = new QPropertyAnimation(target, property, target);
    animation->setDuration(transitionMilliseconds);
    animation->setEasingCurve(QEasingCurve::InOutQuad);
    animation->setStartValue(from);
    animation->setEndValue(to);
    // The animation deletes itself once it stops, so callers may connect to the returned pointer
    // at once but must not keep it.
    animation->start(QAbstractAnimation::DeleteWhenStopped);
    return animation;
}

} // namespace

OverlayModalLayer::OverlayModalLayer(OverlaySession& session, const OverlayScene& scene, OverlayFocus& focus,
                                     ShowActions showActions, QWidget* parent)
    : QWidget(parent)
    , m_session(session)
    , m_scene(scene)
    , m_focus(focus)
    , m_showActions(std::move(showActions))
    , m_refresh(new CoalescedRefresh([this] { refresh(); }, this))
    , m_scrimAnimation(new QPropertyAnimation(this, "scrimOpacity", this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins({});
    m_scrimAnimation->setDuration(transitionMilliseconds);
    m_scrimAnimation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_scrimAnimation, &QPropertyAnimation::finished, this, [this] {
        // The same animation serves both directions, so its end hides the layer only if no panel
        // is wanted at that moment.
        if (!scrimWanted()) {
            hide();
        }
    });
    m_refresh->follow(&session, &OverlaySession::toolChanged);
    m_refresh->follow(&session, &OverlaySession::screenChanged);
    m_refresh->follow(&session.store(), &ThreadStore::threadsChanged);
    hide();
    refresh();
}

// An offered height of 600 bounds the history to 552; at 280 the result would be 232, so the
// minimum of 260 applies. The editors have no bound.
std::optional<int> OverlayModalLayer::maximumHeight(OverlayPanelView view, int offeredHeight) {
    switch (view) {
    case OverlayPanelView::history:
        return std::max(offeredHeight - listRoom, minimumHistoryHeight);
    case OverlayPanelView::places:
        return std::max(offeredHeight - listRoom, minimumPlacesHeight);
    case OverlayPanelView::dateEditor:
    case OverlayPanelView::placeEditor:
        break;
    }
    return std::nullopt;
}

// Asks only whether the tool has a panel, not whether wantedView() finds a view for it: the date
// editor and the history also need an open thread.
bool OverlayModalLayer::scrimWanted() const {
    const std::optional<OverlayTool>& tool = m_session.tool();
    return tool && tool->panel();
}

std::optional<OverlayPanelView> OverlayModalLayer::wantedView() const {
    const bool onThread = m_session.thread().has_value();
    if (m_session.isShowing(OverlayTool::Panel::dateEditor) && onThread) {
        return OverlayPanelView::dateEditor;
    }
    if (m_session.isShowing(OverlayTool::Panel::history) && onThread) {
        return OverlayPanelView::history;
    }
    if (m_session.isShowing(OverlayTool::Panel::places)) {
        return m_session.isToolOpen(OverlayTool::Kind::placeEditor) ? OverlayPanelView::placeEditor
                                                                    : OverlayPanelView::places;
    }
    return std::nullopt;
}

// Safe to repeat: with nothing changed, the scrim keeps its running fade and the panel keeps its
// view.
void OverlayModalLayer::refresh() {
    const bool wanted = scrimWanted();
    // Clicks reach the card again as soon as the tool is gone, while the scrim still fades.
    setAttribute(Qt::WA_TransparentForMouseEvents, !wanted);
    // Only showing happens here. Hiding is left to the scrim's fade, since doing it now would cut
    // the closing animation short.
    if (wanted) {
        show();
        raise();
    }
    fadeScrimTo(wanted ? 1 : 0);
    showView(wantedView());
}

// Fades from the current opacity, so a tool closed when the scrim stands at 0.4 goes from 0.4 to 0
// without a jump.
void OverlayModalLayer::fadeScrimTo(qreal opacity) {
    const bool running = m_scrimAnimation->state() == QAbstractAnimation::Running;
    // A refresh during a fade to the same value must not restart it, or frequent changes would
    // keep prolonging it.
    if (running && m_scrimAnimation->endValue().toReal() == opacity) {
        return;
    }
    m_scrimAnimation->stop();
    // No animation runs in this case, so its finished handler cannot hide the layer and the
    // visibility is set directly.
    if (m_scrimOpacity == opacity) {
        setVisible(opacity > 0);
        return;
    }
    m_scrimAnimation->setStartValue(m_scrimOpacity);
    m_scrimAnimation->setEndValue(opacity);
    m_scrimAnimation->start();
}

// Has three outcomes: the same view is left untouched, a view of the same panel replaces only the
// content, and anything else retires the old panel and brings in a new one.
void OverlayModalLayer::showView(const std::optional<OverlayPanelView>& view) {
    if (view == m_view && (m_panel || !view)) {
        return;
    }
    // Keeps the frame and plays no transition. The new content starts without a height limit, so
    // it is bounded again.
    if (m_panel && view && m_view && panelOf(*view) == panelOf(*m_view)) {
        m_view = view;
        m_panel->setContent(makeView(*view));
        boundHeight();
        return;
    }
    retirePanel();
    m_view = view;
    if (!view) {
        return;
    }
    const int width = *view == OverlayPanelView::dateEditor ? dateEditorWidth : listWidth;
    m_panel = new OverlayModalFrame(
        width, makeView(*view), [this](QSize) { boundHeight(); }, this);
    layout()->addWidget(m_panel);
    auto* entrance = new ScaleFadeEffect(panelStartScale, m_panel);
    // Set before the animation starts, so the panel does not appear at full size for a moment.
    entrance->setProgress(0);
    m_panel->setGraphicsEffect(entrance);
    // Once in, the effect steps aside: nested under it, the card's shadow leaves a focused field's caret
    // updates unpainted, and the panel would vanish as soon as one is typed in.
    connect(animate(entrance, "progress", 0, 1), &QPropertyAnimation::finished, entrance,
            [entrance] { entrance->setEnabled(false); });
}

// Null without a panel, and also for content that has no focus proxy, such as the empty card.
QWidget* OverlayModalLayer::keyboardHome() const {
    return m_panel && m_panel->content() ? m_panel->content()->focusProxy() : nullptr;
}

bool OverlayModalLayer::eventFilter(QObject* watched, QEvent* event) {
    // A view comes on screen a turn after it is made, later than the focus its tool's command gave: where
    // that was no field, the keyboard goes to the view's home now that it can take it.
    if (event->type() == QEvent::Show && m_panel && watched == m_panel->content() && !m_focus.field()) {
        m_focus.setField(std::nullopt);
    }
    return QWidget::eventFilter(watched, event);
}

// The event filter lets eventFilter() see the view's first showing. A tool without a view gets a
// plain widget, which is not watched because it has nothing to focus.
QWidget* OverlayModalLayer::makeView(OverlayPanelView view) {
    if (QWidget* made = makeOverlayPanelView(view, {.session = m_session,
                                                    .scene = m_scene,
                                                    .focus = m_focus,
                                                    .showActions = [show = m_showActions] { show({}); },
                                                    .showEditorActions = m_showActions})) {
        made->installEventFilter(this);
        return made;
    }
    auto* empty = new QWidget;
    empty->setMinimumHeight(emptyPanelHeight);
    return empty;
}

// The limit depends on both the view and the panel's height, so it is set again when either
// changes. Views without a limit get QWIDGETSIZE_MAX, which is how Qt expresses no maximum.
void OverlayModalLayer::boundHeight() {
    if (!m_panel || !m_view || m_panel->content() == nullptr) {
        return;
    }
    m_panel->content()->setMaximumHeight(maximumHeight(*m_view, m_panel->height()).value_or(QWIDGETSIZE_MAX));
}

void OverlayModalLayer::retirePanel() {
    if (!m_panel) {
        return;
    }
    // The tool's view goes with its tool; a picture of the panel fades out in its place.
    auto* entrance = static_cast<ScaleFadeEffect*>(m_panel->graphicsEffect());
    // The picture takes over at the point the entrance had reached: a panel closed at 0.3 fades
    // from 0.3 to 0 and does not first jump to full.
    const qreal progress = entrance->progress();
    // Must be off before the grab, or the picture would hold the scaled and faded panel and its
    // own effect would apply that a second time.
    entrance->setEnabled(false);
    auto* picture = new QLabel(this);
    picture->setAttribute(Qt::WA_TransparentForMouseEvents);
    picture->setPixmap(m_panel->grab());
    picture->setGeometry(m_panel->geometry());
    auto* exit = new ScaleFadeEffect(panelStartScale, picture);
    exit->setProgress(progress);
    picture->setGraphicsEffect(exit);
    picture->show();
    connect(animate(exit, "progress", progress, 0), &QPropertyAnimation::finished, picture,
            &QObject::deleteLater);
    deferredRemoval::remove(*m_panel);
    // Cleared at once, so a new panel can be made while the picture of the old one is still
    // fading.
    m_panel = nullptr;
}

// A fraction of the scrim's full strength, not the painted alpha: 0.5 paints at 0.06.
void OverlayModalLayer::setScrimOpacity(qreal opacity) {
    m_scrimOpacity = opacity;
    update();
}

// The card's rectangle is relative to the panel and is moved into the layer's coordinates first.
// Space inside the panel but beside the card counts as scrim, as does everything when there is no
// panel.
bool OverlayModalLayer::isOnPanel(const QPointF& position) const {
    return m_panel && m_panel->cardGeometry().translated(m_panel->pos()).contains(position.toPoint());
}

void OverlayModalLayer::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The scrim darkens the card as a shadow does, in either appearance.
    RoundedShape::fill(painter, rect(), CornerRadius::window,
                       VorlaColor::shadow(scrimAlpha * m_scrimOpacity));
}

// Presses on the card or with another button are left unaccepted, and the flag remembers for the
// release where this press began.
void OverlayModalLayer::mousePressEvent(QMouseEvent* event) {
    m_pressedOnScrim = event->button() == Qt::LeftButton && !isOnPanel(event->position());
    event->setAccepted(m_pressedOnScrim);
}

// Dismisses only when the left button went down and came up on the scrim, so dragging a text
// selection out of the card does not close it. The flag is cleared by any release, whether or not
// it dismisses.
void OverlayModalLayer::mouseReleaseEvent(QMouseEvent* event) {
    if (std::exchange(m_pressedOnScrim, false) && event->button() == Qt::LeftButton &&
        !isOnPanel(event->position())) {
        OverlayCommands(m_session, m_focus).dismissTool();
    }
}

} // namespace vorla

/*
 * Builds a card for the palette when it opens and tears it down when it closes. One animated
 * progress value from 0 to 1 drives both the card's effect and the backdrop's opacity. A set
 * m_frame means that a card exists, and m_dismissing that it is on its way out. Closing goes
 * through dismiss and then finishDismissal, which clears that state and returns the focus before
 * it calls the completion.
 */
#include "Features/Overlay/Views/Actions/OverlayActionsPresenter.h"

#include "DesignSystem/CardShadow.h"
#include "DesignSystem/FloatingSurface.h"
#include "DesignSystem/RoundedShape.h"
#include "DesignSystem/Spacing.h"
#include "DesignSystem/VorlaColor.h"
#include "Features/Overlay/Views/Actions/OverlayActionsView.h"
#include "Features/Overlay/Views/Common/ScaleFadeEffect.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPropertyAnimation>
#include <QTimer>
#include <QVBoxLayout>

namespace vorla {

namespace {

constexpr int openMilliseconds = 160;
constexpr int closeMilliseconds = 120;
constexpr qreal backdropOpacity = 0.55;
constexpr qreal startScale = 0.98;
constexpr int cardWidth = 520;
constexpr int tallestCard = 420;
// Kept clear between the card and the overlay's edges.
constexpr int sideRoom = spacing::points(Spacing::xLarge);
// Top and bottom together, unlike sideRoom, which is kept on each side.
constexpr int verticalRoom = 48;
// Around the card, for its shadow to fall into.
constexpr int shadowRoom = spacing::points(Spacing::large);
// The frame is larger than the visible card by these margins; its layout, its painting, cardRect
// and placeCard have to agree on them.
constexpr QMargins cardMargins{shadowRoom, shadowRoom, shadowRoom, shadowRoom};

// The card with its shadow, drawn as one picture so that the card fades and grows as a whole.
class CardFrame final : public QWidget {
public:
    explicit CardFrame(QWidget* parent)
        : QWidget(parent) {
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF card = QRectF(rect()).marginsRemoved(cardMargins);
        CardShadow().paint(painter, card, CornerRadius::panel);
        FloatingSurface::paint(painter, card, CornerRadius::panel, palette());
    }
};

} // namespace

// The animation finds the property by its name, so "progress" has to match the Q_PROPERTY in the
// header.
OverlayActionsPresenter::OverlayActionsPresenter(Callbacks callbacks, QWidget* parent)
    : QWidget(parent)
    , m_callbacks(std::move(callbacks))
    , m_animation(new QPropertyAnimation(this, "progress", this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    hide();
}

OverlayActionsView* OverlayActionsPresenter::view() const {
    return m_dismissing ? nullptr : m_view.data();
}

void OverlayActionsPresenter::present(const std::optional<OverlayActionsPresentation>& presentation) {
    if (!presentation) {
        // If the card is already fading out, dismiss returns early, and the report still due from
        // that closing is kept.
        dismiss(Motion::immediate, {});
        return;
    }
    if (!m_frame) {
        open(*presentation);
    }
}

void OverlayActionsPresenter::open(const OverlayActionsPresentation& presentation) {
    // Has to be read before focusSearch moves the focus into the card.
    m_focusBefore = QApplication::focusWidget();
    m_frame = new CardFrame(this);
    auto* frameLayout = new QVBoxLayout(m_frame);
    frameLayout->setContentsMargins(cardMargins);
    m_view = new OverlayActionsView(
        presentation.context, presentation.actions, maximumCardHeight(),
        [this] { dismiss(Motion::animated, m_callbacks.close); },
        [this](const OverlayAction& action) {
            // The row is copied because it runs after the closing animation, when the caller's
            // reference may be gone.
            dismiss(Motion::animated, [run = m_callbacks.run, action] { run(action); });
        },
        m_frame);
    frameLayout->addWidget(m_view);
    // The card sizes itself to its rows: a new height places it again.
    m_frame->installEventFilter(this);
    // The frame owns the effect once it is set and deletes it with itself, so finishDismissal
    // nulls this plain pointer.
    m_effect = new ScaleFadeEffect(startScale, m_frame);
    m_effect->setProgress(0);
    m_frame->setGraphicsEffect(m_effect);

    // Undoes what the last dismiss set; otherwise the new card would take no clicks.
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    show();
    raise();
    placeCard();
    m_frame->show();
    // At once, so that no key typed right after opening reaches the control behind the palette.
    m_view->focusSearch();
    m_animation->stop();
    m_animation->setDuration(openMilliseconds);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    m_animation->setStartValue(m_progress);
    m_animation->setEndValue(1.0);
    m_animation->start();
}

void OverlayActionsPresenter::dismiss(Motion motion, std::function<void()> completion) {
    // A second click or key during the fade ends here, so each closing reports once.
    if (!m_frame || m_dismissing) {
        return;
    }
    m_dismissing = true;
    // The card takes no more clicks while it goes.
    setAttribute(Qt::WA_TransparentForMouseEvents, true);
    m_animation->stop();
    disconnect(m_animation, &QPropertyAnimation::finished, this, nullptr);
    if (motion == Motion::immediate) {
        setProgress(0);
        finishDismissal(motion, completion);
        return;
    }
    m_animation->setDuration(closeMilliseconds);
    m_animation->setEasingCurve(QEasingCurve::InCubic);
    // Starts from where the opening got to: closed at 0.4, the card fades from 0.4 to 0 without a
    // jump.
    m_animation->setStartValue(m_progress);
    m_animation->setEndValue(0.0);
    // Connected just for the closing run, as the opening run uses the same animation and must not
    // tear down the card when it finishes.
    connect(m_animation, &QPropertyAnimation::finished, this,
            [this, completion = std::move(completion)] { finishDismissal(Motion::animated, completion); });
    m_animation->start();
}

void OverlayActionsPresenter::finishDismissal(Motion motion, const std::function<void()>& completion) {
    disconnect(m_animation, &QPropertyAnimation::finished, this, nullptr);
    const QPointer<QWidget> focusBefore = m_focusBefore;
    m_frame->hide();
    // Deferred, so a handler of the card that is still on the stack can return first.
    m_frame->deleteLater();
    // Cleared before the completion runs, so that a present() made from it can open a new card.
    m_frame = nullptr;
    m_view = nullptr;
    m_effect = nullptr;
    m_dismissing = false;
    hide();
    // The way a closing popup gives it back: the control finds its text and selection as it left them.
    if (focusBefore && focusBefore->isVisible()) {
        focusBefore->setFocus(Qt::PopupFocusReason);
    } else if (parentWidget() != nullptr) {
        parentWidget()->setFocus(Qt::PopupFocusReason);
    }
    if (!completion) {
        return;
    }
    if (motion == Motion::animated) {
        // With this as context, the call is dropped if the presenter is destroyed first.
        QTimer::singleShot(0, this, completion);
    } else {
        completion();
    }
}

void OverlayActionsPresenter::setProgress(qreal progress) {
    m_progress = progress;
    if (m_effect != nullptr) {
        m_effect->setProgress(progress);
    }
    update();
}

int OverlayActionsPresenter::maximumCardHeight() const {
    // An overlay 400 high allows 352, which leaves 24 above and below; one 600 high would allow
    // 552 and is held to 420.
    return std::min(height() - verticalRoom, tallestCard);
}

QRect OverlayActionsPresenter::cardRect() const {
    if (!m_frame) {
        return {};
    }
    return m_frame->geometry().marginsRemoved(cardMargins);
}

void OverlayActionsPresenter::placeCard() {
    if (!m_frame || !m_view) {
        return;
    }
    // First, because it can change the list's height, which the size hint below includes.
    m_view->setMaximumCardHeight(maximumCardHeight());
    const int width = std::max(0, std::min(cardWidth, this->width() - 2 * sideRoom));
    // The hint includes the shadow's room: with a room of 20, a hint of 340 means a card of 300.
    // In an overlay 600 high that card starts at 150 and its frame at 130.
    const int wanted = m_frame->layout()->sizeHint().height() - 2 * shadowRoom;
    const int height = std::min(wanted, maximumCardHeight());
    const QRect card((this->width() - width) / 2, (this->height() - height) / 2, width, height);
    m_frame->setGeometry(card.marginsAdded(cardMargins));
}

bool OverlayActionsPresenter::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_frame && event->type() == QEvent::LayoutRequest) {
        // The filter sees the request before the frame does; queued, the placement runs after the
        // frame has handled it.
        QMetaObject::invokeMethod(this, &OverlayActionsPresenter::placeCard, Qt::QueuedConnection);
    }
    return QWidget::eventFilter(watched, event);
}

void OverlayActionsPresenter::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeCard();
}

void OverlayActionsPresenter::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    RoundedShape::fill(painter, rect(), CornerRadius::window,
                       VorlaColor::shadow(backdropOpacity * m_progress));
}

void OverlayActionsPresenter::mousePressEvent(QMouseEvent* event) {
    // Press and release both have to fall beside the card, so dragging from the search field out
    // over the backdrop does not close it. The shadow's room counts as backdrop.
    m_pressedOnBackdrop =
        event->button() == Qt::LeftButton && !cardRect().contains(event->position().toPoint());
    event->accept();
}

void OverlayActionsPresenter::mouseReleaseEvent(QMouseEvent* event) {
    // The exchange clears the mark on any release, so an old press cannot pair with a later one.
    if (std::exchange(m_pressedOnBackdrop, false) && event->button() == Qt::LeftButton &&
        !cardRect().contains(event->position().toPoint())) {
        dismiss(Motion::animated, m_callbacks.close);
    }
}

} // namespace vorla

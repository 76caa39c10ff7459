#pragma once

#include "Features/Overlay/Commands/Palette/OverlayActionsPresentation.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QPropertyAnimation;

namespace vorla {

class OverlayActionsView;
class ScaleFadeEffect;

// Shows the actions palette over the whole overlay: a dimming backdrop and the palette's card in the
// middle, fading and growing in over 0.16 s and out over 0.12 s. While it is up the card's search field
// has the keyboard; when it goes, the keyboard returns to the control that had it. It never changes what
// it presents by itself: it closes first and then reports, on a later turn of the event loop, that it was
// closed or which row was chosen, so that the row runs with the overlay's keyboard back in place.
class OverlayActionsPresenter final : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qreal progress READ progress WRITE setProgress)

public:
    struct Callbacks {
        // The palette closed itself (a key or a click beside the card).
        std::function<void()> close;
        // The row chosen, once the palette has gone.
        std::function<void(const OverlayAction&)> run;
    };

    explicit OverlayActionsPresenter(Callbacks callbacks, QWidget* parent = nullptr);

    // Opens the palette when none is open; none takes an open one away at once, reporting nothing.
    void present(const std::optional<OverlayActionsPresentation>& presentation);
    // The open palette's card; null while none is open.
    OverlayActionsView* view() const;

    qreal progress() const { return m_progress; }
    void setProgress(qreal progress);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    enum class Motion { animated, immediate };

    void open(const OverlayActionsPresentation& presentation);
    // Closes the card and then calls `completion`; nothing (and no completion) while closing already.
    void dismiss(Motion motion, std::function<void()> completion);
    void finishDismissal(Motion motion, const std::function<void()>& completion);
    int maximumCardHeight() const;
    QRect cardRect() const;
    void placeCard();

    const Callbacks m_callbacks;
    QPointer<QWidget> m_frame;
    QPointer<OverlayActionsView> m_view;
    ScaleFadeEffect* m_effect = nullptr;
    QPropertyAnimation* m_animation;
    QPointer<QWidget> m_focusBefore;
    qreal m_progress = 0;
    bool m_dismissing = false;
    bool m_pressedOnBackdrop = false;
};

} // namespace vorla

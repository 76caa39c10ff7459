#pragma once

#include "Features/Overlay/Views/OverlayPanelViews.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QPropertyAnimation;

namespace vorla {

class CoalescedRefresh;
class OverlayFocus;
class OverlayModalFrame;
class OverlayScene;
class OverlaySession;

// What lies over the overlay's card while the reminder or snooze editor, the History or the Places are
// open: a scrim that dims the card and closes the tool when clicked, and the tool's panel, a floating card
// with the tool's view. The date editor's panel is 460 wide and the others 540; the History and Places
// lists are at most the height of the overlay less 48. Scrim and panel come and go in 0.16 s, the panel
// growing from 98 % as it fades in; switching between a list and its editor keeps the panel and swaps only
// its view. The tag picker floats in a layer of its own, without a scrim.
class OverlayModalLayer final : public QWidget {
    Q_OBJECT
    Q_PROPERTY(qreal scrimOpacity READ scrimOpacity WRITE setScrimOpacity)

public:
    OverlayModalLayer(OverlaySession& session, const OverlayScene& scene, OverlayFocus& focus,
                      ShowActions showActions, QWidget* parent = nullptr);

    // The most a list view may take of the height the panel is offered; none for the other views.
    static std::optional<int> maximumHeight(OverlayPanelView view, int offeredHeight);
    // The control of the shown panel that holds the keyboard while none of its fields does: the view's
    // focus proxy, if it names one.
    QWidget* keyboardHome() const;

    qreal scrimOpacity() const { return m_scrimOpacity; }
    void setScrimOpacity(qreal opacity);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    bool scrimWanted() const;
    std::optional<OverlayPanelView> wantedView() const;
    void refresh();
    void fadeScrimTo(qreal opacity);
    void showView(const std::optional<OverlayPanelView>& view);
    QWidget* makeView(OverlayPanelView view);
    void boundHeight();
    void retirePanel();
    bool isOnPanel(const QPointF& position) const;

    OverlaySession& m_session;
    const OverlayScene& m_scene;
    OverlayFocus& m_focus;
    // Opens the actions palette, with the rows of an editor's own or else of the open tool.
    const ShowActions m_showActions;
    CoalescedRefresh* m_refresh;
    QPropertyAnimation* m_scrimAnimation;
    qreal m_scrimOpacity = 0;
    QPointer<OverlayModalFrame> m_panel;
    std::optional<OverlayPanelView> m_view;
    bool m_pressedOnScrim = false;
};

} // namespace vorla

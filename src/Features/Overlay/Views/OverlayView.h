#pragma once

#include "Features/Overlay/Commands/OverlayCommands.h"
#include "Features/Overlay/Commands/OverlayFocus.h"
#include "Features/Overlay/Commands/OverlayKeyRouter.h"
#include "Features/Overlay/Commands/Palette/OverlayActionsPresentation.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>

class QGraphicsOpacityEffect;

namespace vorla {

class AppPreferences;
class OverlayActionsPresenter;
class OverlayErrorBanner;
class OverlayFooter;
class OverlayKeyboard;
class OverlayModalLayer;
class OverlayNoticeToast;
class OverlayFocusReactions;
class OverlayScene;
class OverlaySession;
class OverlaySnoozeWakeUp;
class ThreadDetailView;
class ThreadListView;

// The content of the overlay panel for one session: the card with the current screen, the error banner
// and the footer; over it the open tool's scrim and panel, the notice toast and the confirmation alerts. It
// owns the keyboard focus of the overlay fields, routes every key of its window before the focused control
// sees it, and keeps the displayed moment current: every minute, and at once when a snooze ends.
class OverlayView final : public QWidget {
    Q_OBJECT

public:
    OverlayView(OverlaySession& session, AppPreferences& preferences, QWidget* parent = nullptr);
    ~OverlayView() override;

    OverlayFocus& focus() { return m_focus; }

    // Opens the actions palette with the requested rows, else those of the current screen and tool, and the
    // app's rows after them. Nothing while it is open.
    void showActions(const OverlayActionsRequest& request);
    bool actionsPresented() const { return m_presentedActions.has_value(); }
    QSize sizeHint() const override { return {700, 540}; }

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* buildCard();
    void showScreen();
    // Where the keyboard rests while no field has it: the control the shown tool or thread offers for it
    // (its focus proxy), else the overlay itself.
    QWidget& keyboardHome();
    void nameWindow();
    void hideCoveredLayers();
    void showBanner();
    void refreshNow();
    void placeToast();
    // The palette went; a chosen row runs now, with the keyboard back in the overlay.
    void actionsClosed(const std::optional<OverlayAction>& chosen);

    OverlaySession& m_session;
    AppPreferences& m_preferences;
    OverlayFocus m_focus;
    OverlayScene* m_scene;
    OverlayCommands m_commands;
    OverlayKeyRouter m_router;
    std::unique_ptr<OverlayKeyboard> m_keyboard;
    OverlayFocusReactions* m_reactions;
    OverlaySnoozeWakeUp* m_wakeUp;
    QTimer m_minuteTimer;
    QWidget* m_card = nullptr;
    QWidget* m_screenArea = nullptr;
    ThreadListView* m_list = nullptr;
    QGraphicsOpacityEffect* m_listOpacity = nullptr;
    QPointer<ThreadDetailView> m_detail;
    OverlayErrorBanner* m_banner = nullptr;
    OverlayFooter* m_footer = nullptr;
    OverlayModalLayer* m_modal = nullptr;
    OverlayNoticeToast* m_toast = nullptr;
    OverlayActionsPresenter* m_actions = nullptr;
    QWidget* m_alert = nullptr;
    std::optional<OverlayActionsPresentation> m_presentedActions;
    bool m_shownBefore = false;
};

} // namespace vorla

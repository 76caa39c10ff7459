#pragma once

#include "Features/Overlay/Session/OverlaySessionTypes.h"
#include "Features/Overlay/Views/Alerts/ConfirmationAlert.h"

#include <QObject>

namespace vorla {

class OverlayFocus;
class OverlaySession;

// The questions the overlay asks before a destructive step, shown in one alert while the session holds
// one: deleting the thread on screen, deleting its latest status, and leaving the status editor or the Place
// editor with unsaved changes. Every answer, and any other way the question goes, clears it; what an answer
// does is the commands'. The keyboard then goes back to the field that had it.
class OverlayConfirmationAlerts final : public QObject {
    Q_OBJECT

public:
    // The alert lies over the whole overlay, a child of it.
    OverlayConfirmationAlerts(OverlaySession& session, OverlayFocus& focus, QWidget* overlay);

    ConfirmationAlert* alert() const { return m_alert; }
    // The texts of the question as the session stands.
    static ConfirmationAlert::Question question(OverlayConfirmation confirmation,
                                                const OverlaySession& session);

private:
    void showQuestion();
    void answer(ConfirmationAlert::Answer answer);

    OverlaySession& m_session;
    OverlayFocus& m_focus;
    ConfirmationAlert* m_alert;
};

} // namespace vorla

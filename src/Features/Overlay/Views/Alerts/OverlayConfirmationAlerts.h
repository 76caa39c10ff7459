#pragma once

#include "Features/Overlay/Commands/OverlayCommands.h"
#include "Features/Overlay/Session/OverlaySessionTypes.h"
#include "Features/Overlay/Views/Alerts/ConfirmationAlert.h"
#include "Features/Threads/ThreadModels.h"

#include <QObject>

namespace vorla {

class OverlayFocus;
class OverlayScene;

// The questions the overlay asks before a destructive step, shown in one alert while the session holds
// one: deleting the thread on screen, deleting its latest status, and leaving the status editor or the Place
// editor with unsaved changes. Every answer, and any other way the question goes, clears it; what an answer
// does is the commands'. The keyboard then goes back to the field that had it.
class OverlayConfirmationAlerts final : public QObject {
    Q_OBJECT

public:
    // The alert lies over the whole overlay, a child of it.
    OverlayConfirmationAlerts(const OverlayScene& scene, const OverlayCommands& commands, OverlayFocus& focus,
                              QWidget* overlay);

    ConfirmationAlert* alert() const { return m_alert; }
    // The texts of the question about the thread on screen, if any.
    static ConfirmationAlert::Question question(OverlayConfirmation confirmation,
                                                const std::optional<WorkThread>& thread);

private:
    void showQuestion();
    void answer(ConfirmationAlert::Answer answer);

    const OverlayScene& m_scene;
    OverlayCommands m_commands;
    OverlayFocus& m_focus;
    ConfirmationAlert* m_alert;
};

} // namespace vorla

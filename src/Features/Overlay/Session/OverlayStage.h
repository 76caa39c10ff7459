#pragma once

#include "Features/Overlay/Session/OverlaySessionTypes.h"
#include "Features/Overlay/Session/OverlayTool.h"
#include "Features/Threads/ThreadModels.h"

#include <QObject>
#include <optional>

namespace vorla {

class ThreadStore;

// Where the overlay stands: the screen it shows, the tool open over it and the question it asks. Features
// read it to know the thread in front of the user; only the session and its flows move it.
class OverlayStage final : public QObject {
    Q_OBJECT

public:
    // The store outlives the stage.
    explicit OverlayStage(const ThreadStore& store);

    const OverlayScreen& screen() const { return m_screen; }
    void setScreen(const OverlayScreen& screen);
    // The thread of a thread's screen while the store holds it.
    std::optional<WorkThread> thread() const;
    const std::optional<OverlayTool>& tool() const { return m_tool; }
    // Tools have no equality: every assignment is a change.
    void setTool(const std::optional<OverlayTool>& tool);
    bool isToolOpen(OverlayTool::Kind kind) const { return m_tool && m_tool->kind() == kind; }
    bool isShowing(OverlayTool::Panel panel) const { return m_tool && m_tool->panel() == panel; }
    const std::optional<OverlayConfirmation>& confirmation() const { return m_confirmation; }
    void setConfirmation(const std::optional<OverlayConfirmation>& confirmation);

Q_SIGNALS:
    void screenChanged();
    void toolChanged();
    void confirmationChanged();

private:
    const ThreadStore& m_store;
    OverlayScreen m_screen = OverlayScreen::list();
    std::optional<OverlayTool> m_tool;
    std::optional<OverlayConfirmation> m_confirmation;
};

} // namespace vorla

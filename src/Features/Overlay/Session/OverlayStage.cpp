/*
 * Holds the overlay's screen, tool and confirmation and signals when they move. Screen and
 * confirmation signal only on a real change, the tool on every assignment.
 */
#include "Features/Overlay/Session/OverlayStage.h"

#include "Features/Overlay/Session/ChangedValue.h"
#include "Features/Threads/ThreadStore.h"

namespace vorla {

OverlayStage::OverlayStage(const ThreadStore& store)
    : m_store(store) {}

void OverlayStage::setScreen(const OverlayScreen& screen) {
    if (assignChanged(m_screen, screen)) {
        Q_EMIT screenChanged();
    }
}

std::optional<WorkThread> OverlayStage::thread() const {
    const std::optional<QUuid> id = m_screen.detailID();
    // Looked up on each call, so the result follows the store even while the screen keeps the same
    // id.
    return id ? m_store.thread(*id) : std::nullopt;
}

void OverlayStage::setTool(const std::optional<OverlayTool>& tool) {
    m_tool = tool;
    Q_EMIT toolChanged();
}

void OverlayStage::setConfirmation(const std::optional<OverlayConfirmation>& confirmation) {
    if (assignChanged(m_confirmation, confirmation)) {
        Q_EMIT confirmationChanged();
    }
}

} // namespace vorla

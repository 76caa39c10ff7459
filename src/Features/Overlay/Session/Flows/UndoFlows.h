#pragma once

#include "Features/Overlay/Session/Flows/SessionParts.h"
#include "Features/Overlay/Session/OverlaySessionTypes.h"

#include <QString>
#include <optional>

namespace vorla {

class ComposerFlows;
class NavigationFlows;

// One pair of undo and redo commands for two histories: the composer's unsaved draft steps first, then the
// store's saved changes, guarded so that a step never takes away a thread the user still has work on.
class UndoFlows {
public:
    // The other flows outlive these.
    UndoFlows(const SessionParts& parts, NavigationFlows& navigation, ComposerFlows& composer);

    void step(UndoDirection direction);
    bool canStep(UndoDirection direction) const;
    std::optional<QString> stepName(UndoDirection direction) const;

private:
    void restoreHistory(UndoDirection direction);

    const SessionParts m_parts;
    NavigationFlows& m_navigation;
    ComposerFlows& m_composer;
};

} // namespace vorla

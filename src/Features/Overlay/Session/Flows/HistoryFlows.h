#pragma once

#include "Features/Overlay/Session/Flows/SessionParts.h"

namespace vorla {

class ComposerFlows;

// What the user does in the History tool: opening it and its status editor, saving a corrected status and
// deleting the latest, while the composer follows what the store changed on the open thread.
class HistoryFlows {
public:
    // The composer flows outlive these.
    HistoryFlows(const SessionParts& parts, const ComposerFlows& composer);

    // Opens the History tool on the newest status.
    void showHistory();
    void showStatusEditor();
    [[nodiscard]] bool saveEditedStatus();
    [[nodiscard]] bool deleteStatus();

private:
    const SessionParts m_parts;
    const ComposerFlows& m_composer;
};

} // namespace vorla

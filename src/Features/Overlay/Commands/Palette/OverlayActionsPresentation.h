#pragma once

#include "Features/Overlay/Commands/OverlayAction.h"

#include <QList>
#include <QString>
#include <functional>
#include <optional>

namespace vorla {

class AppPreferences;
class OverlayFocus;
class OverlaySession;

// What asks for the actions palette: a tool's editor passes its own header and rows, every other caller
// neither, and gets those of the current screen and tool.
struct OverlayActionsRequest {
    std::optional<QString> context;
    std::optional<QList<OverlayAction>> actions;
};

// Opens the actions palette; dropped while it is open.
using ShowActions = std::function<void(const OverlayActionsRequest&)>;

// The palette as it opens: its header and its rows, a snapshot that does not follow the session while open.
struct OverlayActionsPresentation {
    QString context;
    QList<OverlayAction> actions;

    // The requested header and rows, else those of the current screen and tool, followed by the app's rows.
    static OverlayActionsPresentation make(const OverlayActionsRequest& request, OverlaySession& session,
                                           OverlayFocus& focus, const AppPreferences& preferences);
};

} // namespace vorla

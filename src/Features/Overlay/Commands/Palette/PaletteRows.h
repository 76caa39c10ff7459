#pragma once

#include "Features/Overlay/Commands/OverlayAction.h"

#include <QList>
#include <QString>

namespace vorla {

class OverlayFocus;
class OverlaySession;

// What the actions palette lists for whatever screen and tool are up: the open tool's rows, else the
// screen's, each followed by undo and redo where saved changes can be stepped, and the app's rows.
class PaletteRows {
public:
    PaletteRows(OverlaySession& session, OverlayFocus& focus);

    // What the rows act on, as the palette's header says it.
    QString context() const;
    // The rows of the current screen and tool: the open tool's own list, else the screen's.
    QList<OverlayAction> screenActions() const;
    // Settings and the update check, which the palette lists after any screen's rows.
    QList<OverlayAction> appActions() const;

private:
    // Undo and redo of saved changes (draft steps first).
    QList<OverlayAction> savedChangeActions() const;

    OverlaySession* m_session;
    OverlayFocus* m_focus;
};

} // namespace vorla

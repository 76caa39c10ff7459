#pragma once

#include "Features/Overlay/Commands/OverlayAction.h"
#include "Features/Overlay/Session/OverlayTextInput.h"
#include "Features/Threads/ThreadModels.h"

#include <QList>
#include <QUuid>
#include <optional>

namespace vorla {

class OverlayFocus;
class OverlaySession;

// The commands of the History tool and its status editor, and the palette's rows while either is open:
// each row runs what the History router's key for it runs.
class HistoryCommands {
public:
    HistoryCommands(OverlaySession& session, OverlayFocus& focus);

    // From the list, the selected thread's History.
    void show();
    void select(const std::optional<QUuid>& statusID);
    void showEditor();
    // The keyboard leaves the editor once its changes are saved.
    void saveStatus();
    // Asks before deleting the selected status, when it may go.
    void requestStatusDeletion();
    // The open status editor's text and responsibility; nothing while it is closed.
    void editStatus(const OverlayTextInput& input);
    void chooseTurn(ThreadTurn turn);

    // The rows of the History tool, or of its status editor while that is open. The palette follows the
    // History tool's rows with its undo and redo rows.
    QList<OverlayAction> actions() const;

private:
    QList<OverlayAction> editorActions() const;
    QList<OverlayAction> listActions() const;

    OverlaySession* m_session;
    OverlayFocus* m_focus;
};

} // namespace vorla

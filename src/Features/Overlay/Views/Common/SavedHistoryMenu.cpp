#include "Features/Overlay/Views/Common/SavedHistoryMenu.h"

#include "Features/Overlay/Session/Flows/UndoFlows.h"
#include "Features/Overlay/Session/OverlaySession.h"

namespace vorla {
namespace {

QString titled(const QString& verb, const std::optional<QString>& name) {
    return name ? verb + QLatin1Char(' ') + *name : verb;
}

} // namespace

SavedHistoryMenu::SavedHistoryMenu(OverlaySession& session, QWidget* parent)
    : QMenu(QStringLiteral("History"), parent) {
    QAction* undo =
        addAction(titled(QStringLiteral("Undo"), session.undoFlows().stepName(UndoDirection::undo)));
    undo->setEnabled(session.undoFlows().canStep(UndoDirection::undo));
    connect(undo, &QAction::triggered, &session,
            [&session] { session.undoFlows().step(UndoDirection::undo); });
    QAction* redo =
        addAction(titled(QStringLiteral("Redo"), session.undoFlows().stepName(UndoDirection::redo)));
    redo->setEnabled(session.undoFlows().canStep(UndoDirection::redo));
    connect(redo, &QAction::triggered, &session,
            [&session] { session.undoFlows().step(UndoDirection::redo); });
    // Undoing beneath the Place editor would change the thread it edits.
    const std::optional<OverlayTool>& tool = session.tool();
    setEnabled(!tool || tool->kind() != OverlayTool::Kind::placeEditor);
}

} // namespace vorla

/*
 * Builds a History submenu whose Undo and Redo call the session. Names and enabled states are read
 * once, in the constructor, and do not follow later changes.
 */
#include "Features/Overlay/Views/SavedHistoryMenu.h"

#include "Features/Overlay/Session/OverlaySession.h"

namespace vorla {
namespace {

// "Undo" with the name "Move" gives "Undo Move"; without a name the verb stands alone.
QString titled(const QString& verb, const std::optional<QString>& name) {
    return name ? verb + QLatin1Char(' ') + *name : verb;
}

} // namespace

SavedHistoryMenu::SavedHistoryMenu(OverlaySession& session, QWidget* parent)
    : QMenu(QStringLiteral("History"), parent) {
    QAction* undo = addAction(titled(QStringLiteral("Undo"), session.undoActionName()));
    undo->setEnabled(session.canUndo());
    connect(undo, &QAction::triggered, &session, &OverlaySession::undo);
    QAction* redo = addAction(titled(QStringLiteral("Redo"), session.redoActionName()));
    redo->setEnabled(session.canRedo());
    connect(redo, &QAction::triggered, &session, &OverlaySession::redo);
    // Undoing beneath the Place editor would change the thread it edits.
    const std::optional<OverlayTool>& tool = session.tool();
    // Disables the submenu as a whole; with no tool open it stays enabled.
    setEnabled(!tool || tool->kind() != OverlayTool::Kind::placeEditor);
}

} // namespace vorla

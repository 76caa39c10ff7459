/*
 * Builds an undo and a redo action from the commands' state at construction: stepName gives the
 * title, canStep the enabled state, and a click runs step.
 */
#include "Features/Overlay/Views/Common/SavedHistoryMenu.h"

#include "Features/Overlay/Commands/OverlayCommands.h"
#include "Features/Overlay/Session/OverlayScene.h"

namespace vorla {
namespace {

// With the name "Rename", the verb "Undo" gives "Undo Rename"; without a name it stays "Undo".
QString titled(const QString& verb, const std::optional<QString>& name) {
    return name ? verb + QLatin1Char(' ') + *name : verb;
}

} // namespace

SavedHistoryMenu::SavedHistoryMenu(const OverlayScene& scene, const OverlayCommands& commands,
                                   QWidget* parent)
    : QMenu(QStringLiteral("History"), parent) {
    QAction* undo = addAction(titled(QStringLiteral("Undo"), commands.stepName(UndoDirection::undo)));
    undo->setEnabled(commands.canStep(UndoDirection::undo));
    // The lambda runs its own copy of the commands, and the scene as context ends the connection
    // when it is destroyed.
    connect(undo, &QAction::triggered, &scene, [run = commands]() mutable { run.step(UndoDirection::undo); });
    QAction* redo = addAction(titled(QStringLiteral("Redo"), commands.stepName(UndoDirection::redo)));
    redo->setEnabled(commands.canStep(UndoDirection::redo));
    connect(redo, &QAction::triggered, &scene, [run = commands]() mutable { run.step(UndoDirection::redo); });
    // Undoing beneath the Place editor would change the thread it edits.
    const std::optional<OverlayTool>& tool = scene.stage().tool();
    setEnabled(!tool || tool->kind() != OverlayTool::Kind::placeEditor);
}

} // namespace vorla

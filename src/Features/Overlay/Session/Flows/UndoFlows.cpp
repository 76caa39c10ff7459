/*
 * Tries each undo or redo on the composer's draft steps first and hands it to the store's saved
 * changes when the composer takes none. The two queries make their choice from the draft history
 * and the open panel, without changing anything. The store path does all its refusing before the
 * store moves. After a successful step it brings the screen, the draft, the History selection and
 * the list selection in line with the threads as they now stand.
 */
#include "Features/Overlay/Session/Flows/UndoFlows.h"

#include "Features/Overlay/Session/Composer/ThreadComposer.h"
#include "Features/Overlay/Session/Flows/ComposerFlows.h"
#include "Features/Overlay/Session/Flows/NavigationFlows.h"
#include "Features/Overlay/Session/History/HistoryEditor.h"
#include "Features/Overlay/Session/List/OverlayList.h"
#include "Features/Overlay/Session/Navigation/ThreadNavigation.h"
#include "Features/Overlay/Session/OverlaySessionServices.h"
#include "Features/Overlay/Session/OverlayStage.h"
#include "Features/Overlay/Session/OverlayStatusLine.h"
#include "Features/Threads/ThreadStore.h"

namespace vorla {

UndoFlows::UndoFlows(const SessionParts& parts, NavigationFlows& navigation, ComposerFlows& composer)
    : m_parts(parts)
    , m_navigation(navigation)
    , m_composer(composer) {}

void UndoFlows::step(UndoDirection direction) {
    // A false result means that the composer took no step, and only then may saved changes move;
    // one command never steps both histories.
    if (!m_composer.stepDraft(direction)) {
        restoreHistory(direction);
    }
}

bool UndoFlows::canStep(UndoDirection direction) const {
    const DraftHistory& drafts = m_parts.composer.draftHistory();
    // While the History panel shows, draft steps are passed over, so the answer is about the
    // store. stepName uses the same condition, which keeps the name and the availability about the
    // same step.
    if (!m_parts.stage.isShowing(OverlayTool::Panel::history) && drafts.canStep(direction)) {
        return true;
    }
    const ThreadStore& store = m_parts.services.store;
    return direction == UndoDirection::redo ? store.canRedo() : store.canUndo();
}

std::optional<QString> UndoFlows::stepName(UndoDirection direction) const {
    const DraftHistory& drafts = m_parts.composer.draftHistory();
    if (!m_parts.stage.isShowing(OverlayTool::Panel::history) && drafts.canStep(direction)) {
        return drafts.actionName(direction);
    }
    const ThreadStore& store = m_parts.services.store;
    return direction == UndoDirection::redo ? store.redoActionName() : store.undoActionName();
}

void UndoFlows::restoreHistory(UndoDirection direction) {
    OverlayStage& stage = m_parts.stage;
    OverlayStatusLine& status = m_parts.status;
    ThreadStore& store = m_parts.services.store;
    // These tools hold unsaved input of their own.
    if (stage.isToolOpen(OverlayTool::Kind::placeEditor) || stage.isShowing(OverlayTool::Panel::dateEditor) ||
        stage.isToolOpen(OverlayTool::Kind::historyEditor)) {
        return;
    }
    const bool redo = direction == UndoDirection::redo;
    const QString word = redo ? QStringLiteral("redo") : QStringLiteral("undo");
    // A step in either direction can take a thread away, so the test asks about the direction that
    // is about to run.
    const auto removes = [&store, redo](const QUuid& id) {
        return redo ? store.redoRemovesThread(id) : store.undoRemovesThread(id);
    };
    if (m_parts.navigation.leftThread(removes)) {
        status.refuse(QStringLiteral("Return to the source thread before removing it with ") + word +
                      QStringLiteral("."));
        return;
    }
    const std::optional<WorkThread> shown = stage.thread();
    // Taken before the store steps, because followThread later needs to know which fields the user
    // had changed against the old thread. Unsaved edits block the step only when it would remove
    // their thread; otherwise they are carried over.
    const ThreadComposer::Edits before = m_composer.edits();
    if (shown && (before.title || before.status) && removes(shown->id)) {
        status.refuse(QStringLiteral("Save or cancel this draft before removing its thread with ") + word +
                      QStringLiteral("."));
        return;
    }
    status.setNotice(std::nullopt);
    status.attempt([&]() -> std::expected<void, ThreadStoreError> {
        const auto actionName = redo ? store.redo() : store.undo();
        // A failed step leaves here with the screen, the draft and both selections untouched.
        if (!actionName) {
            return std::unexpected(actionName.error());
        }
        // `shown` is the thread from before the step, so looking its id up again tells whether the
        // step removed it. With no thread open, neither branch runs.
        if (shown && !store.thread(shown->id)) {
            stage.setScreen(OverlayScreen::list());
            // With a tool of the removed thread still open, goBack() would stop at closing it and leave that
            // thread's draft steps for the next undo to replay on the list.
            stage.setTool(std::nullopt);
            m_navigation.goBack();
        } else if (shown) {
            // What the user typed stays; what they left alone follows the restored thread.
            m_parts.composer.followThread(before);
        }
        // Comes after the stage has settled, because reconcileSelection reads the open panel and
        // thread from it.
        m_parts.history.reconcileSelection();
        m_parts.list.keepSelectionListed();
        status.setNotice(
            OverlayNotice::make((redo ? QStringLiteral("Redid ") : QStringLiteral("Undid ")) + *actionName));
        status.cue(redo ? SoundCue::redo : SoundCue::undo);
        return {};
    });
}

} // namespace vorla

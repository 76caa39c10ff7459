// One pair of undo and redo commands for two histories: the composer's unsaved draft steps first, then the
// store's saved changes, guarded so that a step never takes away a thread the user still has work on.

#include "Features/Overlay/Session/Composer/ThreadComposer.h"
#include "Features/Overlay/Session/History/HistoryEditor.h"
#include "Features/Overlay/Session/List/OverlayList.h"
#include "Features/Overlay/Session/Navigation/ThreadNavigation.h"
#include "Features/Overlay/Session/OverlaySession.h"
#include "Features/Threads/ThreadStore.h"

namespace vorla {

void OverlaySession::step(UndoDirection direction) {
    if (!m_composer->restoreDraft(direction)) {
        restoreHistory(direction);
    }
}

bool OverlaySession::canStep(UndoDirection direction) const {
    if (!isShowing(Tool::Panel::history) && m_composer->draftHistory().canStep(direction)) {
        return true;
    }
    return direction == UndoDirection::redo ? store().canRedo() : store().canUndo();
}

std::optional<QString> OverlaySession::stepName(UndoDirection direction) const {
    if (!isShowing(Tool::Panel::history) && m_composer->draftHistory().canStep(direction)) {
        return m_composer->draftHistory().actionName(direction);
    }
    return direction == UndoDirection::redo ? store().redoActionName() : store().undoActionName();
}

void OverlaySession::restoreHistory(UndoDirection direction) {
    // These tools hold unsaved input of their own.
    if (isToolOpen(Tool::Kind::placeEditor) || isShowing(Tool::Panel::dateEditor) ||
        isToolOpen(Tool::Kind::historyEditor)) {
        return;
    }
    const bool redo = direction == UndoDirection::redo;
    const QString word = redo ? QStringLiteral("redo") : QStringLiteral("undo");
    const auto removes = [this, redo](const QUuid& id) {
        return redo ? store().redoRemovesThread(id) : store().undoRemovesThread(id);
    };
    const auto refuse = [this](const QString& message) {
        setError(message);
        setNotice(std::nullopt);
        m_services.onSound(SoundCue::error);
    };
    if (m_navigation->leftThread(removes)) {
        refuse(QStringLiteral("Return to the source thread before removing it with ") + word +
               QStringLiteral("."));
        return;
    }
    const std::optional<WorkThread> shown = thread();
    const ThreadComposer::Edits before = m_composer->edits();
    if (shown && (before.title || before.status) && removes(shown->id)) {
        refuse(QStringLiteral("Save or cancel this draft before removing its thread with ") + word +
               QStringLiteral("."));
        return;
    }
    setNotice(std::nullopt);
    attempt([&]() -> std::expected<void, ThreadStoreError> {
        const auto actionName = redo ? store().redo() : store().undo();
        if (!actionName) {
            return std::unexpected(actionName.error());
        }
        if (shown && !store().thread(shown->id)) {
            setScreen(Screen::list());
            // With a tool of the removed thread still open, back() would stop at closing it and leave that
            // thread's draft steps for the next undo to replay on the list.
            setTool(std::nullopt);
            m_navigation->back();
        } else if (shown) {
            // What the user typed stays; what they left alone follows the restored thread.
            m_composer->followThread(before);
        }
        m_history->reconcileSelection();
        m_list->keepSelectionListed();
        setNotice(Notice::make((redo ? QStringLiteral("Redid ") : QStringLiteral("Undid ")) + *actionName));
        m_services.onSound(redo ? SoundCue::redo : SoundCue::undo);
        return {};
    });
}

} // namespace vorla

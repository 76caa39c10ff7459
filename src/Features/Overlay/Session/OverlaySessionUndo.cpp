// One pair of undo and redo commands for two histories: the composer's unsaved draft steps first, then the
// store's saved changes, guarded so that a step never takes away a thread the user still has work on.

#include "Features/Overlay/Session/OverlaySession.h"
#include "Features/Overlay/Session/OverlaySessionState.h"
#include "Features/Threads/ThreadStore.h"
#include "Foundation/Unicode.h"

#include <algorithm>

namespace vorla {

void OverlaySession::undo() {
    if (!restoreDraft(false)) {
        restoreHistory(false);
    }
}

void OverlaySession::redo() {
    if (!restoreDraft(true)) {
        restoreHistory(true);
    }
}

void OverlaySession::restoreHistory(bool redo) {
    // These tools hold unsaved input of their own.
    if (isEditingPlace() || isEditingDate() || isEditingHistory()) {
        return;
    }
    const QString word = redo ? QStringLiteral("redo") : QStringLiteral("undo");
    const auto removes = [this, redo](const QUuid& id) {
        return redo ? store().redoRemovesThread(id) : store().undoRemovesThread(id);
    };
    const auto refuse = [this](const QString& message) {
        setError(message);
        m_state->setNotice(std::nullopt);
        m_services.onSound(SoundCue::error);
    };
    if (m_state->threadVisits.leftThread(removes)) {
        refuse(QStringLiteral("Return to the source thread before removing it with ") + word +
               QStringLiteral("."));
        return;
    }
    const std::optional<WorkThread> shown = thread();
    const bool titleEdited = shown && !unicode::canonicallyEqual(m_state->titleInput.text, shown->title);
    const bool statusDraft = hasStatusDraft();
    if (shown && (titleEdited || statusDraft) && removes(shown->id)) {
        refuse(QStringLiteral("Save or cancel this draft before removing its thread with ") + word +
               QStringLiteral("."));
        return;
    }
    m_state->setNotice(std::nullopt);
    attempt([&]() -> std::expected<void, ThreadStoreError> {
        const auto actionName = redo ? store().redo() : store().undo();
        if (!actionName) {
            return std::unexpected(actionName.error());
        }
        if (shown) {
            if (const std::optional<WorkThread> now = store().thread(shown->id); !now) {
                m_state->setScreen(Screen::list());
                // With a tool of the removed thread still open, back() would stop at closing it and leave
                // that thread's draft steps for the next undo to replay on the list.
                setTool(std::nullopt);
                back();
            } else {
                // What the user typed stays; what they left alone follows the restored thread.
                if (!titleEdited && !unicode::canonicallyEqual(m_state->titleInput.text, now->title)) {
                    setTitleInput(OverlayTextInput::caretAtEnd(now->title));
                }
                if (!statusDraft && m_state->turn != now->currentTurn()) {
                    setTurn(now->currentTurn());
                }
                m_state->setReopening(now->isResolved() && statusDraft);
            }
        }
        reconcileHistorySelection();
        const QList<ListedThread> current = matches();
        const bool stillListed =
            m_state->selectedID && std::ranges::any_of(current, [this](const ListedThread& match) {
                return match.id() == *m_state->selectedID;
            });
        if (!stillListed) {
            setSelectedID(current.isEmpty() ? std::nullopt : std::optional(current.first().id()));
        }
        m_state->setNotice(
            Notice::make((redo ? QStringLiteral("Redid ") : QStringLiteral("Undid ")) + *actionName));
        m_services.onSound(redo ? SoundCue::redo : SoundCue::undo);
        return {};
    });
}

} // namespace vorla

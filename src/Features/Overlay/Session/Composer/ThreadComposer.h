#pragma once

#include "Features/Overlay/Session/Composer/DraftHistory.h"
#include "Features/Overlay/Session/OverlaySessionTypes.h"
#include "Features/Overlay/Session/OverlayTextInput.h"
#include "Features/Threads/ThreadModels.h"
#include "Features/Threads/ThreadReminder.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

namespace vorla {

class OverlayStage;

// What the user writes on a thread's screen or the new-thread screen: the title, the status with whose turn
// it will be, reopening a resolved thread, a new thread's tags, and the steps of the composer's own undo.
// The store actions that take it from there (saving, resolving, snoozing, renaming, deleting) are the
// session's composer flows.
class ThreadComposer final : public QObject {
    Q_OBJECT

public:
    // What the user has typed over the open thread, captured before a store change so that the composer
    // can follow the thread where the user left it alone.
    struct Edits {
        bool title = false;
        bool status = false;
    };

    // The composer as a followed thread link leaves it behind, to return to.
    struct Snapshot {
        OverlayTextInput title;
        // The stored title when the screen was an existing thread's, to tell an unedited title from an
        // edited one.
        std::optional<QString> savedTitle;
        QString titleBeforeEditing;
        OverlayTextInput status;
        ThreadTurn turn = ThreadTurn::mine;
        bool reopening = false;
        QStringList draftTagNames;
        DraftHistory draftHistory;
    };

    // The stage outlives the composer.
    explicit ThreadComposer(const OverlayStage& stage);

    const OverlayTextInput& titleInput() const { return m_titleInput; }
    // A new title input (text or caret) ends tag completion made for another title.
    void setTitleInput(const OverlayTextInput& input);
    // The title as it was when editing began, which Escape puts back on the new-thread screen.
    const QString& titleBeforeEditing() const { return m_titleBeforeEditing; }
    void setTitleBeforeEditing(const QString& text);
    const OverlayTextInput& statusInput() const { return m_statusInput; }
    void setStatusInput(const OverlayTextInput& input);
    ThreadTurn turn() const { return m_turn; }
    void setTurn(ThreadTurn turn);
    void toggleTurn();
    // The next save reopens the resolved thread.
    bool reopening() const { return m_reopening; }
    // Nothing is stored: the next save reopens the resolved thread with what the user types.
    void startReopening();
    const QStringList& draftTagNames() const { return m_draftTagNames; }
    // A new thread's tags: its draft tags and its title's hashtags, sorted.
    QStringList newThreadTags() const;
    // Adds the tag to a new thread's draft tags, or takes it out of them and out of its title.
    void toggleDraftTag(const QString& name);

    // The new-thread screen, or an existing thread that is open or being reopened.
    bool canCompose() const;
    // On an existing thread: a status, a turn or reopening that the next save would store.
    bool hasStatusChanges() const;
    // The turn chosen differs from the open, unresolved thread's.
    bool isChangingResponsibility() const;
    // On the new-thread screen: the title's words become the status, its hashtags the draft tags.
    bool canUseTitleAsStatus() const;
    void useTitleAsStatus();

    const DraftHistory& draftHistory() const { return m_draftHistory; }
    // A draft step of the Places draft as it stands (none: the saved Places) and, when `includingStatus`, of
    // the status that the change then empties; call before the change.
    void recordDraftStep(const QString& actionName, const std::optional<QList<ThreadReference>>& placesDraft,
                         bool includingStatus);
    // Takes the next step back (or forth) over the Places draft as it stands, putting back its status; the
    // step's Places draft is the caller's to put back. None, changing nothing, while an editor or the History
    // keeps undo to itself or no step is left.
    std::optional<DraftHistoryEntry> stepDraft(UndoDirection direction,
                                               const std::optional<QList<ThreadReference>>& placesDraft);
    // Whether the undo (redo) key in the status field takes a draft step before the text's own undo.
    bool draftHistoryPrecedesText(UndoDirection direction) const;

    // The composer loaded afresh for an existing thread or a new one, or emptied on the way to the list.
    // Draft steps never outlive the composer they belong to: each of these ends them.
    void load(const WorkThread& thread);
    void startNewThread(const QString& title, const QStringList& tagNames);
    void clearStatus();
    // No status, the turn of the thread, no reopening.
    void resetStatus();

    // After a store change of the open thread: what the user left alone follows the stored thread, what they
    // typed stays.
    void followThread(const Edits& before);

    Snapshot snapshot() const;
    // An unedited title follows a rename made since, an edited one is never overwritten.
    void restore(const Snapshot& snapshot);

Q_SIGNALS:
    // Title, title before editing, status, turn, reopening or draft tags.
    void changed();
    // The title's text or caret, after `changed`.
    void titleInputChanged();
    void draftHistoryChanged();

private:
    void setReopening(bool reopening);
    bool isCreating() const;
    void setDraftTagNames(const QStringList& names);
    void setDraftHistory(const DraftHistory& history);
    DraftHistoryEntry draftSnapshot(const QString& actionName,
                                    const std::optional<QList<ThreadReference>>& placesDraft,
                                    bool includingStatus, const std::optional<QString>& resultingText) const;
    // The open thread's turn, or mine for a new thread.
    ThreadTurn baselineTurn() const;

    const OverlayStage& m_stage;
    OverlayTextInput m_titleInput;
    QString m_titleBeforeEditing;
    OverlayTextInput m_statusInput;
    ThreadTurn m_turn = ThreadTurn::mine;
    bool m_reopening = false;
    QStringList m_draftTagNames;
    DraftHistory m_draftHistory;
};

} // namespace vorla

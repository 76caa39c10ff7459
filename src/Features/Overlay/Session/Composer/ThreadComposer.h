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

class OverlaySession;

// What the user writes on a thread's screen or the new-thread screen: the title, the status with whose turn
// it will be, reopening a resolved thread, a new thread's tags, and the steps of the composer's own undo;
// and the store actions that take it from there: saving, resolving, snoozing, reminders, renaming and
// deleting. Each runs through the session's error reporting.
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

    explicit ThreadComposer(OverlaySession& session);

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
    const QStringList& draftTagNames() const { return m_draftTagNames; }
    // A new thread's tags: its draft tags and its title's hashtags, sorted.
    QStringList newThreadTags() const;
    // Adds the tag to a new thread's draft tags, or takes it out of them and out of its title.
    void toggleDraftTag(const QString& name);

    // The new-thread screen, or an existing thread that is open or being reopened.
    bool canCompose() const;
    // On an existing thread: a status, a turn, reopening or Places that the next save would store.
    bool hasStatusDraft() const;
    // The turn chosen differs from the open, unresolved thread's.
    bool isChangingResponsibility() const;
    bool canSave() const;
    // Creates the new thread or adds the update, then steps back to the list or shows the saved thread.
    [[nodiscard]] bool save(Date date);
    // Resolves the open (on the list, the selected) thread, or starts reopening a resolved one.
    [[nodiscard]] bool resolve(Date date);
    [[nodiscard]] bool setSnooze(const std::optional<Date>& until, Date date);
    [[nodiscard]] bool setReminder(const std::optional<ThreadReminder>& reminder);
    // Saves an edited title of the open thread; true when there was nothing to save.
    [[nodiscard]] bool commitTitle();
    void deleteThread();
    // On the new-thread screen: the title's words become the status, its hashtags the draft tags.
    bool canUseTitleAsStatus() const;
    void useTitleAsStatus();
    bool canResetComposer() const;
    // A draft step: no status, the turn of the thread, no reopening, no Places changes.
    void resetComposer();

    const DraftHistory& draftHistory() const { return m_draftHistory; }
    // A draft step that changes only the Places; call before the change.
    void recordPlacesChange(const QString& actionName);
    // False, changing nothing, while an editor or the History keeps undo to itself or no step is left.
    [[nodiscard]] bool restoreDraft(UndoDirection direction);
    // Whether the undo (redo) key in the status field takes a draft step before the text's own undo.
    bool draftHistoryPrecedesText(UndoDirection direction) const;

    // The composer loaded afresh for an existing thread or a new one, or emptied on the way to the list.
    // Draft steps never outlive the composer they belong to: whoever loads it ends them first.
    void clearDraftHistory();
    void load(const WorkThread& thread);
    void startNewThread(const QString& title, const QStringList& tagNames);
    void clearStatus();

    Edits edits() const;
    // After a store change of the open thread: what the user left alone follows the stored thread, what they
    // typed stays.
    void followThread(const Edits& before);

    Snapshot snapshot() const;
    // An unedited title follows a rename made since, an edited one is never overwritten.
    void restore(const Snapshot& snapshot);

Q_SIGNALS:
    // Title, title before editing, status, turn, reopening or draft tags.
    void changed();
    void draftHistoryChanged();

private:
    void setReopening(bool reopening);
    void setDraftTagNames(const QStringList& names);
    void setDraftHistory(const DraftHistory& history);
    void recordDraftChange(const QString& actionName, bool includingStatus,
                           const std::optional<QString>& resultingText);
    DraftHistoryEntry draftSnapshot(const QString& actionName, bool includingStatus,
                                    const std::optional<QString>& resultingText) const;
    // The open thread's turn, or mine for a new thread.
    ThreadTurn baselineTurn() const;

    OverlaySession& m_session;
    OverlayTextInput m_titleInput;
    QString m_titleBeforeEditing;
    OverlayTextInput m_statusInput;
    ThreadTurn m_turn = ThreadTurn::mine;
    bool m_reopening = false;
    QStringList m_draftTagNames;
    DraftHistory m_draftHistory;
};

} // namespace vorla

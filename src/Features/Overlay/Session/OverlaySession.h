#pragma once

#include "Features/Overlay/Session/OverlaySessionTypes.h"
#include "Features/Overlay/Session/OverlayTextInput.h"
#include "Features/Overlay/Session/OverlayTool.h"
#include "Features/Overlay/Session/ThreadVisit.h"
#include "Features/Sounds/SoundCue.h"
#include "Features/Threads/TagCompletion.h"
#include "Features/Threads/ThreadModels.h"
#include "Features/Threads/ThreadStoreError.h"
#include "Foundation/Calendar.h"
#include "Foundation/Date.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QUuid>
#include <expected>
#include <functional>
#include <optional>

namespace vorla {

class Pasteboard;
class PlaceEditorDraft;
class PlacePageTitles;
class ThreadStore;

// The overlay's view model: everything the panel shows besides the stored threads (the screen, the search
// and its filters, the selection, the composer's inputs and drafts, the open tool, the error and notice
// lines) and every operation the keys, the palette and the views trigger. It reads and changes threads only
// through the store. Main thread only.
//
// Observation: every state field has a change signal. A setter of a field with equality stores the value and
// signals only when it differs (texts by canonical equivalence); fields without equality (the tool, the tag
// cycle, the visits, the draft stacks, the review position) signal on every assignment. Derived properties
// depend on the fields they read and on the store's own signals.
class OverlaySession : public QObject {
    Q_OBJECT

public:
    using Screen = OverlayScreen;
    using Notice = OverlayNotice;
    using Tool = OverlayTool;
    using Confirmation = OverlayConfirmation;

    // What "now" means to the session's operations, so that they never read the clock themselves.
    struct Clock {
        std::function<Date()> now;
        std::function<Calendar()> calendar;

        static Clock system() { return {&Date::now, &Calendar::current}; }
    };

    OverlaySession(ThreadStore& store, PlacePageTitles& pageTitles, std::function<void(SoundCue)> onSound,
                   std::function<void(bool)> onDismiss, std::function<void()> onOpenSettings,
                   std::function<bool()> canCheckForUpdates, std::function<void()> onCheckForUpdates,
                   std::function<bool(const QUrl&)> openURL, Clock clock = Clock::system(),
                   QObject* parent = nullptr);
    ~OverlaySession() override;

    // Services, fixed for the session's life.
    ThreadStore& store() const { return m_store; }
    PlacePageTitles& pageTitles() const { return m_pageTitles; }
    const std::function<void(SoundCue)> onSound;
    // True also plays the closing cue.
    const std::function<void(bool)> onDismiss;
    const std::function<void()> onOpenSettings;
    const std::function<bool()> canCheckForUpdates;
    const std::function<void()> onCheckForUpdates;
    // False when no application opened the URL.
    const std::function<bool(const QUrl&)> openURL;
    const Clock clock;

    // State.
    const std::optional<Confirmation>& confirmation() const { return m_confirmation; }
    const std::optional<Tool>& tool() const { return m_tool; }
    const QString& titleBeforeEditing() const { return m_titleBeforeEditing; }
    const Screen& screen() const { return m_screen; }
    bool showingResolved() const { return m_showingResolved; }
    bool showingSnoozed() const { return m_showingSnoozed; }
    const OverlayTextInput& searchInput() const { return m_searchInput; }
    const OverlayTextInput& titleInput() const { return m_titleInput; }
    const OverlayTextInput& statusInput() const { return m_statusInput; }
    qint64 placesPasteRevision() const { return m_placesPasteRevision; }
    // None while the saved Places stand unchanged.
    const std::optional<QList<ThreadReference>>& placesDraft() const { return m_placesDraft; }
    // Oldest first.
    const QList<DraftHistoryEntry>& draftUndoHistory() const { return m_draftUndoHistory; }
    // The next step to redo last.
    const QList<DraftHistoryEntry>& draftRedoHistory() const { return m_draftRedoHistory; }
    const QStringList& draftTagNames() const { return m_draftTagNames; }
    // In the order the filters were added.
    const QList<QUuid>& filterTagIDs() const { return m_filterTagIDs; }
    const std::optional<SearchFilter>& selectedSearchFilter() const { return m_selectedSearchFilter; }
    const std::optional<TagCycle>& tagCycle() const { return m_tagCycle; }
    const std::optional<QString>& dismissedCompletion() const { return m_dismissedCompletion; }
    const std::optional<QUuid>& selectedID() const { return m_selectedID; }
    // Most recent last.
    const QList<ThreadVisit>& threadVisits() const { return m_threadVisits; }
    qint64 presentationRevision() const { return m_presentationRevision; }
    ThreadTurn turn() const { return m_turn; }
    bool historyUpdatesExpanded() const { return m_historyUpdatesExpanded; }
    bool reopening() const { return m_reopening; }
    const std::optional<QUuid>& preferredPlaceID() const { return m_preferredPlaceID; }
    const std::optional<QUuid>& selectedHistoryID() const { return m_selectedHistoryID; }
    const std::optional<QString>& error() const { return m_error; }
    const std::optional<Notice>& notice() const { return m_notice; }
    const std::optional<ReviewPosition>& reviewPosition() const { return m_reviewPosition; }
    qint64 notificationNavigationRevision() const { return m_notificationNavigationRevision; }

    void setConfirmation(const std::optional<Confirmation>& confirmation);
    void setTool(const std::optional<Tool>& tool);
    void setTitleBeforeEditing(const QString& text);
    void setScreen(const Screen& screen);
    void setShowingResolved(bool showing);
    void setShowingSnoozed(bool showing);
    void setSearchInput(const OverlayTextInput& input);
    void setTitleInput(const OverlayTextInput& input);
    void setStatusInput(const OverlayTextInput& input);
    void setPlacesPasteRevision(qint64 revision);
    void setPlacesDraft(const std::optional<QList<ThreadReference>>& places);
    void setDraftUndoHistory(const QList<DraftHistoryEntry>& entries);
    void setDraftRedoHistory(const QList<DraftHistoryEntry>& entries);
    void setDraftTagNames(const QStringList& names);
    void setFilterTagIDs(const QList<QUuid>& ids);
    void setSelectedSearchFilter(const std::optional<SearchFilter>& filter);
    void setTagCycle(const std::optional<TagCycle>& cycle);
    void setDismissedCompletion(const std::optional<QString>& text);
    void setSelectedID(const std::optional<QUuid>& id);
    void setThreadVisits(const QList<ThreadVisit>& visits);
    void setPresentationRevision(qint64 revision);
    void setTurn(ThreadTurn turn);
    void setHistoryUpdatesExpanded(bool expanded);
    void setReopening(bool reopening);
    void setPreferredPlaceID(const std::optional<QUuid>& id);
    void setSelectedHistoryID(const std::optional<QUuid>& id);
    void setError(const std::optional<QString>& error);
    void setNotice(const std::optional<Notice>& notice);

    // Derived state.

    // The thread of a thread's screen while the store still has it.
    std::optional<WorkThread> thread() const;
    bool isCreating() const;
    // Whether the composer accepts input: always on the new-thread screen; on an existing thread's screen
    // unless the thread is resolved and not being reopened.
    bool canCompose() const;
    // The composer holds unsaved work for the open thread.
    bool hasStatusDraft() const;
    // The session holds unfinished work that a fresh session must not throw away.
    bool preventsAutomaticReset() const;

    // The open tool.
    PlaceEditorDraft* placeEditor() const;
    bool isEditingPlace() const;
    bool isShowingPlaces() const;
    bool isEditingHistory() const;
    bool isShowingHistory() const;
    bool isEditingDate() const;
    bool isPickingTags() const;

    // Store actions. Every change the overlay makes to the store runs through attempt(): success clears the
    // error line; a failure shows its message and plays the error cue, except for the slips the user can
    // correct on the spot. Yields whether the action succeeded.
    bool attempt(const std::function<std::expected<void, ThreadStoreError>()>& action);

    // Store actions

    // The composer holds something that can be saved now.
    bool canSave() const;
    // Creates the thread of the new-thread screen or adds the status update of the open thread; whether the
    // store accepted it.
    bool save(Date date);
    // A save at the current time that then opens a notification the draft held back; asked to dismiss, it
    // hides the overlay unless that notification just took the screen.
    bool saveUpdate(bool dismiss);
    // Resolves the selected or open thread; for a resolved one, readies the composer to reopen it.
    bool resolve(Date date);
    // Snoozes the open thread until the time, or removes its snooze.
    bool setSnooze(const std::optional<Date>& until, Date date);
    bool setReminder(const std::optional<ThreadReminder>& reminder);
    // Renames the open thread when its title was edited.
    std::expected<void, ThreadStoreError> commitTitleIfNeeded();
    bool commitTitle();
    void deleteThread();
    void toggleTurn();
    bool canUseTitleAsStatus() const;
    // The typed title becomes the first status and its hashtags the draft tags; the thread stays untitled.
    void useTitleAsStatus();

    // Places in the composer: every edit changes only the Places draft, as one step of the draft history.
    void showPlaces();
    // On the Place, or on a new one without.
    void showReferenceEditor(const std::optional<ThreadReference>& reference);
    // The open Place editor holds changes that closing would lose.
    bool hasReferenceChanges() const;
    // Automatic, then each icon in turn; a thread Place keeps its own.
    void cycleReferenceIcon();
    // Applies the Place editor to the draft; whether the editor was applied.
    bool addReference();
    bool removeReference(const QUuid& placeID);
    void moveReference(const QUuid& placeID, qsizetype offset);
    // Turns pasted text into Places of the draft, starting a new thread from the list; whether the paste
    // was taken.
    bool pastePlaces(const QString& text, bool prefillTicketNumbers, Date date);

    // The composer's draft steps first, then the store's saved changes.
    void undo();
    void redo();

    // Status history.

    // The open thread's timeline, newest first, resolutions included; empty without an open thread.
    QList<ThreadEvent> historyEvents() const;
    // The status the History tool works on: the one in the status editor, else the selected one.
    std::optional<ThreadEvent::Update> selectedHistoryEvent() const;
    void showHistory();
    // Tab wraps around the ends; the arrow keys stop there.
    void moveHistorySelection(qsizetype offset, bool wrapping);
    // Moves a selection whose status is gone to the newest status.
    void reconcileHistorySelection();
    // Starts the status editor afresh from the selected status.
    void showHistoryEditor();
    bool hasHistoryChanges() const;
    bool canSaveHistory() const;
    bool canChangeHistoryResponsibility() const;
    void toggleHistoryTurn();
    bool canRevertHistoryPlaces() const;
    void toggleHistoryPlacesReversion();
    bool saveHistoryStatus();
    bool canDeleteHistoryStatus() const;
    bool deleteHistoryStatus();

    // Place actions.

    // Removed Places (shown struck out) are left alone; a thread Place copies its thread's link.
    void copyPlaceValue(const ThreadReference& place, Pasteboard& pasteboard);
    // Follows a thread link, opens a link, or copies anything else.
    void activatePlace(const ThreadReference& place, Pasteboard& pasteboard);
    // Closes the overlay once an application took the URL; a URL that is not safe to open is ignored.
    void openPlaceURL(const QUrl& url);
    // Reports the outcome of the fetch as a notice when it ends.
    void fetchPlacePageTitle(const QUrl& url);
    // Fetches in the background the page titles of the links that the new Places bring in.
    void fetchNewPlaceTitles(const QList<ThreadReference>& references,
                             const QList<ThreadReference>& replaced);
    // The Place row the Places tool focuses first.
    std::optional<OverlayField> placesFocus() const;

    // Copy update.

    // On the list screen: the list as plain text, grouped by whose turn it is.
    void copyUpdate(Pasteboard& pasteboard);
    static QString formattedUpdate(const QList<ThreadMatch>& matches);

    // Thread links.

    // Without an id, the selected thread on the list or the open thread. Whether the link was written.
    bool copyThread(const std::optional<QUuid>& id, Pasteboard& pasteboard);
    // Whether the text was a thread link; a link is consumed even when it could not be used.
    bool pasteThreadLink(const QString& text, Date date);
    // Whether the Place editor's value was a thread link; when it was, either the draft now links the
    // thread or the error line says why it cannot.
    bool recognizeThreadInPlaceEditor();
    // The text the Places list shows for a Place.
    QString placeTitle(const ThreadReference& place) const;
    // A thread Place whose thread no longer exists.
    bool isThreadLinkUnavailable(const ThreadReference& place) const;
    // Opens the thread a Place links to, keeping everything of the current screen to come back to.
    void openLinkedThread(const ThreadReference& place);

    // Tags.

    // The hashtag being typed at the caret of the search or the title field.
    std::optional<TagCompletion> completion(const OverlayField& field) const;
    QStringList tagSuggestions(const OverlayField& field) const;
    bool showsTagCreation(const OverlayField& field) const;
    // Tab: writes the next suggestion into the field.
    void cycleTag(const OverlayField& field);
    // Return: whether it confirmed the suggestion that Tab wrote.
    bool confirmTag(const OverlayField& field);
    // In the title the tag stays as a hashtag; in the search it becomes a filter token.
    void acceptTag(const QString& name, const OverlayField& field);
    // The open thread's tags in its order, or the tags a new thread will get, sorted.
    QStringList assignedTagNames() const;
    // Adds or removes one tag of the open thread (a saved change), or of the new thread's draft. The store's
    // refusal is handed back to the caller.
    std::expected<void, ThreadStoreError> toggleTag(const QString& name);

    // Navigation, search and selection.

    // The search text without complete hashtags and without the hashtag being typed at the caret.
    QString searchQuery() const;
    // The list as the user sees it at that moment; recomputed on every call.
    QList<ThreadMatch> matches(Date date) const;
    QList<ThreadMatch> matches() const { return matches(clock.now()); }
    void selectFirstMatch();
    // Tab wraps around the ends; the arrow keys stop there.
    void moveSelection(qsizetype offset, bool wrapping);
    void open(const QUuid& id, bool preservingVisits);
    void create();
    // One step back: out of the open tool, back to the thread a link was followed from, or to the list.
    void back();
    void toggleResolvedThreads();
    void toggleSnoozedThreads();
    // Backspace in an empty search field: highlights the last token, then removes it. Whether the key was
    // used.
    bool backspaceSearchFilter();
    void removeFilter(const QUuid& tagID);
    // From the Place editor back to the Places tool.
    void closePlaceEditor();
    // Restores the state saved by the last thread visit whose thread still exists; false when there is none.
    bool returnToSourceThread();

    // Review position: the store actions capture where the taken-up thread stood and, once it left the list,
    // select whatever now stands there.
    void captureReviewPosition(const QUuid& id);
    void finishReview(Date date);

    // Notifications.
    void openNotification(const std::optional<QUuid>& threadID);
    // Carries out the held notification once no unfinished work holds it back.
    void resumePendingNotification();

    // Composer drafts and their history.

    // The Places draft, or the saved Places while there is none.
    QList<ThreadReference> draftReferences() const;
    // A list equal to the saved Places ends the draft.
    void setDraftReferences(const QList<ThreadReference>& references);
    bool hasPlacesChanges() const;
    bool isPlaceRemoved(const QUuid& placeID) const;
    QList<ThreadReference> removedPlaces() const;
    // The draft with each removed saved Place shown where it stood, so it can be restored.
    QList<ThreadReference> displayedPlaces() const;
    // New, edited, removed or moved among the Places kept on both sides.
    bool placeHasChanges(const ThreadReference& place) const;
    void restorePlace(const QUuid& placeID);
    void resetPlaces();
    bool canResetComposer() const;
    void resetComposer();
    // Drops the Places draft and the draft history: the composer is loaded afresh.
    void clearPlacesDraft();
    bool isChangingResponsibility() const;
    // The state to return to. Without a resulting text, the current status text.
    DraftHistoryEntry draftSnapshot(const QString& actionName, bool includingStatus,
                                    const std::optional<QString>& resultingText) const;
    // Called before the change is applied.
    void recordDraftChange(const QString& actionName, bool includingStatus,
                           const std::optional<QString>& resultingText);
    // The one step through which Places edits apply a new list.
    void updatePlacesDraft(const QList<ThreadReference>& references, const QString& actionName);
    // Undo (or redo) of one draft step; false when refused or there is none.
    bool restoreDraft(bool redo);
    // Whether the undo (redo) key in the status field takes a draft step instead of the text's own undo.
    bool draftHistoryPrecedesText(bool redo) const;
    std::optional<QString> undoActionName() const;
    std::optional<QString> redoActionName() const;
    bool canUndo() const;
    bool canRedo() const;

Q_SIGNALS:
    void confirmationChanged();
    void toolChanged();
    void titleBeforeEditingChanged();
    void screenChanged();
    void showingResolvedChanged();
    void showingSnoozedChanged();
    void searchInputChanged();
    void titleInputChanged();
    void statusInputChanged();
    void placesPasteRevisionChanged();
    void placesDraftChanged();
    void draftUndoHistoryChanged();
    void draftRedoHistoryChanged();
    void draftTagNamesChanged();
    void filterTagIDsChanged();
    void selectedSearchFilterChanged();
    void tagCycleChanged();
    void dismissedCompletionChanged();
    void selectedIDChanged();
    void threadVisitsChanged();
    void presentationRevisionChanged();
    void turnChanged();
    void historyUpdatesExpandedChanged();
    void reopeningChanged();
    void preferredPlaceIDChanged();
    void selectedHistoryIDChanged();
    void errorChanged();
    void noticeChanged();
    void reviewPositionChanged();
    void pendingNotificationChanged();
    void notificationNavigationRevisionChanged();

private:
    void setReviewPosition(const std::optional<ReviewPosition>& position);
    void setPendingNotification(const std::optional<NotificationDestination>& destination);
    void setNotificationNavigationRevision(qint64 revision);

    bool isToolOpen(Tool::Kind kind) const;
    // The open thread's Places; empty without one.
    QList<ThreadReference> savedPlaces() const;
    // The turn the composer starts from: the open thread's, or mine for a new thread.
    ThreadTurn baselineTurn() const;
    void toggleListSwitch(bool resolved);

    ThreadStore& m_store;
    PlacePageTitles& m_pageTitles;

    std::optional<Confirmation> m_confirmation;
    std::optional<Tool> m_tool;
    QString m_titleBeforeEditing;
    Screen m_screen = Screen::list();
    bool m_showingResolved = false;
    bool m_showingSnoozed = false;
    OverlayTextInput m_searchInput;
    OverlayTextInput m_titleInput;
    OverlayTextInput m_statusInput;
    qint64 m_placesPasteRevision = 0;
    std::optional<QList<ThreadReference>> m_placesDraft;
    QList<DraftHistoryEntry> m_draftUndoHistory;
    QList<DraftHistoryEntry> m_draftRedoHistory;
    QStringList m_draftTagNames;
    QList<QUuid> m_filterTagIDs;
    std::optional<SearchFilter> m_selectedSearchFilter;
    std::optional<TagCycle> m_tagCycle;
    std::optional<QString> m_dismissedCompletion;
    std::optional<QUuid> m_selectedID;
    QList<ThreadVisit> m_threadVisits;
    qint64 m_presentationRevision = 0;
    ThreadTurn m_turn = ThreadTurn::mine;
    bool m_historyUpdatesExpanded = false;
    bool m_reopening = false;
    std::optional<QUuid> m_preferredPlaceID;
    std::optional<QUuid> m_selectedHistoryID;
    std::optional<QString> m_error;
    std::optional<Notice> m_notice;
    std::optional<ReviewPosition> m_reviewPosition;
    std::optional<NotificationDestination> m_pendingNotification;
    qint64 m_notificationNavigationRevision = 0;

    // Store actions state
    void restoreHistory(bool redo);

    // Tools and links state
    // The statuses of the History tool, newest first.
    QList<ThreadEvent::Update> historyStatuses() const;
    // The thread a link may point to from the current draft; none after setting the error line.
    std::optional<WorkThread> threadLinkTarget(const QUuid& targetID, const std::optional<QUuid>& replacing);
    // The input of the search or the title field; empty for every other field.
    OverlayTextInput fieldInput(const OverlayField& field) const;
    bool isTagCycleCurrent(const OverlayField& field) const;
};

} // namespace vorla

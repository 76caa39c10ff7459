#pragma once

#include "Features/Overlay/Session/DraftHistory.h"
#include "Features/Overlay/Session/OverlaySessionServices.h"
#include "Features/Overlay/Session/OverlayTool.h"
#include "Features/Overlay/Session/TagCycle.h"
#include "Features/Overlay/Session/ThreadListQuery.h"
#include "Features/Overlay/Session/ThreadVisitStack.h"
#include "Features/Threads/TagCompletion.h"
#include "Features/Threads/ThreadMatching.h"
#include "Features/Threads/ThreadStoreError.h"

#include <QObject>
#include <expected>
#include <memory>

namespace vorla {

// The overlay's view model: what the panel shows besides the stored threads, and every operation the keys,
// the palette and the views trigger; it changes threads only through the store. Main thread only. Only the
// fields that views and keys write have setters. A signal tells that a field it names changed: by value where
// the field has equality (texts by canonical equivalence), else on every change.
class OverlaySession : public QObject {
    Q_OBJECT

public:
    using Screen = OverlayScreen;
    using Notice = OverlayNotice;
    using Tool = OverlayTool;
    using Confirmation = OverlayConfirmation;

    explicit OverlaySession(const OverlaySessionServices& services, QObject* parent = nullptr);
    ~OverlaySession() override;

    const OverlaySessionServices& services() const { return m_services; }
    ThreadStore& store() const { return m_services.store; }
    PlacePageTitles& pageTitles() const { return m_services.pageTitles; }
    const Screen& screen() const;
    const std::optional<Tool>& tool() const;
    const std::optional<Confirmation>& confirmation() const;
    const ThreadListQuery& listQuery() const;
    const OverlayTextInput& searchInput() const { return listQuery().searchInput(); }
    const QList<QUuid>& filterTagIDs() const { return listQuery().filterTagIDs(); }
    bool showingResolved() const { return listQuery().showingResolved(); }
    bool showingSnoozed() const { return listQuery().showingSnoozed(); }
    const std::optional<SearchFilter>& selectedSearchFilter() const { return listQuery().selectedFilter(); }
    const std::optional<QUuid>& selectedID() const;
    const OverlayTextInput& titleInput() const;
    const QString& titleBeforeEditing() const;
    const OverlayTextInput& statusInput() const;
    ThreadTurn turn() const;
    bool reopening() const;
    const QStringList& draftTagNames() const;
    const std::optional<QList<ThreadReference>>& placesDraft() const;
    const std::optional<QUuid>& preferredPlaceID() const;
    const DraftHistory& draftHistory() const;
    const QList<DraftHistoryEntry>& draftUndoHistory() const;
    const QList<DraftHistoryEntry>& draftRedoHistory() const;
    const std::optional<TagCycle>& tagCycle() const;
    const std::optional<QString>& dismissedCompletion() const;
    const QList<ThreadVisit>& threadVisits() const;
    bool historyUpdatesExpanded() const;
    const std::optional<QUuid>& selectedHistoryID() const;
    const std::optional<QString>& error() const;
    const std::optional<Notice>& notice() const;
    const std::optional<ReviewPosition>& reviewPosition() const;
    // Raised by pastes that add Places while the Places tool is closed: the thread's Places control pulses.
    qint64 placesPasteRevision() const;
    // Raised by the overlay controller on every show (notePresented): the list scrolls to the selection.
    qint64 presentationRevision() const;
    // Raised when a clicked notification took the screen: the overlay view closes the palette, the tool and
    // the question and moves the focus; saveUpdate keeps such a screen open.
    qint64 notificationNavigationRevision() const;

    void setConfirmation(const std::optional<Confirmation>& confirmation);
    void setTool(const std::optional<Tool>& tool);
    void setSearchInput(const OverlayTextInput& input);
    void setFilterTagIDs(const QList<QUuid>& ids);
    void setSelectedSearchFilter(const std::optional<SearchFilter>& filter);
    void setSelectedID(const std::optional<QUuid>& id);
    void setTitleInput(const OverlayTextInput& input);
    void setTitleBeforeEditing(const QString& text);
    void setStatusInput(const OverlayTextInput& input);
    void setTurn(ThreadTurn turn);
    void setDismissedCompletion(const std::optional<QString>& text);
    void endTagCycle();
    void setHistoryUpdatesExpanded(bool expanded);
    void setSelectedHistoryID(const std::optional<QUuid>& id);
    void setError(const std::optional<QString>& error);
    // Only while the notice is still that one: an expiring toast never hides a newer notice.
    void dismissNotice(const QUuid& noticeID);
    void notePresented();
    std::optional<WorkThread> thread() const;
    bool isCreating() const;
    bool canCompose() const;
    bool hasStatusDraft() const;
    bool preventsAutomaticReset() const;
    PlaceEditorDraft* placeEditor() const;
    bool isEditingPlace() const;
    bool isShowingPlaces() const;
    bool isEditingHistory() const;
    bool isShowingHistory() const;
    bool isEditingDate() const;
    bool isPickingTags() const;

    // Every store change: success clears the error line, a failure shows it with the cue (slips go quiet).
    bool attempt(const std::function<std::expected<void, ThreadStoreError>()>& action);
    bool canSave() const;
    bool save(Date date);
    bool saveUpdate(bool dismiss);
    bool resolve(Date date);
    bool setSnooze(const std::optional<Date>& until, Date date);
    bool setReminder(const std::optional<ThreadReminder>& reminder);
    bool commitTitle();
    void deleteThread();
    void toggleTurn();
    bool canUseTitleAsStatus() const;
    void useTitleAsStatus();
    void showPlaces();
    void showReferenceEditor(const std::optional<ThreadReference>& reference);
    bool hasReferenceChanges() const;
    void cycleReferenceIcon();
    bool addReference();
    bool removeReference(const QUuid& placeID);
    void moveReference(const QUuid& placeID, qsizetype offset);
    bool pastePlaces(const QString& text, bool prefillTicketNumbers, Date date);
    // The Places draft, or the saved Places while there is none.
    QList<ThreadReference> draftReferences() const;
    bool hasPlacesChanges() const;
    bool isPlaceRemoved(const QUuid& placeID) const;
    QList<ThreadReference> removedPlaces() const;
    QList<ThreadReference> displayedPlaces() const;
    bool placeHasChanges(const ThreadReference& place) const;
    void restorePlace(const QUuid& placeID);
    void resetPlaces();
    bool canResetComposer() const;
    void resetComposer();
    bool isChangingResponsibility() const;
    void copyPlaceValue(const ThreadReference& place);
    void activatePlace(const ThreadReference& place);
    void openPlaceURL(const QUrl& url);
    // A link in a status's text: a thread link opens its thread here, with the way back kept; a web, mail
    // or file link opens as a Place would; a link of any other scheme stays shut.
    void openStatusLink(const QUrl& url);
    void fetchPlacePageTitle(const QUrl& url);
    std::optional<OverlayField> placesFocus() const;
    void setDraftReferences(const QList<ThreadReference>& references);
    void updatePlacesDraft(const QList<ThreadReference>& references, const QString& actionName);
    void undo();
    void redo();
    bool restoreDraft(bool redo);
    // Whether the undo (redo) key in the status field takes a draft step before the text's own undo.
    bool draftHistoryPrecedesText(bool redo) const;
    std::optional<QString> undoActionName() const;
    std::optional<QString> redoActionName() const;
    bool canUndo() const;
    bool canRedo() const;
    QList<ThreadEvent> historyEvents() const;
    std::optional<ThreadEvent::Update> selectedHistoryEvent() const;
    void showHistory();
    void moveHistorySelection(qsizetype offset, bool wrapping);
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
    void reconcileHistorySelection();
    void copyUpdate();
    static QString formattedUpdate(const QList<ListedThread>& matches);
    bool copyThread(const std::optional<QUuid>& id);
    bool pasteThreadLink(const QString& text, Date date);
    bool recognizeThreadInPlaceEditor();
    QString placeTitle(const ThreadReference& place) const;
    bool isThreadLinkUnavailable(const ThreadReference& place) const;
    void openLinkedThread(const ThreadReference& place);
    bool returnToSourceThread();
    std::optional<TagCompletion> completion(const OverlayField& field) const;
    QStringList tagSuggestions(const OverlayField& field) const;
    bool showsTagCreation(const OverlayField& field) const;
    void cycleTag(const OverlayField& field);
    bool confirmTag(const OverlayField& field);
    void acceptTag(const QString& name, const OverlayField& field);
    QStringList assignedTagNames() const;
    std::expected<void, ThreadStoreError> toggleTag(const QString& name);
    QString searchQuery() const { return listQuery().text(); }
    QList<ListedThread> matches(Date date) const;
    QList<ListedThread> matches() const { return matches(m_services.clock.now()); }
    void selectFirstMatch();
    void moveSelection(qsizetype offset, bool wrapping);
    void open(const QUuid& id, bool preservingVisits);
    void create();
    void back();
    void toggleResolvedThreads();
    void toggleSnoozedThreads();
    bool backspaceSearchFilter();
    void removeFilter(const QUuid& tagID);
    void closePlaceEditor();
    void openNotification(const std::optional<QUuid>& threadID);
    void resumePendingNotification();
    void finishReview(Date date);

Q_SIGNALS:
    void screenChanged();
    void toolChanged();
    void confirmationChanged();
    void listQueryChanged();
    void selectedIDChanged();
    void composerChanged();    // title, title before editing, status, turn, reopening, draft tags
    void placesDraftChanged(); // also the preferred Place
    void draftHistoryChanged();
    void tagCompletionChanged(); // the tag cycle or the dismissed completion
    void threadVisitsChanged();
    void historyChanged(); // the selected status or the expanded updates
    void errorChanged();
    void noticeChanged();
    void placesPasteRevisionChanged();
    void presentationRevisionChanged();
    void notificationNavigationRevisionChanged();

private:
    struct State;

    void restoreHistory(bool redo);
    // Opens an existing thread other than the one shown, keeping the way back on the visit stack.
    void followThread(const QUuid& targetID, const std::optional<QUuid>& preferredPlaceID);

    const OverlaySessionServices m_services;
    const std::unique_ptr<State> m_state;
};

} // namespace vorla

#pragma once

#include "Features/Overlay/Commands/OverlayAction.h"
#include "Features/Overlay/Session/OverlayField.h"
#include "Features/Threads/ThreadModels.h"

#include <QList>
#include <QString>
#include <QUuid>
#include <optional>

namespace vorla {

class OverlayFocus;
class OverlaySession;

// What a key, a palette row and a button share when the operation moves the keyboard as well as changing
// the session: each command runs its session operations in a fixed order and then puts focus on the field
// that fits the new state. Holds nothing of its own, so callers make one whenever they need it.
class OverlayCommands {
public:
    enum class Dismissal { keepOpen, dismiss };
    enum class Answer { cancel, destructive };

    // The commands on one Place; the names are the ids of their palette rows.
    enum class PlaceCommand { edit, copy, open, fetchTitle, moveUp, moveDown, remove, restore };
    static QString rowID(PlaceCommand command);
    static std::optional<PlaceCommand> placeCommand(QStringView rowID);

    OverlayCommands(OverlaySession& session, OverlayFocus& focus);

    // Focus on the field of the current screen and tool; changes nothing else.
    void focusCurrentSurface();
    void open(const QUuid& id);
    void create();
    void toggleResolvedThreads();
    void toggleSnoozedThreads();
    void showPlaces();
    // From the list, the selected thread's History.
    void showHistory();
    void showReminderEditor();
    void showSnoozeEditor();
    // Leaves the reminder or snooze editor with its error, for the screen's own field.
    void closeDateEditor();
    // Only for an existing thread or a new one.
    void showTagPicker();
    void closeTagPicker();
    // Keeps focus in the title when the rename fails.
    void finishTitleEditing();
    // Puts back the saved title.
    void cancelTitleEditing();
    void save(Dismissal dismissal);
    void resolve();
    // Asks before deleting the selected status of the History tool, when it may go.
    void requestStatusDeletion();
    // Escape: one step back, from an open question about edits down to hiding the overlay.
    void back();
    // A click beside the open tool's panel, or an Escape that none of its controls took: the reminder or
    // snooze editor closes, the tag picker too, and History and Places step back as Escape does (asking
    // first when an editor would lose its changes). Nothing without a tool.
    void dismissTool();
    // Either answer takes the pending question away; only the destructive one then does what it asked
    // about: deletes the thread or its latest status, or leaves the status or Place editor without saving.
    void answer(Answer answer);
    // A thread's screen whose thread the store no longer has (deleted meanwhile, or undone).
    bool threadIsGone() const;
    // What a key that would act on that thread does instead: says so on the error line, with the error
    // sound.
    void reportGoneThread();
    // Leaves the Place editor, or asks first when that would lose its changes.
    void cancelReference();
    void addReference();
    // Deletes the saved Place that the Place editor edits.
    void deleteEditedReference();
    void removeReference(const QUuid& id);

    // History.

    // The palette's rows of the History tool, or of its status editor while that is open. The palette
    // follows the History tool's rows with its undo and redo rows.
    QList<OverlayAction> historyActions() const;

    // Places.

    // The Place whose Places row has focus; one pending removal counts.
    std::optional<ThreadReference> selectedPlace() const;
    QList<OverlayAction> placeActions(const ThreadReference& place) const;
    OverlayAction placeAction(PlaceCommand command, const ThreadReference& place) const;
    void editSelectedPlace();
    void copySelectedPlaceValue();
    void resetPlaces();
    void resetComposer();
    // The rows that run resetPlaces() and resetComposer().
    QList<OverlayAction> composerResetActions() const;
    // The palette's rows while the Places tool is open (the undo and redo rows follow them) and while the
    // Place editor is.
    QList<OverlayAction> placesActions() const;
    QList<OverlayAction> placeEditorActions() const;

    // The actions palette.

    // What the rows of the current screen and tool act on, as the palette's header says it.
    QString actionsContext() const;
    // The rows of the current screen and tool: the open tool's own list, else the screen's.
    QList<OverlayAction> screenActions() const;
    // Settings and the update check, which the palette lists after any screen's rows.
    QList<OverlayAction> appActions() const;

private:
    // Each screen's and each tool's rows; a tool's list is chosen by screenActions().
    QList<OverlayAction> listActions() const;
    QList<OverlayAction> detailActions() const;
    QList<OverlayAction> detailThreadActions(const WorkThread& thread) const;
    QList<OverlayAction> detailFieldActions() const;
    OverlayAction copyThreadAction() const;
    // Undo and redo of saved changes (draft steps first).
    QList<OverlayAction> savedChangeActions() const;
    // Tag completion is offered in the focused search or title field.
    std::optional<OverlayField> tagSuggestionField() const;
    QList<OverlayAction> tagSuggestionActions(const OverlayField& field) const;

    // The status when the composer takes input, else no field.
    std::optional<OverlayField> composerFocus() const;
    // The Places list keeps focus while it is open.
    void focusPlacesListOr(const std::optional<OverlayField>& elsewhere);
    void backFromHistory();
    QList<OverlayAction> statusEditorActions() const;
    QList<OverlayAction> statusHistoryActions() const;
    void backFromThread();

    OverlaySession* m_session;
    OverlayFocus* m_focus;
};

} // namespace vorla

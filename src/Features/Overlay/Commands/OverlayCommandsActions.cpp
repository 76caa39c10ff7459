// The palette's rows of the list, of a thread's and the new-thread screen, of undo and redo, and of the app;
// and the choice of the rows and the header for whatever screen and tool are up. Each tool's own rows are
// in OverlayCommandsToolActions.cpp.

#include "Features/Overlay/Commands/OverlayCommands.h"
#include "Features/Overlay/Commands/OverlayFocus.h"
#include "Features/Overlay/Session/Composer/ThreadComposer.h"
#include "Features/Overlay/Session/Flows/ComposerFlows.h"
#include "Features/Overlay/Session/Flows/NavigationFlows.h"
#include "Features/Overlay/Session/Flows/PlacesFlows.h"
#include "Features/Overlay/Session/Flows/UndoFlows.h"
#include "Features/Overlay/Session/History/HistoryEditor.h"
#include "Features/Overlay/Session/List/OverlayList.h"
#include "Features/Overlay/Session/Navigation/ThreadNavigation.h"
#include "Features/Overlay/Session/OverlaySession.h"
#include "Features/Overlay/Session/Places/PlaceEditorDraft.h"
#include "Features/Overlay/Session/Places/PlacesEditor.h"
#include "Features/Threads/ThreadStore.h"

namespace vorla {

namespace {

// Having a reminder is enough for "Edit"; its time is not compared with the clock, unlike the
// snooze below.
QString reminderTitle(const WorkThread& thread) {
    return thread.reminder ? QStringLiteral("Edit reminder…") : QStringLiteral("Set reminder…");
}

// A snooze that has run out counts as none. For one until 9:00, the title is "Edit snooze…" at
// 8:59 and "Snooze…" from 9:00 on, because the comparison is strict.
QString snoozeTitle(const WorkThread& thread, Date now) {
    return thread.snoozedUntil && now < *thread.snoozedUntil ? QStringLiteral("Edit snooze…")
                                                             : QStringLiteral("Snooze…");
}

// The row that hands the turn to the other side.
QString switchTurnTitle(ThreadTurn turn) {
    // The title names the side the turn goes to, not the one that has it: a thread whose turn is
    // theirs shows "Switch to My turn".
    return QStringLiteral("Switch to ") +
           (turn == ThreadTurn::theirs ? QStringLiteral("My turn") : QStringLiteral("Waiting"));
}

QString resolveTitle(const WorkThread& thread) {
    return thread.isResolved() ? QStringLiteral("Reopen with a status") : QStringLiteral("Resolve");
}

} // namespace

// Checks tools first, then tag suggestions, then the screen, as screenActions() does, so that the
// header names the surface whose rows are listed. A new tool with rows of its own needs a branch
// in both; without one here, the header falls back to the screen's name.
QString OverlayCommands::actionsContext() const {
    if (const PlaceEditorDraft* draft = m_session->places().placeEditor()) {
        // A draft with a place id edits an existing Place; one without is still to be added.
        return draft->placeID() ? QStringLiteral("Edit place") : QStringLiteral("Add place");
    }
    if (m_session->isToolOpen(OverlayTool::Kind::places)) {
        return QStringLiteral("Places");
    }
    if (m_session->isToolOpen(OverlayTool::Kind::history)) {
        return QStringLiteral("History");
    }
    if (m_session->isToolOpen(OverlayTool::Kind::historyEditor)) {
        return QStringLiteral("Edit status");
    }
    if (tagSuggestionField()) {
        return QStringLiteral("Tag suggestions");
    }
    const OverlayScreen& screen = m_session->screen();
    switch (screen.kind()) {
    case OverlayScreen::Kind::list:
        if (m_session->list().query().showingResolved()) {
            return QStringLiteral("Resolved threads");
        }
        return m_session->list().query().showingSnoozed() ? QStringLiteral("Snoozed threads")
                                                          : QStringLiteral("Threads");
    case OverlayScreen::Kind::create:
        return QStringLiteral("New thread");
    case OverlayScreen::Kind::detail:
        break;
    }
    // The list and the new-thread screen have returned by now, so only a thread's screen gets
    // here, and its detailID() must be set because it is dereferenced. A thread the store no
    // longer has is headed plain "Thread".
    const std::optional<WorkThread> thread = m_session->store().thread(*screen.detailID());
    return thread && thread->isResolved() ? QStringLiteral("Resolved thread") : QStringLiteral("Thread");
}

// The first surface that matches supplies the rows, so an open tool hides those of the screen
// beneath it. Undo and redo of saved changes are appended last, and only where no editor or
// suggestion list is active: History and Places get them, while the status editor, the place
// editor and the tag suggestions do not.
QList<OverlayAction> OverlayCommands::screenActions() const {
    if (m_session->isToolOpen(OverlayTool::Kind::history)) {
        return historyActions() + savedChangeActions();
    }
    if (m_session->isToolOpen(OverlayTool::Kind::historyEditor)) {
        return historyActions();
    }
    if (m_session->isToolOpen(OverlayTool::Kind::placeEditor)) {
        return placeEditorActions();
    }
    if (m_session->isToolOpen(OverlayTool::Kind::places)) {
        return placesActions() + savedChangeActions();
    }
    if (const std::optional<OverlayField> field = tagSuggestionField()) {
        return tagSuggestionActions(*field);
    }
    // The remaining two screens, an existing thread and a new one, share detailActions(), which
    // tells them apart itself.
    if (m_session->screen().kind() == OverlayScreen::Kind::list) {
        return listActions() + savedChangeActions();
    }
    return detailActions() + savedChangeActions();
}

// These rows do not depend on the screen or the tool. The update row is enabled only when the
// canCheckForUpdates callback is set and returns true; testing the callback first matters, since
// calling an empty std::function throws.
QList<OverlayAction> OverlayCommands::appActions() const {
    const OverlaySessionServices& services = m_session->services();
    return {
        {QStringLiteral("settings"),
         QStringLiteral("Settings…"),
         QStringLiteral("⌘,"),
         {},
         true,
         services.onOpenSettings},
        {QStringLiteral("checkForUpdates"),
         QStringLiteral("Check for Updates…"),
         {},
         {},
         services.canCheckForUpdates && services.canCheckForUpdates(),
         services.onCheckForUpdates},
    };
}

// The titles and the availability are worked out now, from the list's query, its matches and the
// selected thread. The closures keep a copy of this object, which holds just two pointers, so they
// do not depend on the object that built them.
QList<OverlayAction> OverlayCommands::listActions() const {
    OverlayCommands commands = *this;
    const OverlayList& list = m_session->list();
    const bool showingResolved = list.query().showingResolved();
    const bool showingSnoozed = list.query().showingSnoozed();
    const QString switchHint = QStringLiteral("Switch lists while keeping the current search and tags.");
    // Decides both the copy row's availability and its detail: a hint when there is something to
    // copy, the reason when there is not.
    const bool hasMatches = !list.matches(m_session->services().clock.now()).isEmpty();

    QList<OverlayAction> rows{
        {QStringLiteral("new"),
         QStringLiteral("New thread"),
         QStringLiteral("⌘N"),
         {},
         true,
         [commands]() mutable { commands.create(); }},
        {QStringLiteral("resolvedThreads"),
         showingResolved ? QStringLiteral("Hide resolved threads") : QStringLiteral("Show resolved threads"),
         QStringLiteral("⇧⌘R"), switchHint, true, [commands]() mutable { commands.toggleResolvedThreads(); }},
        {QStringLiteral("snoozedThreads"),
         showingSnoozed ? QStringLiteral("Hide snoozed threads") : QStringLiteral("Show snoozed threads"),
         QStringLiteral("⇧⌘S"), switchHint, true, [commands]() mutable { commands.toggleSnoozedThreads(); }},
        {QStringLiteral("copyUpdate"), QStringLiteral("Copy update"), QStringLiteral("⇧⌘C"),
         hasMatches ? QStringLiteral("Copy all threads in the current list.")
                    : QStringLiteral("No matching threads to copy."),
         hasMatches, [commands] { commands.m_session->list().copyUpdate(); }},
    };

    // Rows about a thread need a selection that the store can still find. With none selected, or
    // with its thread deleted, the list goes straight on to the navigation rows.
    const std::optional<QUuid>& selectedID = list.selectedID();
    if (const std::optional<WorkThread> thread =
            selectedID ? m_session->store().thread(*selectedID) : std::nullopt) {
        const QUuid id = thread->id;
        // Opens the thread the row was built for, whatever is selected by the time it runs.
        const auto openThen = [commands, id](std::function<void(OverlayCommands&)> then) {
            return [commands, id, then]() mutable {
                commands.open(id);
                if (then) {
                    then(commands);
                }
            };
        };
        rows.append(copyThreadAction());
        // Carries no id, unlike the rows made with openThen, so showHistory() works out its thread
        // when the row runs. The "resolve" row below does the same.
        rows.append({QStringLiteral("statusHistory"),
                     QStringLiteral("Edit history"),
                     QStringLiteral("⌘H"),
                     {},
                     true,
                     [commands]() mutable { commands.showHistory(); }});
        if (!thread->isResolved()) {
            // A pointer to a member function fits here because std::function calls it on the
            // OverlayCommands it is given, which by then has the thread open.
            rows.append({QStringLiteral("reminder"),
                         reminderTitle(*thread),
                         QStringLiteral("⌘R"),
                         {},
                         true,
                         openThen(&OverlayCommands::showReminderEditor)});
            rows.append({QStringLiteral("snooze"),
                         snoozeTitle(*thread, m_session->services().clock.now()),
                         QStringLiteral("⌘S"),
                         {},
                         true,
                         openThen(&OverlayCommands::showSnoozeEditor)});
        }
        // Opens the thread and then only raises the question, so the user sees what is about to be
        // deleted. The deletion itself happens in answer(), and only after the destructive answer.
        rows.append({QStringLiteral("delete"),
                     QStringLiteral("Delete thread…"),
                     QStringLiteral("⌘⌫"),
                     {},
                     true,
                     openThen([](OverlayCommands& opened) {
                         opened.m_session->setConfirmation(OverlayConfirmation::deleteThread);
                     })});
        rows.append({QStringLiteral("open"),
                     thread->isResolved() ? QStringLiteral("View thread") : QStringLiteral("Update thread"),
                     QStringLiteral("↩"),
                     {},
                     true,
                     openThen({})});
        rows.append({QStringLiteral("resolve"),
                     resolveTitle(*thread),
                     QStringLiteral("⇧⌘↩"),
                     {},
                     true,
                     [commands]() mutable { commands.resolve(); }});
    }

    rows.append(OverlayAction::informational(QStringLiteral("navigate"), QStringLiteral("Select a thread"),
                                             QStringLiteral("↑↓ / ⇥"),
                                             QStringLiteral("Shift+Tab moves up; ⌘J moves down.")));
    rows.append(OverlayAction::informational(QStringLiteral("filter"), QStringLiteral("Filter by tag"),
                                             QStringLiteral("#"),
                                             QStringLiteral("Type a hashtag in search.")));
    // The title has to agree with what back() does on the list: it leaves the resolved or snoozed
    // threads if they are showing and dismisses the overlay otherwise.
    rows.append({QStringLiteral("back"),
                 showingResolved || showingSnoozed ? QStringLiteral("Back to threads")
                                                   : QStringLiteral("Dismiss Vorla"),
                 QStringLiteral("esc"),
                 {},
                 true,
                 [commands]() mutable { commands.back(); }});
    return rows;
}

// Serves both an existing thread and a new one. The rows follow three states: whether the composer
// takes input, whether the thread is still in the store, and which field has focus.
QList<OverlayAction> OverlayCommands::detailActions() const {
    OverlayCommands commands = *this;
    const ThreadComposer& composer = m_session->composer();
    const bool creating = m_session->screen().kind() == OverlayScreen::Kind::create;
    const std::optional<OverlayField>& focused = m_focus->field();
    const bool statusFocused = focused && focused->kind == OverlayField::status;
    QList<OverlayAction> rows;

    // Saving, switching the turn and the reset rows make sense only while the composer takes
    // input, so they are left out otherwise, not shown disabled.
    if (composer.canCompose()) {
        // When saving is not possible the row stays visible and says what is missing. A new thread
        // needs a status, whereas an existing one can also be saved for a change of Places alone.
        const bool canSave = m_session->composerFlows().canSave();
        rows.append({QStringLiteral("save"),
                     creating ? QStringLiteral("Create thread") : QStringLiteral("Save update"),
                     QStringLiteral("↩"),
                     canSave    ? QString()
                     : creating ? QStringLiteral("Write a status first.")
                                : QStringLiteral("Write a status or change Places first."),
                     canSave, [commands]() mutable { commands.save(Dismissal::keepOpen); }});
        // Tab is shown as the key only while the status field has focus; from elsewhere the row
        // still works but shows no key.
        rows.append({QStringLiteral("turn"),
                     switchTurnTitle(composer.turn()),
                     statusFocused ? QStringLiteral("⇥") : QString(),
                     {},
                     true,
                     [commands] {
                         commands.m_session->composer().toggleTurn();
                         // Asked again when the row runs, because the composer may have stopped
                         // taking input since the row was built, and the status field should then
                         // not get focus.
                         if (commands.m_session->composer().canCompose()) {
                             commands.m_focus->setField(OverlayField::status);
                         }
                     }});
        rows.append(composerResetActions());
    }

    // A thread deleted while its screen is up can be neither titled nor tagged.
    const bool gone = threadIsGone();
    const QString goneReason = gone ? QStringLiteral("This thread no longer exists.") : QString();
    rows.append(
        {QStringLiteral("title"),
         composer.titleInput().text.isEmpty() ? QStringLiteral("Add title") : QStringLiteral("Edit title"),
         QStringLiteral("⌘T"), goneReason, !gone,
         [commands] { commands.m_focus->setField(OverlayField::title); }});
    rows.append({QStringLiteral("tags"), QStringLiteral("Tags"), QStringLiteral("⌘⇧T"), goneReason, !gone,
                 [commands]() mutable { commands.showTagPicker(); }});
    // Offered only when the composer says the title can serve as a status. Focus moves to the
    // status after the change, so the user can go on editing there.
    if (composer.canUseTitleAsStatus()) {
        rows.append(
            {QStringLiteral("useAsStatus"), QStringLiteral("Use as status"), {}, {}, true, [commands] {
                 commands.m_session->composerFlows().useTitleAsStatus();
                 commands.m_focus->setField(OverlayField::status);
             }});
    }

    // Three cases meet here: a stored thread gets its own rows, a thread being created gets Places
    // and the closing save, and a thread deleted meanwhile gets neither.
    if (const std::optional<WorkThread> thread = m_session->thread()) {
        rows.append(detailThreadActions(*thread));
    } else if (creating) {
        const bool canSave = m_session->composerFlows().canSave();
        rows.append({QStringLiteral("places"),
                     QStringLiteral("Places"),
                     QStringLiteral("⌘P"),
                     {},
                     true,
                     [commands]() mutable { commands.showPlaces(); }});
        // ⇧⌘↩ creates and dismisses here, while on an existing thread the same key stands on the
        // "resolve" row. The two branches exclude each other, so the key appears once in a list.
        rows.append({QStringLiteral("saveClose"), QStringLiteral("Create thread and dismiss"),
                     QStringLiteral("⇧⌘↩"), canSave ? QString() : QStringLiteral("Write a status first."),
                     canSave, [commands]() mutable { commands.save(Dismissal::dismiss); }});
    }

    rows.append(detailFieldActions());
    return rows;
}

// Called with a thread the store has just returned. The reference is read only while the rows are
// built; no closure captures it, so the rows do not depend on its lifetime.
QList<OverlayAction> OverlayCommands::detailThreadActions(const WorkThread& thread) const {
    OverlayCommands commands = *this;
    const bool canCompose = m_session->composer().canCompose();
    QList<OverlayAction> rows{copyThreadAction()};
    // Needs both an editable composer and at least one accumulated update, so the row never offers
    // to expand an empty group.
    if (canCompose && !thread.accumulatedUpdates().isEmpty()) {
        rows.append({QStringLiteral("accumulatedUpdates"),
                     m_session->history().updatesExpanded() ? QStringLiteral("Hide updates in history")
                                                            : QStringLiteral("Show updates in history"),
                     QStringLiteral("⇧⌘U"),
                     {},
                     true,
                     [commands] {
                         // Flips the state as it is when the row runs, not the one its title was
                         // built from, and then returns focus to the status field.
                         HistoryEditor& history = commands.m_session->history();
                         history.setUpdatesExpanded(!history.updatesExpanded());
                         commands.m_focus->setField(OverlayField::status);
                     }});
    }
    // As on the list, a resolved thread can be neither reminded of nor snoozed until it is
    // reopened.
    if (!thread.isResolved()) {
        rows.append({QStringLiteral("reminder"),
                     reminderTitle(thread),
                     QStringLiteral("⌘R"),
                     {},
                     true,
                     [commands]() mutable { commands.showReminderEditor(); }});
        rows.append({QStringLiteral("snooze"),
                     snoozeTitle(thread, m_session->services().clock.now()),
                     QStringLiteral("⌘S"),
                     {},
                     true,
                     [commands]() mutable { commands.showSnoozeEditor(); }});
    }
    rows.append({QStringLiteral("statusHistory"),
                 QStringLiteral("Edit history"),
                 QStringLiteral("⌘H"),
                 {},
                 true,
                 [commands]() mutable { commands.showHistory(); }});
    rows.append({QStringLiteral("places"),
                 QStringLiteral("Places"),
                 QStringLiteral("⌘P"),
                 {},
                 true,
                 [commands]() mutable { commands.showPlaces(); }});
    // Follows the composer: when it takes no input, the row is disabled, though "places" above can
    // still be opened.
    rows.append(
        {QStringLiteral("addPlace"), QStringLiteral("Add place"), {}, {}, canCompose, [commands]() mutable {
             // Places is opened before its editor, so that the editor comes up on top of it.
             // Passing no place asks for a new one.
             commands.showPlaces();
             commands.m_session->placesFlows().showPlaceEditor(std::nullopt);
         }});
    rows.append({QStringLiteral("resolve"),
                 resolveTitle(thread),
                 QStringLiteral("⇧⌘↩"),
                 {},
                 true,
                 [commands]() mutable { commands.resolve(); }});
    // Raises the question without opening anything first, since the thread is already on screen,
    // unlike the list's row of the same name.
    rows.append({QStringLiteral("delete"),
                 QStringLiteral("Delete thread…"),
                 QStringLiteral("⌘⌫"),
                 {},
                 true,
                 [commands] { commands.m_session->setConfirmation(OverlayConfirmation::deleteThread); }});
    return rows;
}

// The rows that depend on the focused field, which is read once while building. No field at all is
// a normal case: the key hints are then left out and the back row takes one of its two other
// titles.
QList<OverlayAction> OverlayCommands::detailFieldActions() const {
    OverlayCommands commands = *this;
    const std::optional<OverlayField>& focused = m_focus->field();
    const bool titleFocused = focused && focused->kind == OverlayField::title;
    QList<OverlayAction> rows;
    if (titleFocused) {
        rows.append(OverlayAction::informational(
            QStringLiteral("finishTitle"), QStringLiteral("Finish editing title"), QStringLiteral("↩ / ⇥"),
            m_session->composer().canCompose() ? QStringLiteral("Return to the status field.")
                                               : QStringLiteral("Save the edited title.")));
    }
    // The composer is checked too, because a focused status field alone does not mean that it can
    // be edited.
    if (focused && focused->kind == OverlayField::status && m_session->composer().canCompose()) {
        rows.append(OverlayAction::informational(
            QStringLiteral("newLine"), QStringLiteral("Add a line to the status"), QStringLiteral("⇧↩"),
            QStringLiteral("Markdown formatting is supported.")));
    }
    // Title editing comes first, then a thread reached from another one, then the plain way back.
    // With the title focused and a visit recorded, the row therefore says "Cancel title editing",
    // as that is the step taken next.
    QString backTitle = QStringLiteral("Back to threads");
    if (titleFocused) {
        backTitle = QStringLiteral("Cancel title editing");
    } else if (!m_session->navigation().threadVisits().isEmpty()) {
        backTitle = QStringLiteral("Back to source thread");
    }
    rows.append({QStringLiteral("back"),
                 backTitle,
                 QStringLiteral("esc"),
                 {},
                 true,
                 [commands, titleFocused]() mutable {
                     // Uses the focus captured with the title, not the focus of the moment, so the
                     // row does what its text says even if focus has moved since it was built.
                     if (titleFocused) {
                         commands.cancelTitleEditing();
                     } else {
                         commands.back();
                     }
                 }});
    return rows;
}

// Shared by the list and by a thread's screen. It names no thread, so copyThread() picks the one
// that fits when the row runs.
OverlayAction OverlayCommands::copyThreadAction() const {
    OverlayCommands commands = *this;
    return {QStringLiteral("copyThread"),
            QStringLiteral("Copy thread"),
            QStringLiteral("⌘C"),
            {},
            true,
            [commands] { commands.m_session->navigationFlows().copyThread(std::nullopt); }};
}

// The closures capture the session pointer, not this, so the rows stay usable after this command
// object is gone; the session must still exist.
QList<OverlayAction> OverlayCommands::savedChangeActions() const {
    OverlaySession* session = m_session;
    // Builds either row, so the two differ only by direction. Whether a step is possible and what
    // it is called are read now; the step itself is taken when the row runs.
    const auto row = [session](UndoDirection direction) {
        const bool undo = direction == UndoDirection::undo;
        const bool can = session->undoFlows().canStep(direction);
        const std::optional<QString> name = session->undoFlows().stepName(direction);
        const QString verb = undo ? QStringLiteral("Undo") : QStringLiteral("Redo");
        // The step's name is used only if the step can be taken and has one. A step named "rename"
        // gives "Undo rename"; with no step or no name, the title is "Undo saved change". The
        // lowercased verb fills the detail, as in "No saved changes to undo."
        return OverlayAction{undo ? QStringLiteral("undo") : QStringLiteral("redo"),
                             verb + u' ' + (can && name ? *name : QStringLiteral("saved change")),
                             undo ? QStringLiteral("⌘Z") : QStringLiteral("⇧⌘Z"),
                             can ? QStringLiteral("Text editors have their own %1.").arg(verb.toLower())
                                 : QStringLiteral("No saved changes to %1.").arg(verb.toLower()),
                             can,
                             [session, direction] { session->undoFlows().step(direction); }};
    };
    return {row(UndoDirection::undo), row(UndoDirection::redo)};
}

} // namespace vorla

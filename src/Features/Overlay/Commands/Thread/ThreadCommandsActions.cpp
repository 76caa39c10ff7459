// The palette's rows of a thread's screen and the new-thread screen.

#include "Features/Overlay/Commands/DateEditor/DateEditorCommands.h"
#include "Features/Overlay/Commands/History/HistoryCommands.h"
#include "Features/Overlay/Commands/OverlayCommands.h"
#include "Features/Overlay/Commands/OverlayFocus.h"
#include "Features/Overlay/Commands/Places/PlaceCommands.h"
#include "Features/Overlay/Commands/Tags/TagCommands.h"
#include "Features/Overlay/Commands/Thread/ThreadActionTitles.h"
#include "Features/Overlay/Commands/Thread/ThreadCommands.h"
#include "Features/Overlay/Session/Composer/ThreadComposer.h"
#include "Features/Overlay/Session/Flows/ComposerFlows.h"
#include "Features/Overlay/Session/Flows/NavigationFlows.h"
#include "Features/Overlay/Session/History/HistoryEditor.h"
#include "Features/Overlay/Session/Navigation/ThreadNavigation.h"
#include "Features/Overlay/Session/OverlaySession.h"
#include "Features/Overlay/Session/Places/PlacesEditor.h"

namespace vorla {

// Builds the rows afresh from the current state, in the order the palette gets them: composing,
// title and tags, then the open thread's rows or the new thread's, and last those of the focused
// field. Labels and enabled flags are fixed at this moment, while the lambdas act on the session
// as it is when they run.
QList<OverlayAction> ThreadCommands::actions() const {
    // Rows can outlive this object, so they capture a copy, which still needs the session and
    // focus it points to. The copy is not const, because a lambda capturing a const one could not
    // call save() on it, even when mutable.
    ThreadCommands self = *this;
    const OverlayCommands commands(*m_session, *m_focus);
    OverlayFocus* focus = m_focus;
    const ThreadComposer& composer = m_session->composer();
    const bool creating = m_session->screen().kind() == OverlayScreen::Kind::create;
    const std::optional<OverlayField>& focused = m_focus->field();
    const bool statusFocused = focused && focused->kind == OverlayField::status;
    QList<OverlayAction> rows;

    // Without a composer that can compose there is nothing to save, hand over or reset, so these
    // rows are left out, not disabled.
    if (composer.canCompose()) {
        // One flag both enables the row and decides whether it explains itself: the detail is
        // empty when saving is possible and otherwise says what is lacking.
        const bool canSave = m_session->composerFlows().canSave();
        rows.append({QStringLiteral("save"),
                     creating ? QStringLiteral("Create thread") : QStringLiteral("Save update"),
                     QStringLiteral("↩"),
                     canSave    ? QString()
                     : creating ? QStringLiteral("Write a status first.")
                                : QStringLiteral("Write a status or change Places first."),
                     canSave, [self]() mutable { self.save(Dismissal::keepOpen); }});
        // The Tab hint appears just while the status has focus; from another field the row still
        // works but shows no shortcut.
        rows.append({QStringLiteral("turn"),
                     threadActionTitles::switchTurn(composer.turn()),
                     statusFocused ? QStringLiteral("⇥") : QString(),
                     {},
                     true,
                     [session = m_session, focus] {
                         // The turn is toggled first and the composer asked again afterwards,
                         // since the answer from when the row was built may no longer hold. Focus
                         // moves to the status just when it can be written in.
                         session->composer().toggleTurn();
                         if (session->composer().canCompose()) {
                             focus->setField(OverlayField::status);
                         }
                     }});
        rows.append(resetActions());
    }

    // A thread deleted while its screen is up can be neither titled nor tagged.
    const bool gone = commands.threadIsGone();
    // The reason and the enabled flag come from the same check, so a disabled row says why and an
    // enabled one carries no detail.
    const QString goneReason = gone ? QStringLiteral("This thread no longer exists.") : QString();
    // The label follows the text in the composer, not the stored title: an unsaved title already
    // reads "Edit title".
    rows.append(
        {QStringLiteral("title"),
         composer.titleInput().text.isEmpty() ? QStringLiteral("Add title") : QStringLiteral("Edit title"),
         QStringLiteral("⌘T"), goneReason, !gone, [focus] { focus->setField(OverlayField::title); }});
    // The id and shortcut stay the same for a missing thread, so the row keeps its place and is
    // merely disabled.
    rows.append({QStringLiteral("tags"), QStringLiteral("Tags"), QStringLiteral("⌘⇧T"), goneReason, !gone,
                 [commands] { commands.tags().showPicker(); }});
    if (composer.canUseTitleAsStatus()) {
        rows.append(
            {QStringLiteral("useAsStatus"), QStringLiteral("Use as status"), {}, {}, true, [self]() mutable {
                 self.useTitleAsStatus();
             }});
    }

    // An open thread takes precedence over the create screen. With neither, no rows are added here
    // and the list goes on to the field rows.
    if (const std::optional<WorkThread> thread = m_session->thread()) {
        rows.append(threadActions(*thread));
    } else if (creating) {
        // Asked again because the flag above exists just inside the composing block, while this
        // row is added whether or not composing is possible.
        const bool canSave = m_session->composerFlows().canSave();
        rows.append(
            {QStringLiteral("places"), QStringLiteral("Places"), QStringLiteral("⌘P"), {}, true, [commands] {
                 commands.places().showPlaces();
             }});
        // The same save as the first row, but with dismissal, which save() skips if a pending
        // notification navigates.
        rows.append({QStringLiteral("saveClose"), QStringLiteral("Create thread and dismiss"),
                     QStringLiteral("⇧⌘↩"), canSave ? QString() : QStringLiteral("Write a status first."),
                     canSave, [self]() mutable { self.save(Dismissal::dismiss); }});
    }

    rows.append(fieldActions());
    return rows;
}

// The rows for one existing thread. The thread is used just to choose rows and titles and is not
// captured, so the lambdas work on whatever thread the session has open when they run.
QList<OverlayAction> ThreadCommands::threadActions(const WorkThread& thread) const {
    ThreadCommands self = *this;
    const OverlayCommands commands(*m_session, *m_focus);
    OverlaySession* session = m_session;
    OverlayFocus* focus = m_focus;
    const bool canCompose = m_session->composer().canCompose();
    QList<OverlayAction> rows{copyThreadAction()};
    // Offered just when there are updates to show and the status, which takes the focus
    // afterwards, can be edited.
    if (canCompose && !thread.accumulatedUpdates().isEmpty()) {
        rows.append({QStringLiteral("accumulatedUpdates"),
                     m_session->history().updatesExpanded() ? QStringLiteral("Hide updates in history")
                                                            : QStringLiteral("Show updates in history"),
                     QStringLiteral("⇧⌘U"),
                     {},
                     true,
                     [session, focus] {
                         // The expanded state is read again when the row runs, so it flips the
                         // current state even if that changed after the title was chosen.
                         HistoryEditor& history = session->history();
                         history.setUpdatesExpanded(!history.updatesExpanded());
                         focus->setField(OverlayField::status);
                     }});
    }
    // A resolved thread gets neither a reminder nor a snooze row; reopening it brings both back
    // the next time the rows are built.
    if (!thread.isResolved()) {
        rows.append({QStringLiteral("reminder"),
                     threadActionTitles::reminder(thread),
                     QStringLiteral("⌘R"),
                     {},
                     true,
                     [commands] { commands.dateEditor().showReminder(); }});
        // The title depends on the clock at build time: a snooze that has already run out is
        // offered as a new one.
        rows.append({QStringLiteral("snooze"),
                     threadActionTitles::snooze(thread, m_session->services().clock.now()),
                     QStringLiteral("⌘S"),
                     {},
                     true,
                     [commands] { commands.dateEditor().showSnooze(); }});
    }
    rows.append({QStringLiteral("statusHistory"),
                 QStringLiteral("Edit history"),
                 QStringLiteral("⌘H"),
                 {},
                 true,
                 [commands] { commands.history().show(); }});
    rows.append(
        {QStringLiteral("places"), QStringLiteral("Places"), QStringLiteral("⌘P"), {}, true, [commands] {
             commands.places().showPlaces();
         }});
    // The Places panel is opened before its editor, and the empty argument names no existing place
    // to edit. Unlike the Places row above, this one is disabled when the thread cannot be
    // composed in.
    rows.append({QStringLiteral("addPlace"), QStringLiteral("Add place"), {}, {}, canCompose, [commands] {
                     commands.places().showPlaces();
                     commands.places().showEditor(std::nullopt);
                 }});
    // One row serves both directions: the title says "Resolve" or "Reopen with a status", and the
    // same command runs.
    rows.append({QStringLiteral("resolve"),
                 threadActionTitles::resolve(thread),
                 QStringLiteral("⇧⌘↩"),
                 {},
                 true,
                 [self]() mutable { self.resolve(); }});
    // The row leads to the confirmation question, hence the ellipsis in its title.
    rows.append({QStringLiteral("delete"),
                 QStringLiteral("Delete thread…"),
                 QStringLiteral("⌘⌫"),
                 {},
                 true,
                 [self]() mutable { self.askToDeleteThread(); }});
    return rows;
}

// The rows that depend on the keyboard focus. The first two are informational and explain keys of
// the focused field; the last one is always added and says what Escape would do.
QList<OverlayAction> ThreadCommands::fieldActions() const {
    ThreadCommands self = *this;
    OverlayCommands commands(*m_session, *m_focus);
    const std::optional<OverlayField>& focused = m_focus->field();
    // Taken once and captured by the back row, so its action matches the label shown even if focus
    // has moved by the time it runs.
    const bool titleFocused = focused && focused->kind == OverlayField::title;
    QList<OverlayAction> rows;
    if (titleFocused) {
        rows.append(OverlayAction::informational(
            QStringLiteral("finishTitle"), QStringLiteral("Finish editing title"), QStringLiteral("↩ / ⇥"),
            m_session->composer().canCompose() ? QStringLiteral("Return to the status field.")
                                               : QStringLiteral("Save the edited title.")));
    }
    // An empty focus, or a status that cannot be composed in, gets no line-break hint.
    if (focused && focused->kind == OverlayField::status && m_session->composer().canCompose()) {
        rows.append(OverlayAction::informational(
            QStringLiteral("newLine"), QStringLiteral("Add a line to the status"), QStringLiteral("⇧↩"),
            QStringLiteral("Markdown formatting is supported.")));
    }
    // The title being edited comes first, then the visited threads, then the plain list. With two
    // visits recorded and the title focused the label is therefore "Cancel title editing", and
    // "Back to source thread" once focus leaves the title.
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
                 [self, commands, titleFocused]() mutable {
                     // Cancelling puts the old title back and stays on this screen; otherwise the
                     // overlay's general back command decides where to go.
                     if (titleFocused) {
                         self.cancelTitleEditing();
                     } else {
                         commands.back();
                     }
                 }});
    return rows;
}

OverlayAction ThreadCommands::copyThreadAction() const {
    // Just the session pointer is captured, so the returned action does not depend on this object
    // staying alive.
    OverlaySession* session = m_session;
    return {QStringLiteral("copyThread"),
            QStringLiteral("Copy thread"),
            QStringLiteral("⌘C"),
            {},
            true,
            [session] { session->navigationFlows().copyThread(std::nullopt); }};
}

// Both rows are returned every time and disabled when there is nothing to reset, so the list keeps
// its shape. The first touches pending Places changes alone; the second resets the whole composer
// and then sets the focus through resetComposer().
QList<OverlayAction> ThreadCommands::resetActions() const {
    ThreadCommands self = *this;
    const OverlayCommands commands(*m_session, *m_focus);
    return {
        OverlayAction{
            QStringLiteral("resetPlaces"), QStringLiteral("Reset Places changes"), QStringLiteral("⇧⌘P"),
            QStringLiteral("Discard pending Places changes and keep your status text."),
            m_session->places().hasPlacesChanges(), [commands] { commands.places().resetPlaces(); }},
        OverlayAction{
            QStringLiteral("resetComposer"), QStringLiteral("Reset composer"), QString(),
            QStringLiteral("Clear the status, reset responsibility, and discard pending Places changes."),
            m_session->composerFlows().canResetComposer(), [self]() mutable { self.resetComposer(); }},
    };
}

} // namespace vorla

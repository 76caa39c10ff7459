/*
 * Carries out the moves shared by the overlay's screens and tools: opening, creating, stepping
 * back, answering a question, undoing. Most of the work is handed to the session's flows, and
 * focus is set afterwards because the right field depends on the state they leave behind. What is
 * up is judged from the inside out: an open editor or tool counts before the screen, and the
 * screen before the list's own modes. A step back that would lose edits only records a question in
 * the session; answer() later takes that question and acts on it.
 */
#include "Features/Overlay/Commands/OverlayCommands.h"

#include "Features/Overlay/Commands/DateEditor/DateEditorCommands.h"
#include "Features/Overlay/Commands/History/HistoryCommands.h"
#include "Features/Overlay/Commands/List/ListCommands.h"
#include "Features/Overlay/Commands/OverlayFocus.h"
#include "Features/Overlay/Commands/Palette/PaletteRows.h"
#include "Features/Overlay/Commands/Places/PlaceCommands.h"
#include "Features/Overlay/Commands/Tags/TagCommands.h"
#include "Features/Overlay/Commands/Thread/ThreadCommands.h"
#include "Features/Overlay/Session/Composer/ThreadComposer.h"
#include "Features/Overlay/Session/Flows/ComposerFlows.h"
#include "Features/Overlay/Session/Flows/HistoryFlows.h"
#include "Features/Overlay/Session/Flows/NavigationFlows.h"
#include "Features/Overlay/Session/Flows/PlacesFlows.h"
#include "Features/Overlay/Session/Flows/UndoFlows.h"
#include "Features/Overlay/Session/History/HistoryEditor.h"
#include "Features/Overlay/Session/List/OverlayList.h"
#include "Features/Overlay/Session/Navigation/ThreadNavigation.h"
#include "Features/Overlay/Session/OverlaySession.h"
#include "Features/Overlay/Session/OverlayStatusLine.h"
#include "Features/Overlay/Session/Places/PlaceEditorDraft.h"
#include "Features/Overlay/Session/Places/PlacesEditor.h"
#include "Foundation/Unicode.h"

namespace vorla {

OverlayCommands::OverlayCommands(OverlaySession& session, OverlayFocus& focus)
    : m_session(&session)
    , m_focus(&focus) {}

// This and the following accessors build a small command object on each call over the same session
// and focus, so nothing has to be kept in step between them.
ListCommands OverlayCommands::list() const {
    return {*m_session, *m_focus};
}

ThreadCommands OverlayCommands::thread() const {
    return {*m_session, *m_focus};
}

PlaceCommands OverlayCommands::places() const {
    return {*m_session, *m_focus};
}

HistoryCommands OverlayCommands::history() const {
    return {*m_session, *m_focus};
}

TagCommands OverlayCommands::tags() const {
    return {*m_session, *m_focus};
}

DateEditorCommands OverlayCommands::dateEditor() const {
    return {*m_session, *m_focus};
}

PaletteRows OverlayCommands::palette() const {
    return {*m_session, *m_focus};
}

// Gives no field when the composer takes no input, and callers pass that straight to setField(),
// which leaves no field focused.
std::optional<OverlayField> OverlayCommands::composerFocus() const {
    return m_session->composer().canCompose() ? std::optional<OverlayField>(OverlayField::status)
                                              : std::nullopt;
}

// The checks run from the innermost surface outwards, and the first match decides. A place editor
// counts before the Places tool it belongs to, and an open tool before the screen beneath it.
void OverlayCommands::focusCurrentSurface() {
    if (const PlaceEditorDraft* draft = m_session->places().placeEditor()) {
        // A new Place starts in its value; a Place with a value but no title, and a thread link (edited only
        // by its title), start in the title.
        const bool titleFirst = draft->targetThreadID().has_value() ||
                                (unicode::isBlank(draft->label()) && !unicode::isBlank(draft->value()));
        m_focus->setField(titleFirst ? OverlayField::placeLabel : OverlayField::placeValue);
        return;
    }
    if (m_session->isToolOpen(OverlayTool::Kind::historyEditor)) {
        m_focus->setField(OverlayField::historyStatus);
        return;
    }
    // For the remaining tools, only the Places panel names a field of its own; the others get
    // none, so typing does not go to the screen behind them.
    if (m_session->tool()) {
        m_focus->setField(m_session->isShowing(OverlayTool::Panel::places) ? m_session->places().placesFocus()
                                                                           : std::nullopt);
        return;
    }
    switch (m_session->screen().kind()) {
    case OverlayScreen::Kind::list:
        m_focus->setField(OverlayField::search);
        return;
    case OverlayScreen::Kind::detail:
        m_focus->setField(composerFocus());
        return;
    case OverlayScreen::Kind::create:
        // A ticket number taken from a pasted link leaves "ABC-12: " in the title for the user to finish.
        const bool ticketPrefilled = !m_session->places().draftPlaces().isEmpty() &&
                                     m_session->composer().titleInput().text.endsWith(QStringLiteral(": "));
        m_focus->setField(ticketPrefilled ? OverlayField::title : OverlayField::status);
        return;
    }
}

// The thread is opened first because composerFocus() asks the composer about the thread now on
// screen.
void OverlayCommands::open(const QUuid& id) {
    m_session->navigationFlows().openThread(id);
    m_focus->setField(composerFocus());
}

void OverlayCommands::create() {
    m_session->navigationFlows().createThread();
    m_focus->setField(OverlayField::status);
}

// Each call takes one step, which is why every branch ends the method. The place editor is tested
// before the Places panel, since it has its own way of cancelling and must not be left through
// goBack().
void OverlayCommands::back() {
    if (m_session->isShowing(OverlayTool::Panel::history)) {
        backFromHistory();
        return;
    }
    if (m_session->isToolOpen(OverlayTool::Kind::placeEditor)) {
        places().cancelEditor();
        return;
    }
    if (m_session->isShowing(OverlayTool::Panel::places)) {
        m_session->navigationFlows().goBack();
        m_focus->setField(composerFocus());
        return;
    }
    if (m_session->screen().kind() != OverlayScreen::Kind::list) {
        backFromThread();
        return;
    }
    // On the list, the snoozed or resolved threads are left first; only from the open threads does
    // a step back hide the overlay. With snoozed threads showing, it therefore takes two steps:
    // one to the open threads, one to dismiss.
    if (m_session->list().query().showingSnoozed()) {
        list().toggleSnoozedThreads();
    } else if (m_session->list().query().showingResolved()) {
        list().toggleResolvedThreads();
    } else {
        m_session->services().onDismiss(true);
    }
}

// The date editor and the tag picker are closed by their own commands because back() has no branch
// for them; it would go on to the screen beneath and leave the thread or the list.
void OverlayCommands::dismissTool() {
    if (m_session->isShowing(OverlayTool::Panel::dateEditor)) {
        dateEditor().close();
    } else if (m_session->isToolOpen(OverlayTool::Kind::tags)) {
        tags().closePicker();
    } else if (m_session->tool()) {
        back();
    }
}

void OverlayCommands::answer(Answer answer) {
    // The question is copied before it is cleared, since the switch below still needs it. Clearing
    // comes first so that it is gone whichever answer was given, and a destructive answer with no
    // question pending does nothing.
    const std::optional<OverlayConfirmation> asked = m_session->confirmation();
    m_session->setConfirmation(std::nullopt);
    if (answer != Answer::destructive || !asked) {
        return;
    }
    switch (*asked) {
    case OverlayConfirmation::deleteThread:
        m_session->composerFlows().deleteThread();
        return;
    case OverlayConfirmation::deleteStatus:
        // A refused deletion says why on the error line; the History stays as it was.
        (void)m_session->historyFlows().deleteStatus();
        return;
    case OverlayConfirmation::discardHistory:
        // Back to the History list: the status editor and its draft go.
        m_session->setTool(OverlayTool::history());
        m_session->status().setError(std::nullopt);
        return;
    case OverlayConfirmation::discardPlace:
        m_session->placesFlows().closePlaceEditor();
        return;
    }
}

bool OverlayCommands::threadIsGone() const {
    return m_session->screen().kind() == OverlayScreen::Kind::detail && !m_session->thread();
}

// Runs an operation that always fails with threadNotFound, so the message takes the status line's
// usual path for a failed operation.
void OverlayCommands::reportGoneThread() {
    m_session->status().attempt([]() -> std::expected<void, ThreadStoreError> {
        return std::unexpected(ThreadStoreError::Kind::threadNotFound);
    });
}

void OverlayCommands::step(UndoDirection direction) {
    m_session->undoFlows().step(direction);
}

bool OverlayCommands::canStep(UndoDirection direction) const {
    return m_session->undoFlows().canStep(direction);
}

std::optional<QString> OverlayCommands::stepName(UndoDirection direction) const {
    return m_session->undoFlows().stepName(direction);
}

void OverlayCommands::dismissNotice(const QUuid& noticeID) {
    m_session->status().dismissNotice(noticeID);
}

// Only an editor with changes asks, and then nothing else moves until answer() is called.
// Otherwise goBack() runs first and decides the focus: still in History, as when leaving the
// editor for its list, means no field; back on the thread means the status field if the composer
// takes input.
void OverlayCommands::backFromHistory() {
    if (m_session->isToolOpen(OverlayTool::Kind::historyEditor) && m_session->history().hasChanges()) {
        m_session->setConfirmation(OverlayConfirmation::discardHistory);
        return;
    }
    m_session->navigationFlows().goBack();
    m_focus->setField(m_session->isShowing(OverlayTool::Panel::history) ? std::nullopt : composerFocus());
}

// Without a thread, there is nothing to rename, so the save is skipped and cannot hold the user on
// the screen.
void OverlayCommands::backFromThread() {
    // An edited title is saved on the way out; when the store refuses it, the user stays to fix it.
    if (m_session->thread() && !m_session->composerFlows().renameThread()) {
        m_focus->setField(OverlayField::title);
        return;
    }
    // Going back may lead to the list or to another thread, so the focus is worked out from where
    // it landed.
    m_session->navigationFlows().goBack();
    focusCurrentSurface();
}

} // namespace vorla

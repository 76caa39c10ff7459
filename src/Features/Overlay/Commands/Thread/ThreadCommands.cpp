/*
 * Carries out the commands of the thread and new-thread screens. Typed text and the turn go
 * straight into the composer, while saving, renaming and resolving go through the session's
 * composer flows, which report whether they succeeded. Focus is then set to fit the resulting
 * state, so a refused save, rename or resolve leaves it where it was.
 */
#include "Features/Overlay/Commands/Thread/ThreadCommands.h"

#include "Features/Overlay/Commands/OverlayCommands.h"
#include "Features/Overlay/Commands/OverlayFocus.h"
#include "Features/Overlay/Session/Composer/ThreadComposer.h"
#include "Features/Overlay/Session/Flows/ComposerFlows.h"
#include "Features/Overlay/Session/Flows/NavigationFlows.h"
#include "Features/Overlay/Session/Navigation/ThreadNavigation.h"
#include "Features/Overlay/Session/OverlaySession.h"
#include "Features/Overlay/Session/OverlayStatusLine.h"
#include "Features/Overlay/Session/Places/PlacesEditor.h"
#include "Features/Overlay/Session/Tags/TagEditor.h"

namespace vorla {

ThreadCommands::ThreadCommands(OverlaySession& session, OverlayFocus& focus)
    : m_session(&session)
    , m_focus(&focus) {}

void ThreadCommands::setTitleInput(const OverlayTextInput& input) {
    m_session->composer().setTitleInput(input);
}

void ThreadCommands::setStatusInput(const OverlayTextInput& input) {
    m_session->composer().setStatusInput(input);
}

void ThreadCommands::setTurn(ThreadTurn turn) {
    m_session->composer().setTurn(turn);
}

void ThreadCommands::finishTitleEditing() {
    if (m_session->composerFlows().renameThread()) {
        m_focus->setField(OverlayCommands(*m_session, *m_focus).composerFocus());
    }
}

void ThreadCommands::cancelTitleEditing() {
    const std::optional<WorkThread> open = m_session->thread();
    // An open thread supplies its own stored title. Without one, the composer's title from before
    // the edit is used.
    const QString saved = open ? open->title : m_session->composer().titleBeforeEditing();
    m_session->composer().setTitleInput(OverlayTextInput::caretAtEnd(saved));
    // The error and the tag completion belong to the abandoned edit, so they are cleared along
    // with its text.
    m_session->status().setError(std::nullopt);
    m_session->tags().forget();
    m_focus->setField(OverlayCommands(*m_session, *m_focus).composerFocus());
}

void ThreadCommands::useTitleAsStatus() {
    m_session->composerFlows().useTitleAsStatus();
    m_focus->setField(OverlayField::status);
}

bool ThreadCommands::canSave() const {
    return m_session->composerFlows().canSave();
}

void ThreadCommands::save(Dismissal dismissal) {
    if (!m_session->composerFlows().saveStatus(m_session->services().clock.now())) {
        return;
    }
    // A notified thread that the save let open stays on screen.
    const ThreadNavigation& navigation = m_session->navigation();
    // The revision is read before the pending notification resumes and compared afterwards. If it
    // goes from 4 to 5, the notification has navigated, and the overlay is not dismissed even
    // though the caller asked for it.
    const qint64 revision = navigation.notificationNavigationRevision();
    m_session->navigationFlows().resumePendingNotification();
    if (dismissal == Dismissal::dismiss && revision == navigation.notificationNavigationRevision()) {
        m_session->services().onDismiss(false);
    }
    // Asked this late because the save or the resumed notification may have changed the screen.
    const bool onList = m_session->screen().kind() == OverlayScreen::Kind::list;
    m_focus->setField(onList ? OverlayField::search : OverlayField::status);
}

void ThreadCommands::resolve() {
    if (m_session->composerFlows().resolveThread(m_session->services().clock.now())) {
        OverlayCommands(*m_session, *m_focus).focusCurrentSurface();
    }
}

void ThreadCommands::removeReminder() {
    // A refused change says why on the error line.
    (void)m_session->composerFlows().setReminder(std::nullopt);
}

// An empty time lifts the snooze; the result is dropped for the same reason as in
// removeReminder().
void ThreadCommands::removeSnooze() {
    (void)m_session->composerFlows().snoozeThread(std::nullopt, m_session->services().clock.now());
}

void ThreadCommands::askToDeleteThread() {
    // This just raises the question; nothing is deleted here.
    m_session->setConfirmation(OverlayConfirmation::deleteThread);
}

void ThreadCommands::restoreDraft(UndoDirection direction) {
    // Nothing to restore once an editor keeps undo to itself: the button then does nothing.
    (void)m_session->composerFlows().stepDraft(direction);
}

void ThreadCommands::openStatusLink(const QUrl& url) {
    m_session->navigationFlows().followLink(url);
}

void ThreadCommands::resetComposer() {
    // The reset comes first, so the focus is chosen from the state it leaves. With the Places
    // panel showing, the keyboard goes where that panel wants it, otherwise to the composer's own
    // choice.
    m_session->composerFlows().resetComposer();
    const OverlayCommands commands(*m_session, *m_focus);
    m_focus->setField(m_session->isShowing(OverlayTool::Panel::places) ? m_session->places().placesFocus()
                                                                       : commands.composerFocus());
}

} // namespace vorla

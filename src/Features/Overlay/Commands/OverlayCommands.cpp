#include "Features/Overlay/Commands/OverlayCommands.h"

#include "Features/Overlay/Commands/OverlayFocus.h"
#include "Features/Overlay/Session/Composer/ThreadComposer.h"
#include "Features/Overlay/Session/Flows/ComposerFlows.h"
#include "Features/Overlay/Session/Flows/HistoryFlows.h"
#include "Features/Overlay/Session/Flows/NavigationFlows.h"
#include "Features/Overlay/Session/Flows/PlacesFlows.h"
#include "Features/Overlay/Session/History/HistoryEditor.h"
#include "Features/Overlay/Session/List/OverlayList.h"
#include "Features/Overlay/Session/Navigation/ThreadNavigation.h"
#include "Features/Overlay/Session/OverlaySession.h"
#include "Features/Overlay/Session/OverlayStatusLine.h"
#include "Features/Overlay/Session/Places/PlaceEditorDraft.h"
#include "Features/Overlay/Session/Places/PlacesEditor.h"
#include "Features/Overlay/Session/Tags/TagEditor.h"
#include "Foundation/Unicode.h"

#include <algorithm>

namespace vorla {

OverlayCommands::OverlayCommands(OverlaySession& session, OverlayFocus& focus)
    : m_session(&session)
    , m_focus(&focus) {}

std::optional<OverlayField> OverlayCommands::composerFocus() const {
    return m_session->composer().canCompose() ? std::optional<OverlayField>(OverlayField::status)
                                              : std::nullopt;
}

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

void OverlayCommands::open(const QUuid& id) {
    m_session->navigationFlows().openThread(id);
    m_focus->setField(composerFocus());
}

void OverlayCommands::create() {
    m_session->navigationFlows().createThread();
    m_focus->setField(OverlayField::status);
}

void OverlayCommands::toggleResolvedThreads() {
    m_session->list().toggleResolvedThreads();
    m_focus->setField(OverlayField::search);
}

void OverlayCommands::toggleSnoozedThreads() {
    m_session->list().toggleSnoozedThreads();
    m_focus->setField(OverlayField::search);
}

void OverlayCommands::showPlaces() {
    m_session->placesFlows().showPlaces();
    m_focus->setField(m_session->places().placesFocus());
}

void OverlayCommands::showHistory() {
    if (m_session->screen().kind() == OverlayScreen::Kind::list && m_session->list().selectedID()) {
        open(*m_session->list().selectedID());
    }
    m_session->historyFlows().showHistory();
    m_focus->setField(std::nullopt);
}

void OverlayCommands::showReminderEditor() {
    m_session->setTool(OverlayTool::reminder());
}

void OverlayCommands::showSnoozeEditor() {
    m_session->setTool(OverlayTool::snooze());
}

void OverlayCommands::closeDateEditor() {
    m_session->status().setError(std::nullopt);
    m_session->setTool(std::nullopt);
    focusCurrentSurface();
}

void OverlayCommands::showTagPicker() {
    if (!m_session->thread() && m_session->screen().kind() != OverlayScreen::Kind::create) {
        return;
    }
    m_focus->setField(std::nullopt);
    m_session->setTool(OverlayTool::tags());
}

void OverlayCommands::closeTagPicker() {
    m_session->setTool(std::nullopt);
    m_focus->setField(composerFocus());
}

void OverlayCommands::finishTitleEditing() {
    if (m_session->composerFlows().renameThread()) {
        m_focus->setField(composerFocus());
    }
}

void OverlayCommands::cancelTitleEditing() {
    const std::optional<WorkThread> open = m_session->thread();
    const QString saved = open ? open->title : m_session->composer().titleBeforeEditing();
    m_session->composer().setTitleInput(OverlayTextInput::caretAtEnd(saved));
    m_session->status().setError(std::nullopt);
    m_session->tags().forget();
    m_focus->setField(composerFocus());
}

void OverlayCommands::save(Dismissal dismissal) {
    if (!m_session->composerFlows().saveStatus(m_session->services().clock.now())) {
        return;
    }
    // A notified thread that the save let open stays on screen.
    const ThreadNavigation& navigation = m_session->navigation();
    const qint64 revision = navigation.notificationNavigationRevision();
    m_session->navigationFlows().resumePendingNotification();
    if (dismissal == Dismissal::dismiss && revision == navigation.notificationNavigationRevision()) {
        m_session->services().onDismiss(false);
    }
    const bool onList = m_session->screen().kind() == OverlayScreen::Kind::list;
    m_focus->setField(onList ? OverlayField::search : OverlayField::status);
}

void OverlayCommands::resolve() {
    if (m_session->composerFlows().resolveThread(m_session->services().clock.now())) {
        focusCurrentSurface();
    }
}

void OverlayCommands::requestStatusDeletion() {
    if (m_session->history().canDeleteStatus() && !m_session->isToolOpen(OverlayTool::Kind::historyEditor)) {
        m_session->setConfirmation(OverlayConfirmation::deleteStatus);
    }
}

void OverlayCommands::back() {
    if (m_session->isShowing(OverlayTool::Panel::history)) {
        backFromHistory();
        return;
    }
    if (m_session->isToolOpen(OverlayTool::Kind::placeEditor)) {
        cancelReference();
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
    if (m_session->list().query().showingSnoozed()) {
        toggleSnoozedThreads();
    } else if (m_session->list().query().showingResolved()) {
        toggleResolvedThreads();
    } else {
        m_session->services().onDismiss(true);
    }
}

void OverlayCommands::dismissTool() {
    if (m_session->isShowing(OverlayTool::Panel::dateEditor)) {
        closeDateEditor();
    } else if (m_session->isToolOpen(OverlayTool::Kind::tags)) {
        closeTagPicker();
    } else if (m_session->tool()) {
        back();
    }
}

void OverlayCommands::answer(Answer answer) {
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

void OverlayCommands::reportGoneThread() {
    m_session->status().attempt([]() -> std::expected<void, ThreadStoreError> {
        return std::unexpected(ThreadStoreError::Kind::threadNotFound);
    });
}

void OverlayCommands::backFromHistory() {
    if (m_session->isToolOpen(OverlayTool::Kind::historyEditor) && m_session->history().hasChanges()) {
        m_session->setConfirmation(OverlayConfirmation::discardHistory);
        return;
    }
    m_session->navigationFlows().goBack();
    m_focus->setField(m_session->isShowing(OverlayTool::Panel::history) ? std::nullopt : composerFocus());
}

void OverlayCommands::backFromThread() {
    // An edited title is saved on the way out; when the store refuses it, the user stays to fix it.
    if (m_session->thread() && !m_session->composerFlows().renameThread()) {
        m_focus->setField(OverlayField::title);
        return;
    }
    m_session->navigationFlows().goBack();
    focusCurrentSurface();
}

void OverlayCommands::cancelReference() {
    if (m_session->places().hasPlaceEditorChanges()) {
        m_session->setConfirmation(OverlayConfirmation::discardPlace);
    } else {
        m_session->placesFlows().closePlaceEditor();
    }
}

void OverlayCommands::addReference() {
    // A Place that cannot be applied keeps its editor open with the reason on the error line.
    (void)m_session->placesFlows().savePlace();
}

void OverlayCommands::deleteEditedReference() {
    const PlaceEditorDraft* draft = m_session->places().placeEditor();
    if (draft == nullptr || !draft->placeID()) {
        return;
    }
    if (m_session->placesFlows().removePlace(*draft->placeID())) {
        m_session->placesFlows().closePlaceEditor();
        m_focus->setField(m_session->places().placesFocus());
    }
}

void OverlayCommands::removeReference(const QUuid& id) {
    m_session->placesFlows().removePlace(id);
    const QList<ThreadReference> shown = m_session->places().displayedPlaces();
    const bool stillShown =
        std::ranges::any_of(shown, [&id](const ThreadReference& place) { return place.id == id; });
    m_focus->setField(stillShown ? OverlayField::placeRow(id) : m_session->places().placesFocus());
}

} // namespace vorla

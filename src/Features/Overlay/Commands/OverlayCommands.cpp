#include "Features/Overlay/Commands/OverlayCommands.h"

#include "Features/Overlay/Commands/OverlayFocus.h"
#include "Features/Overlay/Session/OverlaySession.h"
#include "Features/Overlay/Session/PlaceEditorDraft.h"
#include "Foundation/Unicode.h"

#include <algorithm>

namespace vorla {

OverlayCommands::OverlayCommands(OverlaySession& session, OverlayFocus& focus)
    : m_session(&session)
    , m_focus(&focus) {}

std::optional<OverlayField> OverlayCommands::composerFocus() const {
    return m_session->canCompose() ? std::optional<OverlayField>(OverlayField::status) : std::nullopt;
}

void OverlayCommands::focusCurrentSurface() {
    if (const PlaceEditorDraft* draft = m_session->placeEditor()) {
        // A new Place starts in its value; a Place with a value but no title, and a thread link (edited only
        // by its title), start in the title.
        const bool titleFirst = draft->targetThreadID().has_value() ||
                                (unicode::isBlank(draft->label()) && !unicode::isBlank(draft->value()));
        m_focus->setField(titleFirst ? OverlayField::referenceLabel : OverlayField::referenceValue);
        return;
    }
    if (m_session->isEditingHistory()) {
        m_focus->setField(OverlayField::historyStatus);
        return;
    }
    if (m_session->tool()) {
        m_focus->setField(m_session->isShowingPlaces() ? m_session->placesFocus() : std::nullopt);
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
        const bool ticketPrefilled = !m_session->draftReferences().isEmpty() &&
                                     m_session->titleInput().text.endsWith(QStringLiteral(": "));
        m_focus->setField(ticketPrefilled ? OverlayField::title : OverlayField::status);
        return;
    }
}

void OverlayCommands::open(const QUuid& id) {
    m_session->open(id, false);
    m_focus->setField(composerFocus());
}

void OverlayCommands::create() {
    m_session->create();
    m_focus->setField(OverlayField::status);
}

void OverlayCommands::toggleResolvedThreads() {
    m_session->toggleResolvedThreads();
    m_focus->setField(OverlayField::search);
}

void OverlayCommands::toggleSnoozedThreads() {
    m_session->toggleSnoozedThreads();
    m_focus->setField(OverlayField::search);
}

void OverlayCommands::showPlaces() {
    m_session->showPlaces();
    m_focus->setField(m_session->placesFocus());
}

void OverlayCommands::showHistory() {
    if (m_session->screen().kind() == OverlayScreen::Kind::list && m_session->selectedID()) {
        open(*m_session->selectedID());
    }
    m_session->showHistory();
    m_focus->setField(std::nullopt);
}

void OverlayCommands::showReminderEditor() {
    m_session->setTool(OverlayTool::reminder());
}

void OverlayCommands::showSnoozeEditor() {
    m_session->setTool(OverlayTool::snooze());
}

void OverlayCommands::showTagPicker() {
    if (!m_session->thread() && !m_session->isCreating()) {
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
    if (m_session->commitTitle()) {
        m_focus->setField(composerFocus());
    }
}

void OverlayCommands::cancelTitleEditing() {
    const std::optional<WorkThread> open = m_session->thread();
    const QString saved = open ? open->title : m_session->titleBeforeEditing();
    m_session->setTitleInput(OverlayTextInput::caretAtEnd(saved));
    m_session->setError(std::nullopt);
    m_session->endTagCycle();
    m_session->setDismissedCompletion(std::nullopt);
    m_focus->setField(composerFocus());
}

void OverlayCommands::save(Dismissal dismissal) {
    if (!m_session->saveUpdate(dismissal == Dismissal::dismiss)) {
        return;
    }
    const bool onList = m_session->screen().kind() == OverlayScreen::Kind::list;
    m_focus->setField(onList ? OverlayField::search : OverlayField::status);
}

void OverlayCommands::resolve() {
    if (m_session->resolve(m_session->services().clock.now())) {
        focusCurrentSurface();
    }
}

void OverlayCommands::requestStatusDeletion() {
    if (m_session->canDeleteHistoryStatus() && !m_session->isEditingHistory()) {
        m_session->setConfirmation(OverlayConfirmation::deleteStatus);
    }
}

void OverlayCommands::back() {
    if (m_session->isShowingHistory()) {
        backFromHistory();
        return;
    }
    if (m_session->isEditingPlace()) {
        cancelReference();
        return;
    }
    if (m_session->isShowingPlaces()) {
        m_session->back();
        m_focus->setField(composerFocus());
        return;
    }
    if (m_session->screen().kind() != OverlayScreen::Kind::list) {
        backFromThread();
        return;
    }
    if (m_session->showingSnoozed()) {
        toggleSnoozedThreads();
    } else if (m_session->showingResolved()) {
        toggleResolvedThreads();
    } else {
        m_session->services().onDismiss(true);
    }
}

void OverlayCommands::backFromHistory() {
    if (m_session->isEditingHistory() && m_session->hasHistoryChanges()) {
        m_session->setConfirmation(OverlayConfirmation::discardHistory);
        return;
    }
    m_session->back();
    m_focus->setField(m_session->isShowingHistory() ? std::nullopt : composerFocus());
}

void OverlayCommands::backFromThread() {
    // An edited title is saved on the way out; when the store refuses it, the user stays to fix it.
    if (m_session->thread() && !m_session->commitTitle()) {
        m_focus->setField(OverlayField::title);
        return;
    }
    m_session->back();
    focusCurrentSurface();
}

void OverlayCommands::cancelReference() {
    if (m_session->hasReferenceChanges()) {
        m_session->setConfirmation(OverlayConfirmation::discardPlace);
    } else {
        m_session->closePlaceEditor();
    }
}

void OverlayCommands::addReference() {
    m_session->addReference();
}

void OverlayCommands::deleteEditedReference() {
    const PlaceEditorDraft* draft = m_session->placeEditor();
    if (draft == nullptr || !draft->referenceID()) {
        return;
    }
    if (m_session->removeReference(*draft->referenceID())) {
        m_session->closePlaceEditor();
        m_focus->setField(m_session->placesFocus());
    }
}

void OverlayCommands::removeReference(const QUuid& id) {
    m_session->removeReference(id);
    const QList<ThreadReference> shown = m_session->displayedPlaces();
    const bool stillShown =
        std::ranges::any_of(shown, [&id](const ThreadReference& place) { return place.id == id; });
    m_focus->setField(stillShown ? OverlayField::referenceRow(id) : m_session->placesFocus());
}

} // namespace vorla

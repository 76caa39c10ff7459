/*
 * Edits the Places of the open or new thread in a draft list kept by the places editor. Removing,
 * restoring, moving, linking and saving an edited Place share one path: copy or compute a changed
 * list, then hand it to updatePlacesDraft(), which records the previous draft with the composer
 * before replacing it. Pasting tries a thread link first and ordinary Places second, and on the
 * list screen it goes through NavigationFlows::createThread(), which must run before the draft is
 * filled because it drops drafts. Activating a Place leaves the draft alone and passes on to
 * navigation, the URL opener or the pasteboard.
 */
#include "Features/Overlay/Session/Flows/PlacesFlows.h"

#include "Features/Overlay/Session/Composer/ThreadComposer.h"
#include "Features/Overlay/Session/Flows/NavigationFlows.h"
#include "Features/Overlay/Session/OverlaySessionServices.h"
#include "Features/Overlay/Session/OverlayStage.h"
#include "Features/Overlay/Session/OverlayStatusLine.h"
#include "Features/Overlay/Session/Places/PlaceEditorDraft.h"
#include "Features/Overlay/Session/Places/PlacesEditor.h"
#include "Features/Places/ClipboardPlaces.h"
#include "Features/Places/TicketLink.h"
#include "Features/Threads/ThreadLink.h"

#include <algorithm>
#include <memory>

namespace vorla {

namespace {

// Gives -1 when no Place has the id, so callers test the sign before using the result as a
// position.
qsizetype placeIndex(const QList<ThreadReference>& places, const QUuid& id) {
    const auto found = std::ranges::find(places, id, &ThreadReference::id);
    return found == places.end() ? -1 : std::distance(places.begin(), found);
}

// Compares content instead of ids, so a pasted Place counts as present even when the draft holds
// it under another id.
bool holdsSameContent(const QList<ThreadReference>& places, const ThreadReference& place) {
    return std::ranges::any_of(
        places, [&place](const ThreadReference& other) { return other.hasSameContent(place); });
}

} // namespace

PlacesFlows::PlacesFlows(const SessionParts& parts, NavigationFlows& navigation)
    : m_parts(parts)
    , m_navigation(navigation) {}

void PlacesFlows::updatePlacesDraft(const QList<ThreadReference>& places, const QString& actionName) {
    PlacesEditor& editor = m_parts.places;
    // An unchanged list ends here, so it adds no empty step to the draft history and leaves any
    // error or notice standing.
    if (places == editor.draftPlaces()) {
        return;
    }
    // Must come before setDraftPlaces(), or the step would hold the new Places and taking it back
    // would change nothing.
    m_parts.composer.recordDraftStep(actionName, editor.placesDraft(), false);
    editor.setDraftPlaces(places);
    m_parts.status.setError(std::nullopt);
    m_parts.status.setNotice(std::nullopt);
}

void PlacesFlows::restorePlace(const QUuid& placeID) {
    const std::optional<WorkThread> open = m_parts.stage.thread();
    if (!m_parts.composer.canCompose() || !open) {
        return;
    }
    // The Place is taken from the thread's saved references, so one that was added to the draft
    // and removed before saving cannot come back this way.
    const QList<ThreadReference>& saved = open->references;
    const auto restored = std::ranges::find(saved, placeID, &ThreadReference::id);
    QList<ThreadReference> draft = m_parts.places.draftPlaces();
    if (restored == saved.end() || placeIndex(draft, placeID) >= 0) {
        return;
    }
    // Back where it is shown struck out: after the Places still kept that are shown before it.
    qsizetype position = 0;
    // With A, B, C, D shown and B and C removed, the draft is A, D. Restoring C counts A, skips B
    // and stops at C, so position is 1 and the draft becomes A, C, D.
    for (const ThreadReference& shown : m_parts.places.displayedPlaces()) {
        if (shown.id == placeID) {
            break;
        }
        if (placeIndex(draft, shown.id) >= 0) {
            ++position;
        }
    }
    draft.insert(position, *restored);
    updatePlacesDraft(draft, QStringLiteral("Restore Place"));
}

void PlacesFlows::resetPlaces() {
    PlacesEditor& editor = m_parts.places;
    // An open Place editor blocks the reset, because savePlace() would afterwards apply its input
    // to a draft that no longer exists.
    if (!m_parts.composer.canCompose() || m_parts.stage.isToolOpen(OverlayTool::Kind::placeEditor) ||
        !editor.hasPlacesChanges()) {
        return;
    }
    // Does the work of updatePlacesDraft() by hand, since the draft is dropped altogether instead
    // of being replaced by another list. The step is again recorded first, while placesDraft()
    // still returns what is being given up.
    m_parts.composer.recordDraftStep(QStringLiteral("Reset Places changes"), editor.placesDraft(), false);
    editor.setDraft(std::nullopt);
    m_parts.status.setError(std::nullopt);
    m_parts.status.setNotice(OverlayNotice::make(QStringLiteral("Places changes reset."), true));
}

bool PlacesFlows::removePlace(const QUuid& placeID) {
    QList<ThreadReference> draft = m_parts.places.draftPlaces();
    if (!m_parts.composer.canCompose() || placeIndex(draft, placeID) < 0) {
        return false;
    }
    // The saved references stay untouched, which is what lets restorePlace() find a removed Place
    // again.
    draft.removeIf([&placeID](const ThreadReference& place) { return place.id == placeID; });
    updatePlacesDraft(draft, QStringLiteral("Remove Place"));
    return true;
}

void PlacesFlows::movePlace(const QUuid& placeID, qsizetype offset) {
    QList<ThreadReference> draft = m_parts.places.draftPlaces();
    const qsizetype index = placeIndex(draft, placeID);
    if (!m_parts.composer.canCompose() || index < 0) {
        return;
    }
    // The found index proves the draft is not empty, so the upper bound is at least 0. Moving the
    // last of three Places down by one clamps 3 to 2; the list stays equal and updatePlacesDraft()
    // records no step.
    draft.move(index, std::clamp<qsizetype>(index + offset, 0, draft.size() - 1));
    updatePlacesDraft(draft, QStringLiteral("Move Place"));
}

void PlacesFlows::showPlaces() {
    // A new thread has no stored thread yet but does have a Places draft, so the create screen
    // passes without one.
    if (m_parts.stage.screen().kind() != OverlayScreen::Kind::create && !m_parts.stage.thread()) {
        return;
    }
    m_parts.stage.setTool(OverlayTool::places());
    m_parts.status.setError(std::nullopt);
}

void PlacesFlows::showPlaceEditor(const std::optional<ThreadReference>& place) {
    if (!m_parts.composer.canCompose()) {
        return;
    }
    // The draft is held through a shared pointer, so a copy of the tool, such as the one
    // followThread() keeps for the way back, can still refer to the same input.
    m_parts.stage.setTool(OverlayTool::placeEditor(std::make_shared<PlaceEditorDraft>(place)));
    m_parts.status.setError(std::nullopt);
}

// Steps back to the Places tool instead of closing it. The check keeps a call made while another
// tool is open from replacing that tool.
void PlacesFlows::closePlaceEditor() {
    if (!m_parts.stage.isToolOpen(OverlayTool::Kind::placeEditor)) {
        return;
    }
    m_parts.stage.setTool(OverlayTool::places());
    m_parts.status.setError(std::nullopt);
}

bool PlacesFlows::savePlace() {
    PlacesEditor& editor = m_parts.places;
    const PlaceEditorDraft* draft = editor.placeEditor();
    if (!m_parts.composer.canCompose() || draft == nullptr) {
        return false;
    }
    // A thread link that cannot be linked keeps the editor open with the reason on the error line.
    if (editor.recognizeThreadInPlaceEditor() && !draft->targetThreadID()) {
        return false;
    }
    // An error from applying the editor leaves the lambda before the draft is touched or the
    // editor closed, so the user's input survives for another try.
    return m_parts.status.attempt([&]() -> std::expected<void, ThreadStoreError> {
        const auto applied = editor.applyPlaceEditor(m_parts.services.clock.now());
        if (!applied) {
            return std::unexpected(applied.error());
        }
        // The edited Place has left the draft: nothing to apply the editor to, so it stays open.
        if (!*applied) {
            return {};
        }
        editor.setPreferredPlaceID((*applied)->placeID);
        // An edit that changes nothing records no step here, yet the editor still closes. Closing
        // comes last because it replaces the tool that holds the editor's draft; do not read draft
        // after it.
        updatePlacesDraft((*applied)->places, (*applied)->actionName);
        closePlaceEditor();
        return {};
    });
}

// True means the text was dealt with, even if nothing was added; false means it was not taken as
// Places.
bool PlacesFlows::pastePlaces(const QString& text, TicketTitle ticketTitle, Date date) {
    if (pasteThreadLink(text, date)) {
        return true;
    }
    const OverlayStage& stage = m_parts.stage;
    if (stage.isToolOpen(OverlayTool::Kind::placeEditor) || stage.isShowing(OverlayTool::Panel::history)) {
        return false;
    }
    const OverlayScreen::Kind screen = stage.screen().kind();
    // A new thread takes pasted Places only into its open Places tool.
    if (screen == OverlayScreen::Kind::create && !stage.isToolOpen(OverlayTool::Kind::places)) {
        return false;
    }
    const QList<ThreadReference> pasted = ClipboardPlaces::references(text, date);
    if (pasted.isEmpty()) {
        return false;
    }
    ThreadComposer& composer = m_parts.composer;
    PlacesEditor& editor = m_parts.places;
    if (screen == OverlayScreen::Kind::list) {
        // Has to precede setDraftPlaces(), since it drops the Places draft. It also titles the new
        // thread with the search text, so the ticket's title is used below only when that text was
        // blank.
        m_navigation.createThread();
        // The new thread's first draft: nothing to take back yet.
        editor.setDraftPlaces(pasted);
        if (ticketTitle == TicketTitle::prefill && composer.titleInput().text.isEmpty()) {
            if (const std::optional<QString> title = TicketLink::suggestedTitle(text)) {
                composer.setTitleInput(OverlayTextInput::caretAtEnd(*title));
            }
        }
        m_parts.status.cue(SoundCue::placesImported);
        return true;
    }
    if (!composer.canCompose()) {
        return false;
    }
    QList<ThreadReference> draft = editor.draftPlaces();
    const qsizetype before = draft.size();
    // Each Place is checked against the growing draft, so repeats within one paste are dropped
    // too: pasting B, B, A into a draft of A gives A, B.
    for (const ThreadReference& place : pasted) {
        if (!holdsSameContent(draft, place)) {
            draft.append(place);
        }
    }
    // Everything pasted was already there: the paste still counts as handled, but without a step
    // or a sound.
    if (draft.size() == before) {
        return true;
    }
    updatePlacesDraft(draft, QStringLiteral("Import Places"));
    m_parts.status.cue(SoundCue::placesImported);
    // With the Places tool closed, the thread's Places control shows that Places arrived.
    if (!stage.isToolOpen(OverlayTool::Kind::places)) {
        editor.notePaste();
    }
    return true;
}

// Once the text is recognized as a thread link the answer is true, even when linking is refused,
// so pastePlaces() does not go on to import the same text as an ordinary Place.
bool PlacesFlows::pasteThreadLink(const QString& text, Date date) {
    const OverlayStage& stage = m_parts.stage;
    if (stage.tool() && !stage.isToolOpen(OverlayTool::Kind::places)) {
        return false;
    }
    const std::optional<QUuid> targetID = ThreadLink::targetID(text);
    if (!targetID) {
        return false;
    }
    OverlayStatusLine& status = m_parts.status;
    PlacesEditor& editor = m_parts.places;
    const std::optional<WorkThread> target = editor.linkableThread(*targetID, std::nullopt);
    if (!target) {
        // Over the composer the reason shows briefly; the Places tool has its own error line.
        if (!stage.tool()) {
            // The reason is read from the error line before that line is cleared.
            status.setNotice(OverlayNotice::make(status.error().value_or(QString())));
            status.setError(std::nullopt);
        }
        status.cue(SoundCue::error);
        return true;
    }
    // Switching to the new thread comes before the draft is read below, because createThread()
    // drops the old one.
    if (stage.screen().kind() == OverlayScreen::Kind::list) {
        m_navigation.createThread();
    }
    if (!m_parts.composer.canCompose()) {
        return true;
    }
    const ThreadReference place(QUuid::createUuid(), QString(), target->displayTitle(), std::nullopt,
                                target->id, date);
    QList<ThreadReference> places = editor.draftPlaces();
    places.append(place);
    updatePlacesDraft(places, QStringLiteral("Link Thread"));
    editor.setPreferredPlaceID(place.id);
    // Set after updatePlacesDraft(), which clears the notice.
    status.setNotice(OverlayNotice::make(QStringLiteral("Thread linked"), true));
    status.cue(SoundCue::placesImported);
    if (!stage.isShowing(OverlayTool::Panel::places)) {
        editor.notePaste();
    }
    return true;
}

void PlacesFlows::activatePlace(const ThreadReference& place) {
    // A removed Place may still be shown struck out; choosing it does nothing until it is
    // restored.
    if (m_parts.places.isPlaceRemoved(place.id)) {
        return;
    }
    if (place.targetThreadID) {
        m_navigation.followPlace(place);
    } else if (const std::optional<QUrl> url = place.url()) {
        m_parts.places.openPlaceURL(*url);
    } else {
        copyPlaceValue(place);
    }
}

void PlacesFlows::copyPlaceValue(const ThreadReference& place) {
    if (m_parts.places.isPlaceRemoved(place.id)) {
        return;
    }
    if (place.targetThreadID) {
        // copyThread() reports success or a failed copy on the status line itself, so its result
        // is not needed. If the store no longer has the thread, nothing is copied and the status
        // line stays as it is.
        m_navigation.copyThread(place.targetThreadID);
    } else {
        m_parts.places.copyPlaceValue(place);
    }
}

} // namespace vorla

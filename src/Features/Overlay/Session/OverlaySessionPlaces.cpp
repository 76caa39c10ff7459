// The Places tool and the Place editor: adding, editing, moving, removing and pasting Places, all of them
// changes to the composer's Places draft that the draft history can take back until the composer is saved.

#include "Features/Overlay/Session/OverlaySession.h"
#include "Features/Overlay/Session/OverlaySessionState.h"
#include "Features/Overlay/Session/PlaceEditorDraft.h"
#include "Features/Places/ClipboardPlaces.h"
#include "Features/Places/TicketLink.h"
#include "Features/Threads/ThreadStore.h"
#include "Foundation/Unicode.h"

#include <algorithm>
#include <array>
#include <memory>

namespace vorla {

namespace {

// Automatic first, then every icon in turn.
constexpr std::array<std::optional<PlaceIcon>, 8> iconCycle{
    std::nullopt,    PlaceIcon::document, PlaceIcon::conversation, PlaceIcon::design,
    PlaceIcon::code, PlaceIcon::folder,   PlaceIcon::checklist,    PlaceIcon::meeting,
};

// Gives -1 when the Place is not in the list, which callers read as a Place that has left the
// draft.
qsizetype indexOfPlace(const QList<ThreadReference>& places, const QUuid& id) {
    const auto found =
        std::ranges::find_if(places, [&id](const ThreadReference& place) { return place.id == id; });
    return found == places.end() ? -1 : std::distance(places.begin(), found);
}

// Adding and pasting both use this to keep a second Place with the same content out of the draft.
bool holdsSameContent(const QList<ThreadReference>& places, const ThreadReference& place) {
    return std::ranges::any_of(
        places, [&place](const ThreadReference& other) { return other.hasSameContent(place); });
}

} // namespace

void OverlaySession::showPlaces() {
    if (!isCreating() && !thread()) {
        return;
    }
    setTool(Tool::places());
    setError(std::nullopt);
}

// Without a reference the editor starts a new Place; with one, its ID later ties the editor to
// that entry of the draft.
void OverlaySession::showReferenceEditor(const std::optional<ThreadReference>& reference) {
    if (!canCompose()) {
        return;
    }
    setTool(Tool::placeEditor(std::make_shared<PlaceEditorDraft>(reference)));
    setError(std::nullopt);
}

// Compares the editor with the Place as it stands in the draft now, not as it was when the editor
// opened. For a new Place, or one that has left the draft, the baseline is blank text, no icon and
// no target thread.
bool OverlaySession::hasReferenceChanges() const {
    const PlaceEditorDraft* editor = placeEditor();
    if (editor == nullptr) {
        return false;
    }
    const QList<ThreadReference> draft = draftReferences();
    const qsizetype index = editor->referenceID() ? indexOfPlace(draft, *editor->referenceID()) : -1;
    const std::optional<ThreadReference> edited = index >= 0 ? std::optional(draft.at(index)) : std::nullopt;
    // As typed: a new Place whose label is a single space already has changes.
    return !unicode::canonicallyEqual(editor->label(), edited ? edited->label : QString()) ||
           !unicode::canonicallyEqual(editor->value(),
                                      edited ? edited->value.value_or(QString()) : QString()) ||
           editor->icon() != (edited ? edited->icon : std::nullopt) ||
           editor->targetThreadID() != (edited ? edited->targetThreadID : std::nullopt);
}

// A Place that links to a thread keeps its icon; for others the choice moves one step through
// iconCycle.
void OverlaySession::cycleReferenceIcon() {
    PlaceEditorDraft* editor = placeEditor();
    if (editor == nullptr || editor->targetThreadID()) {
        return;
    }
    // Relies on iconCycle holding each value the editor can have. A value missing there would
    // yield end(), and stepping past that is undefined, so a new icon must be added to the array
    // too.
    const auto current = std::ranges::find(iconCycle, editor->icon());
    // After the last entry, meeting, the cycle starts again at the automatic icon.
    const auto next = std::next(current) == iconCycle.end() ? iconCycle.begin() : std::next(current);
    editor->setIcon(*next);
}

// Applies the open editor to the Places draft, as a new entry or in place of the edited one, and
// closes the editor on success.
bool OverlaySession::addReference() {
    PlaceEditorDraft* editor = placeEditor();
    if (!canCompose() || editor == nullptr) {
        return false;
    }
    // A thread link that cannot be linked keeps the editor open with the reason on the error line.
    if (recognizeThreadInPlaceEditor() && !editor->targetThreadID()) {
        return false;
    }
    return attempt([&]() -> std::expected<void, ThreadStoreError> {
        QList<ThreadReference> draft = draftReferences();
        const qsizetype index = editor->referenceID() ? indexOfPlace(draft, *editor->referenceID()) : -1;
        const std::optional<ThreadReference> edited =
            index >= 0 ? std::optional(draft.at(index)) : std::nullopt;
        // An edited Place keeps its ID and its added time, so it remains the same entry; a new one
        // gets a fresh ID and the session clock's time.
        const ThreadReference built(edited ? edited->id : QUuid::createUuid(), editor->label(),
                                    editor->value(), editor->icon(), editor->targetThreadID(),
                                    edited ? edited->addedAt : m_services.clock.now());
        // Checked before the draft is touched, so a refused editor changes nothing and stays open.
        if (!editor->canApply()) {
            return std::unexpected(ThreadStoreError::Kind::invalidReferenceLabel);
        }
        if (!editor->referenceID()) {
            if (!holdsSameContent(draft, built)) {
                draft.append(built);
            }
        } else if (index >= 0) {
            // Written at the same index, so editing does not move the Place within the list.
            draft[index] = built;
        } else {
            // The edited Place has left the draft: nothing to apply the editor to, so it stays open.
            return {};
        }
        // placesFocus() looks for this ID in the draft, so the list focuses the row just added or
        // edited.
        m_state->setPreferredPlaceID(built.id);
        updatePlacesDraft(draft,
                          editor->referenceID() ? QStringLiteral("Edit Place") : QStringLiteral("Add Place"));
        closePlaceEditor();
        return {};
    });
}

// Returns false, with the draft unchanged, when composing is not possible or the Place is not in
// the draft.
bool OverlaySession::removeReference(const QUuid& placeID) {
    QList<ThreadReference> draft = draftReferences();
    if (!canCompose() || indexOfPlace(draft, placeID) < 0) {
        return false;
    }
    draft.removeIf([&placeID](const ThreadReference& place) { return place.id == placeID; });
    updatePlacesDraft(draft, QStringLiteral("Remove Place"));
    return true;
}

void OverlaySession::moveReference(const QUuid& placeID, qsizetype offset) {
    QList<ThreadReference> draft = draftReferences();
    const qsizetype index = indexOfPlace(draft, placeID);
    if (!canCompose() || index < 0) {
        return;
    }
    // The target is held inside the list: in a list of 4, index 3 with offset 1 stays at 3, and
    // index 1 with offset -5 goes to 0. The index found above proves the list is not empty, so the
    // upper bound cannot be negative.
    draft.move(index, std::clamp<qsizetype>(index + offset, 0, draft.size() - 1));
    updatePlacesDraft(draft, QStringLiteral("Move Place"));
}

// Returns true when the text was taken as a paste of Places or a thread link, and false when the
// caller may treat it otherwise. A thread link is tried first, even while the editor or the
// history is showing.
bool OverlaySession::pastePlaces(const QString& text, bool prefillTicketNumbers, Date date) {
    if (pasteThreadLink(text, date)) {
        return true;
    }
    if (isEditingPlace() || isShowingHistory()) {
        return false;
    }
    // A new thread takes pasted Places only into its open Places tool.
    if (isCreating() && !isToolOpen(*this, Tool::Kind::places)) {
        return false;
    }
    // Read before any screen change, so text without Places leaves the list on screen.
    const QList<ThreadReference> pasted = ClipboardPlaces::references(text, date);
    if (pasted.isEmpty()) {
        return false;
    }
    if (m_state->screen.kind() == Screen::Kind::list) {
        // Must run before the draft is set, because create() clears the Places draft.
        create();
        // The new thread's first draft: nothing to take back yet.
        setDraftReferences(pasted);
        // create() has just copied the search text into the title, so a suggested title is used
        // only when the search was blank.
        if (prefillTicketNumbers && m_state->titleInput.text.isEmpty()) {
            if (const std::optional<QString> title = TicketLink::suggestedTitle(text)) {
                setTitleInput(OverlayTextInput::caretAtEnd(*title));
            }
        }
        m_services.onSound(SoundCue::placesImported);
        return true;
    }
    // Checked only after the list case, where create() has to set up the composer first.
    if (!canCompose()) {
        return false;
    }
    QList<ThreadReference> draft = draftReferences();
    const qsizetype before = draft.size();
    // Each Place is compared with the growing draft, so repeats within the pasted text are dropped
    // as well.
    for (const ThreadReference& place : pasted) {
        if (!holdsSameContent(draft, place)) {
            draft.append(place);
        }
    }
    // Everything pasted was already there: the paste counts as handled, but makes no draft change
    // and plays no sound.
    if (draft.size() == before) {
        return true;
    }
    // The whole paste goes in as a single change, however many Places it brought.
    updatePlacesDraft(draft, QStringLiteral("Import Places"));
    m_services.onSound(SoundCue::placesImported);
    // With the Places tool closed, the thread's Places control shows that Places arrived.
    if (!isToolOpen(*this, Tool::Kind::places)) {
        m_state->raise(m_state->placesPasteRevision, &OverlaySession::placesPasteRevisionChanged);
    }
    return true;
}

} // namespace vorla

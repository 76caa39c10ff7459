/*
 * Keeps an optional draft of Places over the list saved in the stage's thread, and answers
 * questions about the two. Reads go through draftPlaces(), which falls back to the saved list, so
 * no draft means "unchanged" while an empty draft list means "all removed". setDraftPlaces() drops
 * a draft equal to the saved list, whereas setDraft() and restore() store what they are given. The
 * Place editor's own draft belongs to the stage's tool; applyPlaceEditor() only works out the
 * resulting list, and its caller has to store it. Refusals, failures and confirmations meant for
 * the user go to the status line.
 */
#include "Features/Overlay/Session/Places/PlacesEditor.h"

#include "Features/Overlay/Session/ChangedValue.h"
#include "Features/Overlay/Session/OverlaySessionServices.h"
#include "Features/Overlay/Session/OverlayStage.h"
#include "Features/Overlay/Session/OverlayStatusLine.h"
#include "Features/Overlay/Session/Pasteboard.h"
#include "Features/Overlay/Session/Places/PlaceEditorDraft.h"
#include "Features/Places/PlacePageTitles.h"
#include "Features/Places/PlaceURLs.h"
#include "Features/Threads/ThreadLink.h"
#include "Features/Threads/ThreadStore.h"
#include "Foundation/Unicode.h"

#include <QPointer>
#include <algorithm>
#include <array>
#include <memory>

namespace vorla {

namespace {

// What an error line quotes of a text the user wrote: so much that the message still fits one line of the
// Places panel, so that a megabyte of URL stays a line of message.
constexpr qsizetype quotedCharacters = 40;

// Automatic first, then every icon in turn.
constexpr std::array<std::optional<PlaceIcon>, 8> iconCycle{
    std::nullopt,    PlaceIcon::document, PlaceIcon::conversation, PlaceIcon::design,
    PlaceIcon::code, PlaceIcon::folder,   PlaceIcon::checklist,    PlaceIcon::meeting,
};

bool hasPlace(const QList<ThreadReference>& places, const QUuid& id) {
    return std::ranges::any_of(places, [&id](const ThreadReference& place) { return place.id == id; });
}

// Gives -1 for an unknown id, so callers must test the index before passing it to at().
qsizetype indexOfPlace(const QList<ThreadReference>& places, const QUuid& id) {
    const auto found = std::ranges::find(places, id, &ThreadReference::id);
    return found == places.end() ? -1 : std::distance(places.begin(), found);
}

// The web links among the Places' values, in order, repeats kept.
QList<QUrl> placeLinks(const QList<ThreadReference>& places) {
    QList<QUrl> links;
    for (const ThreadReference& place : places) {
        // A thread Place is skipped although it has a value, since that value holds the thread's
        // title and not an address.
        if (!place.targetThreadID && place.value) {
            if (const std::optional<QUrl> url = PlaceURLs::bareURL(*place.value)) {
                links.append(*url);
            }
        }
    }
    return links;
}

// Fetches in the background the page titles of the links that the new Places bring in.
void fetchNewPlaceTitles(PlacePageTitles& pageTitles, const QList<ThreadReference>& references,
                         const QList<ThreadReference>& replaced) {
    // Compares links and not Place ids: reordering or relabelling Places fetches nothing, while an
    // old Place given a new link does.
    const QList<QUrl> known = placeLinks(replaced);
    QList<QUrl> added;
    std::ranges::copy_if(placeLinks(references), std::back_inserter(added),
                         [&known](const QUrl& url) { return !known.contains(url); });
    if (!added.isEmpty()) {
        // Runs on by itself; the titles land in the shared cache.
        pageTitles.fetchMissingTitles(added);
    }
}

} // namespace

PlacesEditor::PlacesEditor(const OverlaySessionServices& services, const OverlayStage& stage,
                           OverlayStatusLine& status)
    : m_services(services)
    , m_stage(stage)
    , m_status(status) {}

QList<ThreadReference> PlacesEditor::savedPlaces() const {
    // Without an open thread the saved list is empty, so on a new thread any draft Place counts as
    // a change.
    const std::optional<WorkThread> open = m_stage.thread();
    return open ? open->references : QList<ThreadReference>();
}

QList<ThreadReference> PlacesEditor::draftPlaces() const {
    return m_draft ? *m_draft : savedPlaces();
}

void PlacesEditor::setDraft(const std::optional<QList<ThreadReference>>& draft) {
    if (assignChanged(m_draft, draft)) {
        Q_EMIT changed();
    }
}

void PlacesEditor::setDraftPlaces(const QList<ThreadReference>& places) {
    // Must run before setDraft(): draftPlaces() still returns the old list here. Afterwards every
    // new link would count as known and no title would be fetched.
    fetchNewPlaceTitles(m_services.pageTitles, places, draftPlaces());
    // With [A, B] saved and [A] as the draft, putting B back at the end gives [A, B] and the draft
    // becomes none. [B, A] stays a draft, because the order counts.
    setDraft(places == savedPlaces() ? std::nullopt : std::optional(places));
}

void PlacesEditor::setPreferredPlaceID(const std::optional<QUuid>& id) {
    if (assignChanged(m_preferredPlaceID, id)) {
        Q_EMIT changed();
    }
}

bool PlacesEditor::hasPlacesChanges() const {
    // Compares the lists instead of testing m_draft, since setDraft() can leave a draft that
    // equals the saved Places.
    return draftPlaces() != savedPlaces();
}

PlacesComparison PlacesEditor::comparison() const {
    return PlacesComparison(savedPlaces(), draftPlaces(), !m_stage.thread().has_value());
}

bool PlacesEditor::isPlaceRemoved(const QUuid& placeID) const {
    // Looks at the draft alone, so an id that was never saved also counts as removed.
    return !hasPlace(draftPlaces(), placeID);
}

QList<ThreadReference> PlacesEditor::removedPlaces() const {
    return comparison().removed();
}

QList<ThreadReference> PlacesEditor::displayedPlaces() const {
    return comparison().displayed();
}

std::optional<OverlayField> PlacesEditor::placesFocus() const {
    // A preferred Place that has left the draft is passed over but not forgotten, so it gets the
    // focus again if it returns. The fallback takes the first displayed row, which may be a
    // removed Place: with [A, B] saved and an empty draft, that is A.
    if (m_preferredPlaceID && hasPlace(draftPlaces(), *m_preferredPlaceID)) {
        return OverlayField::placeRow(*m_preferredPlaceID);
    }
    const QList<ThreadReference> shown = displayedPlaces();
    if (!shown.isEmpty()) {
        return OverlayField::placeRow(shown.first().id);
    }
    return std::nullopt;
}

PlaceEditorDraft* PlacesEditor::placeEditor() const {
    const std::optional<OverlayTool>& tool = m_stage.tool();
    return tool ? tool->placeEditorDraft() : nullptr;
}

bool PlacesEditor::hasPlaceEditorChanges() const {
    const PlaceEditorDraft* editor = placeEditor();
    if (editor == nullptr) {
        return false;
    }
    const QList<ThreadReference> draft = draftPlaces();
    const qsizetype index = editor->placeID() ? indexOfPlace(draft, *editor->placeID()) : -1;
    // A new Place, or one that has left the draft, is compared with blank fields. A missing value
    // equals an empty one, so opening a Place without a value is not yet a change.
    const std::optional<ThreadReference> edited = index >= 0 ? std::optional(draft.at(index)) : std::nullopt;
    // As typed: a new Place whose label is a single space already has changes.
    return !unicode::canonicallyEqual(editor->label(), edited ? edited->label : QString()) ||
           !unicode::canonicallyEqual(editor->value(),
                                      edited ? edited->value.value_or(QString()) : QString()) ||
           editor->icon() != (edited ? edited->icon : std::nullopt) ||
           editor->targetThreadID() != (edited ? edited->targetThreadID : std::nullopt);
}

void PlacesEditor::cyclePlaceIcon() {
    PlaceEditorDraft* editor = placeEditor();
    if (editor == nullptr || editor->targetThreadID()) {
        return;
    }
    // Every icon the editor can hold must be listed in iconCycle, because std::next needs a
    // position before the end. From meeting, the next position is the end, so the cycle wraps to
    // the automatic entry.
    const auto current = std::ranges::find(iconCycle, editor->icon());
    const auto next = std::next(current) == iconCycle.end() ? iconCycle.begin() : std::next(current);
    editor->setIcon(*next);
}

std::expected<std::optional<PlacesEditor::PlaceEdit>, ThreadStoreError>
PlacesEditor::applyPlaceEditor(Date date) const {
    const PlaceEditorDraft* editor = placeEditor();
    if (editor == nullptr || !editor->canApply()) {
        return std::unexpected(ThreadStoreError::Kind::invalidReferenceLabel);
    }
    // A copy: the method is const, and the draft changes only when the caller stores the returned
    // places.
    QList<ThreadReference> draft = draftPlaces();
    const qsizetype index = editor->placeID() ? indexOfPlace(draft, *editor->placeID()) : -1;
    const std::optional<ThreadReference> edited = index >= 0 ? std::optional(draft.at(index)) : std::nullopt;
    // An edit keeps the id and the date added, so the comparison with the saved list still sees
    // the same Place. A new Place gets a fresh id and the given date.
    const ThreadReference built(edited ? edited->id : QUuid::createUuid(), editor->label(), editor->value(),
                                editor->icon(), editor->targetThreadID(), edited ? edited->addedAt : date);
    // Asks the editor and not the index: an edited Place that has left the draft also has index
    // -1, but must not come back as a new one.
    if (!editor->placeID()) {
        // Content the draft already holds is not added again; the edit then carries the list
        // unchanged.
        if (std::ranges::none_of(
                draft, [&built](const ThreadReference& other) { return other.hasSameContent(built); })) {
            draft.append(built);
        }
        return PlaceEdit{draft, built.id, QStringLiteral("Add Place")};
    }
    if (index < 0) {
        // Nothing to apply, which callers can tell apart from the error above.
        return std::nullopt;
    }
    draft[index] = built;
    return PlaceEdit{draft, built.id, QStringLiteral("Edit Place")};
}

std::optional<WorkThread> PlacesEditor::linkableThread(const QUuid& targetID,
                                                       const std::optional<QUuid>& replacing) {
    // The checks run in order and the first that fails sets the error line. Success leaves the
    // line alone, so the caller clears an older error itself.
    const std::optional<WorkThread> target = m_services.store.thread(targetID);
    if (!target) {
        m_status.setError(QStringLiteral("This thread is no longer available."));
        return std::nullopt;
    }
    if (const std::optional<WorkThread> open = m_stage.thread(); open && open->id == targetID) {
        m_status.setError(QStringLiteral("A thread cannot link to itself."));
        return std::nullopt;
    }
    // The Place being replaced is exempt, so it can be linked again to the thread it already
    // names. An empty `replacing` differs from every id, so for a new Place the whole draft is
    // checked.
    if (std::ranges::any_of(draftPlaces(), [&](const ThreadReference& place) {
            return place.id != replacing && place.targetThreadID == targetID;
        })) {
        m_status.setError(QStringLiteral("This thread is already in Places."));
        return std::nullopt;
    }
    return target;
}

void PlacesEditor::notePaste() {
    // Counted before the signal, so that a slot reading pasteRevision() gets the new number.
    ++m_pasteRevision;
    Q_EMIT pasted();
}

bool PlacesEditor::recognizeThreadInPlaceEditor() {
    PlaceEditorDraft* draft = placeEditor();
    // Once the Place names a thread, its value is a title and is not searched for a link again.
    if (!draft || draft->targetThreadID()) {
        return false;
    }
    const std::optional<QUuid> targetID = ThreadLink::targetID(draft->value());
    if (!targetID) {
        return false;
    }
    const std::optional<WorkThread> target = linkableThread(*targetID, draft->placeID());
    if (!target) {
        // Still true, because the value was a thread link, though a refused one. The typed text
        // stays as it is, and linkableThread() has set the error line.
        return true;
    }
    draft->setTargetThreadID(target->id);
    // The id makes the link; the title is stored so that placeTitle() has a name to show once the
    // thread is gone.
    draft->setValue(target->displayTitle());
    // Back to automatic, since cyclePlaceIcon() does nothing for a thread Place and an icon picked
    // earlier could no longer be changed there.
    draft->setIcon(std::nullopt);
    m_status.setError(std::nullopt);
    return true;
}

QString PlacesEditor::placeTitle(const ThreadReference& place) const {
    // A label comes before every other name, even the linked thread's title.
    if (!place.label.isEmpty()) {
        return place.label;
    }
    if (place.targetThreadID) {
        // The linked thread's current title; the stored value only stands in once it is gone.
        if (const std::optional<WorkThread> target = m_services.store.thread(*place.targetThreadID)) {
            return target->displayTitle();
        }
        return place.value.value_or(QStringLiteral("Thread unavailable"));
    }
    if (const std::optional<QUrl> url = place.url()) {
        if (const std::optional<QString> title = m_services.pageTitles.title(*url)) {
            return *title;
        }
    }
    return PlaceURLs::shownValue(place.value.value_or(QString()));
}

bool PlacesEditor::isThreadLinkUnavailable(const ThreadReference& place) const {
    return place.targetThreadID && !m_services.store.thread(*place.targetThreadID);
}

void PlacesEditor::copyPlaceValue(const ThreadReference& place) {
    // Removed Places are still displayed, so this can be asked of one; it then does nothing and
    // shows no error.
    if (isPlaceRemoved(place.id) || place.targetThreadID || !place.value) {
        return;
    }
    if (m_services.pasteboard.copy(*place.value)) {
        m_status.setNotice(OverlayNotice::make(QStringLiteral("Value copied.")));
        m_status.cue(SoundCue::updateCopied);
    } else {
        m_status.setError(QStringLiteral("The value could not be copied. Try again."));
        m_status.cue(SoundCue::error);
    }
}

void PlacesEditor::openPlaceURL(const QUrl& url) {
    // Fully encoded, a host with non-ASCII letters reads as punycode, both in the check and in the
    // error line.
    const QString text = url.toString(QUrl::FullyEncoded);
    // A URL that is not safe to open is ignored.
    if (!PlaceURLs::openableURL(text)) {
        return;
    }
    // Dismisses only after success: on failure the overlay has to stay open to show the error
    // line.
    if (m_services.openURL(url)) {
        m_services.onDismiss(false);
    } else {
        m_status.setError(QStringLiteral("No app could open this URL: ") +
                          unicode::elidedToOneLine(text, quotedCharacters));
    }
}

void PlacesEditor::fetchPlacePageTitle(const QUrl& url) {
    m_status.setNotice(OverlayNotice::make(QStringLiteral("Fetching page title…")));
    // The overlay may be gone by the time the page answers; the cache keeps the title regardless.
    m_services.pageTitles.fetch(
        url, [status = QPointer<OverlayStatusLine>(&m_status)](const PageTitleResult& result) {
            if (!status) {
                return;
            }
            // Two levels of result: the outer one says whether the fetch worked, the inner one
            // whether the page had a title.
            if (!result) {
                status->setNotice(OverlayNotice::make(QStringLiteral("Could not fetch the page title.")));
            } else if (*result) {
                status->setNotice(OverlayNotice::make(QStringLiteral("Page title fetched.")));
            } else {
                status->setNotice(OverlayNotice::make(QStringLiteral("No page title available.")));
            }
        });
}

void PlacesEditor::restore(const Snapshot& snapshot) {
    // Uses setDraft() and not setDraftPlaces(), so that returning to old Places starts no title
    // fetch. Each call can emit changed(), so a slot may run while the preferred Place is still
    // the previous one.
    setDraft(snapshot.draft);
    setPreferredPlaceID(snapshot.preferredPlaceID);
}

} // namespace vorla

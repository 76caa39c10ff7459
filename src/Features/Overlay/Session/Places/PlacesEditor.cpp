#include "Features/Overlay/Session/Places/PlacesEditor.h"

#include "Features/Overlay/Session/ChangedValue.h"
#include "Features/Overlay/Session/Composer/ThreadComposer.h"
#include "Features/Overlay/Session/Navigation/ThreadNavigation.h"
#include "Features/Overlay/Session/OverlaySession.h"
#include "Features/Overlay/Session/Pasteboard.h"
#include "Features/Overlay/Session/Places/PlaceEditorDraft.h"
#include "Features/Places/ClipboardPlaces.h"
#include "Features/Places/PlacePageTitles.h"
#include "Features/Places/PlaceURLs.h"
#include "Features/Places/TicketLink.h"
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

qsizetype indexOfPlace(const QList<ThreadReference>& places, const QUuid& id) {
    const auto found = std::ranges::find(places, id, &ThreadReference::id);
    return found == places.end() ? -1 : std::distance(places.begin(), found);
}

bool holdsSameContent(const QList<ThreadReference>& places, const ThreadReference& place) {
    return std::ranges::any_of(
        places, [&place](const ThreadReference& other) { return other.hasSameContent(place); });
}

// The open thread's Places; empty without one.
QList<ThreadReference> savedPlaces(const OverlaySession& session) {
    const std::optional<WorkThread> open = session.thread();
    return open ? open->references : QList<ThreadReference>();
}

// The web links among the Places' values, in order, repeats kept.
QList<QUrl> placeLinks(const QList<ThreadReference>& places) {
    QList<QUrl> links;
    for (const ThreadReference& place : places) {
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
    const QList<QUrl> known = placeLinks(replaced);
    QList<QUrl> added;
    std::ranges::copy_if(placeLinks(references), std::back_inserter(added),
                         [&known](const QUrl& url) { return !known.contains(url); });
    if (!added.isEmpty()) {
        // Runs on by itself; the titles land in the shared cache.
        pageTitles.fetchMissingTitles(added);
    }
}

// The thread a link may point to from the current draft; none after setting the error line.
std::optional<WorkThread> threadLinkTarget(OverlaySession& session, const QList<ThreadReference>& places,
                                           const QUuid& targetID, const std::optional<QUuid>& replacing) {
    const std::optional<WorkThread> target = session.store().thread(targetID);
    if (!target) {
        session.setError(QStringLiteral("This thread is no longer available."));
        return std::nullopt;
    }
    if (const std::optional<WorkThread> open = session.thread(); open && open->id == targetID) {
        session.setError(QStringLiteral("A thread cannot link to itself."));
        return std::nullopt;
    }
    if (std::ranges::any_of(places, [&](const ThreadReference& place) {
            return place.id != replacing && place.targetThreadID == targetID;
        })) {
        session.setError(QStringLiteral("This thread is already in Places."));
        return std::nullopt;
    }
    return target;
}

} // namespace

PlacesEditor::PlacesEditor(OverlaySession& session)
    : m_session(session) {}

QList<ThreadReference> PlacesEditor::draftReferences() const {
    return m_draft ? *m_draft : savedPlaces(m_session);
}

void PlacesEditor::setDraft(const std::optional<QList<ThreadReference>>& draft) {
    if (assignChanged(m_draft, draft)) {
        Q_EMIT changed();
    }
}

void PlacesEditor::setDraftReferences(const QList<ThreadReference>& references) {
    fetchNewPlaceTitles(m_session.services().pageTitles, references, draftReferences());
    setDraft(references == savedPlaces(m_session) ? std::nullopt : std::optional(references));
}

void PlacesEditor::setPreferredPlaceID(const std::optional<QUuid>& id) {
    if (assignChanged(m_preferredPlaceID, id)) {
        Q_EMIT changed();
    }
}

void PlacesEditor::updatePlacesDraft(const QList<ThreadReference>& references, const QString& actionName) {
    if (references == draftReferences()) {
        return;
    }
    m_session.composer().recordPlacesChange(actionName);
    setDraftReferences(references);
    m_session.setError(std::nullopt);
    m_session.setNotice(std::nullopt);
}

bool PlacesEditor::hasPlacesChanges() const {
    return draftReferences() != savedPlaces(m_session);
}

PlacesComparison PlacesEditor::comparison() const {
    return PlacesComparison(savedPlaces(m_session), draftReferences(), !m_session.thread().has_value());
}

bool PlacesEditor::isPlaceRemoved(const QUuid& placeID) const {
    return !hasPlace(draftReferences(), placeID);
}

QList<ThreadReference> PlacesEditor::removedPlaces() const {
    return comparison().removed();
}

QList<ThreadReference> PlacesEditor::displayedPlaces() const {
    return comparison().displayed();
}

void PlacesEditor::restorePlace(const QUuid& placeID) {
    if (!m_session.composer().canCompose() || !m_session.thread()) {
        return;
    }
    const QList<ThreadReference> saved = savedPlaces(m_session);
    const auto restored = std::ranges::find(saved, placeID, &ThreadReference::id);
    QList<ThreadReference> draft = draftReferences();
    if (restored == saved.end() || hasPlace(draft, placeID)) {
        return;
    }
    // Back where it is shown struck out: after the Places still kept that are shown before it.
    qsizetype position = 0;
    for (const ThreadReference& shown : displayedPlaces()) {
        if (shown.id == placeID) {
            break;
        }
        if (hasPlace(draft, shown.id)) {
            ++position;
        }
    }
    draft.insert(position, *restored);
    updatePlacesDraft(draft, QStringLiteral("Restore Place"));
}

void PlacesEditor::resetPlaces() {
    if (!m_session.composer().canCompose() || m_session.isToolOpen(OverlayTool::Kind::placeEditor) ||
        !hasPlacesChanges()) {
        return;
    }
    m_session.composer().recordPlacesChange(QStringLiteral("Reset Places changes"));
    setDraft(std::nullopt);
    m_session.setError(std::nullopt);
    m_session.setNotice(OverlayNotice::make(QStringLiteral("Places changes reset."), true));
}

std::optional<OverlayField> PlacesEditor::placesFocus() const {
    if (m_preferredPlaceID && hasPlace(draftReferences(), *m_preferredPlaceID)) {
        return OverlayField::referenceRow(*m_preferredPlaceID);
    }
    const QList<ThreadReference> shown = displayedPlaces();
    if (!shown.isEmpty()) {
        return OverlayField::referenceRow(shown.first().id);
    }
    return std::nullopt;
}

void PlacesEditor::showPlaces() {
    if (m_session.screen().kind() != OverlayScreen::Kind::create && !m_session.thread()) {
        return;
    }
    m_session.setTool(OverlayTool::places());
    m_session.setError(std::nullopt);
}

void PlacesEditor::showReferenceEditor(const std::optional<ThreadReference>& reference) {
    if (!m_session.composer().canCompose()) {
        return;
    }
    m_session.setTool(OverlayTool::placeEditor(std::make_shared<PlaceEditorDraft>(reference)));
    m_session.setError(std::nullopt);
}

void PlacesEditor::closePlaceEditor() {
    if (!m_session.isToolOpen(OverlayTool::Kind::placeEditor)) {
        return;
    }
    m_session.setTool(OverlayTool::places());
    m_session.setError(std::nullopt);
}

PlaceEditorDraft* PlacesEditor::placeEditor() const {
    const std::optional<OverlayTool>& tool = m_session.tool();
    return tool ? tool->placeEditorDraft() : nullptr;
}

bool PlacesEditor::hasReferenceChanges() const {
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

void PlacesEditor::cycleReferenceIcon() {
    PlaceEditorDraft* editor = placeEditor();
    if (editor == nullptr || editor->targetThreadID()) {
        return;
    }
    const auto current = std::ranges::find(iconCycle, editor->icon());
    const auto next = std::next(current) == iconCycle.end() ? iconCycle.begin() : std::next(current);
    editor->setIcon(*next);
}

bool PlacesEditor::addReference() {
    PlaceEditorDraft* editor = placeEditor();
    if (!m_session.composer().canCompose() || editor == nullptr) {
        return false;
    }
    // A thread link that cannot be linked keeps the editor open with the reason on the error line.
    if (recognizeThreadInPlaceEditor() && !editor->targetThreadID()) {
        return false;
    }
    return m_session.attempt([&]() -> std::expected<void, ThreadStoreError> {
        QList<ThreadReference> draft = draftReferences();
        const qsizetype index = editor->referenceID() ? indexOfPlace(draft, *editor->referenceID()) : -1;
        const std::optional<ThreadReference> edited =
            index >= 0 ? std::optional(draft.at(index)) : std::nullopt;
        const ThreadReference built(edited ? edited->id : QUuid::createUuid(), editor->label(),
                                    editor->value(), editor->icon(), editor->targetThreadID(),
                                    edited ? edited->addedAt : m_session.services().clock.now());
        if (!editor->canApply()) {
            return std::unexpected(ThreadStoreError::Kind::invalidReferenceLabel);
        }
        if (!editor->referenceID()) {
            if (!holdsSameContent(draft, built)) {
                draft.append(built);
            }
        } else if (index >= 0) {
            draft[index] = built;
        } else {
            // The edited Place has left the draft: nothing to apply the editor to, so it stays open.
            return {};
        }
        setPreferredPlaceID(built.id);
        updatePlacesDraft(draft,
                          editor->referenceID() ? QStringLiteral("Edit Place") : QStringLiteral("Add Place"));
        closePlaceEditor();
        return {};
    });
}

bool PlacesEditor::removeReference(const QUuid& placeID) {
    QList<ThreadReference> draft = draftReferences();
    if (!m_session.composer().canCompose() || indexOfPlace(draft, placeID) < 0) {
        return false;
    }
    draft.removeIf([&placeID](const ThreadReference& place) { return place.id == placeID; });
    updatePlacesDraft(draft, QStringLiteral("Remove Place"));
    return true;
}

void PlacesEditor::moveReference(const QUuid& placeID, qsizetype offset) {
    QList<ThreadReference> draft = draftReferences();
    const qsizetype index = indexOfPlace(draft, placeID);
    if (!m_session.composer().canCompose() || index < 0) {
        return;
    }
    draft.move(index, std::clamp<qsizetype>(index + offset, 0, draft.size() - 1));
    updatePlacesDraft(draft, QStringLiteral("Move Place"));
}

void PlacesEditor::notePaste() {
    ++m_pasteRevision;
    Q_EMIT pasted();
}

bool PlacesEditor::pastePlaces(const QString& text, TicketTitle ticketTitle, Date date) {
    if (pasteThreadLink(text, date)) {
        return true;
    }
    if (m_session.isToolOpen(OverlayTool::Kind::placeEditor) ||
        m_session.isShowing(OverlayTool::Panel::history)) {
        return false;
    }
    const OverlayScreen::Kind screen = m_session.screen().kind();
    // A new thread takes pasted Places only into its open Places tool.
    if (screen == OverlayScreen::Kind::create && !m_session.isToolOpen(OverlayTool::Kind::places)) {
        return false;
    }
    const QList<ThreadReference> pasted = ClipboardPlaces::references(text, date);
    if (pasted.isEmpty()) {
        return false;
    }
    ThreadComposer& composer = m_session.composer();
    if (screen == OverlayScreen::Kind::list) {
        m_session.navigation().create();
        // The new thread's first draft: nothing to take back yet.
        setDraftReferences(pasted);
        if (ticketTitle == TicketTitle::prefill && composer.titleInput().text.isEmpty()) {
            if (const std::optional<QString> title = TicketLink::suggestedTitle(text)) {
                composer.setTitleInput(OverlayTextInput::caretAtEnd(*title));
            }
        }
        m_session.services().onSound(SoundCue::placesImported);
        return true;
    }
    if (!composer.canCompose()) {
        return false;
    }
    QList<ThreadReference> draft = draftReferences();
    const qsizetype before = draft.size();
    for (const ThreadReference& place : pasted) {
        if (!holdsSameContent(draft, place)) {
            draft.append(place);
        }
    }
    if (draft.size() == before) {
        return true;
    }
    updatePlacesDraft(draft, QStringLiteral("Import Places"));
    m_session.services().onSound(SoundCue::placesImported);
    // With the Places tool closed, the thread's Places control shows that Places arrived.
    if (!m_session.isToolOpen(OverlayTool::Kind::places)) {
        notePaste();
    }
    return true;
}

bool PlacesEditor::pasteThreadLink(const QString& text, Date date) {
    if (m_session.tool() && !m_session.isToolOpen(OverlayTool::Kind::places)) {
        return false;
    }
    const std::optional<QUuid> targetID = ThreadLink::targetID(text);
    if (!targetID) {
        return false;
    }
    const std::optional<WorkThread> target =
        threadLinkTarget(m_session, draftReferences(), *targetID, std::nullopt);
    if (!target) {
        // Over the composer the reason shows briefly; the Places tool has its own error line.
        if (!m_session.tool()) {
            m_session.setNotice(OverlayNotice::make(m_session.error().value_or(QString())));
            m_session.setError(std::nullopt);
        }
        m_session.services().onSound(SoundCue::error);
        return true;
    }
    if (m_session.screen().kind() == OverlayScreen::Kind::list) {
        m_session.navigation().create();
    }
    if (!m_session.composer().canCompose()) {
        return true;
    }
    const ThreadReference place(QUuid::createUuid(), QString(), target->displayTitle(), std::nullopt,
                                target->id, date);
    QList<ThreadReference> places = draftReferences();
    places.append(place);
    updatePlacesDraft(places, QStringLiteral("Link Thread"));
    setPreferredPlaceID(place.id);
    m_session.setNotice(OverlayNotice::make(QStringLiteral("Thread linked"), true));
    m_session.services().onSound(SoundCue::placesImported);
    if (!m_session.isShowing(OverlayTool::Panel::places)) {
        notePaste();
    }
    return true;
}

bool PlacesEditor::recognizeThreadInPlaceEditor() {
    PlaceEditorDraft* draft = placeEditor();
    if (!draft || draft->targetThreadID()) {
        return false;
    }
    const std::optional<QUuid> targetID = ThreadLink::targetID(draft->value());
    if (!targetID) {
        return false;
    }
    const std::optional<WorkThread> target =
        threadLinkTarget(m_session, draftReferences(), *targetID, draft->referenceID());
    if (!target) {
        return true;
    }
    draft->setTargetThreadID(target->id);
    draft->setValue(target->displayTitle());
    draft->setIcon(std::nullopt);
    m_session.setError(std::nullopt);
    return true;
}

QString PlacesEditor::placeTitle(const ThreadReference& place) const {
    if (!place.label.isEmpty()) {
        return place.label;
    }
    if (place.targetThreadID) {
        // The linked thread's current title; the stored value only stands in once it is gone.
        if (const std::optional<WorkThread> target = m_session.store().thread(*place.targetThreadID)) {
            return target->displayTitle();
        }
        return place.value.value_or(QStringLiteral("Thread unavailable"));
    }
    if (const std::optional<QUrl> url = place.url()) {
        if (const std::optional<QString> title = m_session.services().pageTitles.title(*url)) {
            return *title;
        }
    }
    return PlaceURLs::shownValue(place.value.value_or(QString()));
}

bool PlacesEditor::isThreadLinkUnavailable(const ThreadReference& place) const {
    return place.targetThreadID && !m_session.store().thread(*place.targetThreadID);
}

void PlacesEditor::copyPlaceValue(const ThreadReference& place) {
    if (isPlaceRemoved(place.id)) {
        return;
    }
    if (place.targetThreadID) {
        m_session.navigation().copyThread(place.targetThreadID);
        return;
    }
    if (!place.value) {
        return;
    }
    const OverlaySessionServices& services = m_session.services();
    if (services.pasteboard.copy(*place.value)) {
        m_session.setNotice(OverlayNotice::make(QStringLiteral("Value copied.")));
        services.onSound(SoundCue::updateCopied);
    } else {
        m_session.setError(QStringLiteral("The value could not be copied. Try again."));
        services.onSound(SoundCue::error);
    }
}

void PlacesEditor::activatePlace(const ThreadReference& place) {
    if (isPlaceRemoved(place.id)) {
        return;
    }
    if (place.targetThreadID) {
        m_session.navigation().openLinkedThread(place);
    } else if (const std::optional<QUrl> url = place.url()) {
        openPlaceURL(*url);
    } else {
        copyPlaceValue(place);
    }
}

void PlacesEditor::openPlaceURL(const QUrl& url) {
    const QString text = url.toString(QUrl::FullyEncoded);
    // A URL that is not safe to open is ignored.
    if (!PlaceURLs::openableURL(text)) {
        return;
    }
    if (m_session.services().openURL(url)) {
        m_session.services().onDismiss(false);
    } else {
        m_session.setError(QStringLiteral("No app could open this URL: ") +
                           unicode::elidedToOneLine(text, quotedCharacters));
    }
}

void PlacesEditor::fetchPlacePageTitle(const QUrl& url) {
    m_session.setNotice(OverlayNotice::make(QStringLiteral("Fetching page title…")));
    // The overlay may be gone by the time the page answers; the cache keeps the title regardless.
    m_session.services().pageTitles.fetch(
        url, [session = QPointer<OverlaySession>(&m_session)](const PageTitleResult& result) {
            if (!session) {
                return;
            }
            if (!result) {
                session->setNotice(OverlayNotice::make(QStringLiteral("Could not fetch the page title.")));
            } else if (*result) {
                session->setNotice(OverlayNotice::make(QStringLiteral("Page title fetched.")));
            } else {
                session->setNotice(OverlayNotice::make(QStringLiteral("No page title available.")));
            }
        });
}

void PlacesEditor::restore(const Snapshot& snapshot) {
    setDraft(snapshot.draft);
    setPreferredPlaceID(snapshot.preferredPlaceID);
}

} // namespace vorla

// Thread links: copying a thread as a link, pasting one into the Places, recognising one typed into the
// Place editor, naming thread Places, and following a link, from a Place or a status, with the way back
// kept on a stack.

#include "Features/Overlay/Session/OverlaySession.h"
#include "Features/Overlay/Session/OverlaySessionState.h"
#include "Features/Overlay/Session/Pasteboard.h"
#include "Features/Overlay/Session/PlaceEditorDraft.h"
#include "Features/Places/PlacePageTitles.h"
#include "Features/Places/PlaceURLs.h"
#include "Features/Threads/ThreadLink.h"
#include "Features/Threads/ThreadStore.h"

#include <algorithm>

namespace vorla {

namespace {

// The thread a link may point to from the current draft; none after setting the error line.
std::optional<WorkThread> threadLinkTarget(OverlaySession& session, const QUuid& targetID,
                                           const std::optional<QUuid>& replacing) {
    // The checks run from missing thread to self link to duplicate, and the first that fails sets
    // the error line, so a caller given none finds the reason there.
    const std::optional<WorkThread> target = session.store().thread(targetID);
    if (!target) {
        session.setError(QStringLiteral("This thread is no longer available."));
        return std::nullopt;
    }
    // A new thread has no open thread behind it, so this test does not apply there.
    if (const std::optional<WorkThread> open = session.thread(); open && open->id == targetID) {
        session.setError(QStringLiteral("A thread cannot link to itself."));
        return std::nullopt;
    }
    const QList<ThreadReference> places = session.draftReferences();
    // Looks at the draft, so a Place removed but not yet saved does not block linking its thread
    // again. With no id in "replacing", no Place is exempt; with one, the Place being edited does
    // not clash with itself.
    if (std::ranges::any_of(places, [&](const ThreadReference& place) {
            return place.id != replacing && place.targetThreadID == targetID;
        })) {
        session.setError(QStringLiteral("This thread is already in Places."));
        return std::nullopt;
    }
    return target;
}

} // namespace

bool OverlaySession::copyThread(const std::optional<QUuid>& id) {
    std::optional<QUuid> target = id;
    if (!target) {
        // Without a given id the screen decides: the selection in the list or the open thread. A
        // thread still being created has no id to link to.
        switch (m_state->screen.kind()) {
        case Screen::Kind::list:
            target = m_state->selectedID;
            break;
        case Screen::Kind::detail:
            target = m_state->screen.detailID();
            break;
        case Screen::Kind::create:
            break;
        }
    }
    // Returns without an error line or a sound; those are kept for a pasteboard that refuses the
    // text.
    if (!target || !store().thread(*target)) {
        return false;
    }
    if (!m_services.pasteboard.copy(ThreadLink::text(*target))) {
        setError(QStringLiteral("The thread could not be copied. Try again."));
        m_services.onSound(SoundCue::error);
        return false;
    }
    setError(std::nullopt);
    m_state->setNotice(Notice::make(QStringLiteral("Thread copied")));
    m_services.onSound(SoundCue::updateCopied);
    return true;
}

// The result tells whether the text was taken as a thread link, not whether a Place was added.
// False leaves the text to the caller; a refused link still returns true.
bool OverlaySession::pasteThreadLink(const QString& text, Date date) {
    if (m_state->tool && m_state->tool->kind() != Tool::Kind::places) {
        return false;
    }
    const std::optional<QUuid> targetID = ThreadLink::targetID(text);
    if (!targetID) {
        return false;
    }
    const std::optional<WorkThread> target = threadLinkTarget(*this, *targetID, std::nullopt);
    if (!target) {
        // Over the composer the reason shows briefly; the Places tool has its own error line.
        if (!m_state->tool) {
            // threadLinkTarget has just put the reason on the error line. It moves into the notice
            // here, so it has to be read before the line is cleared.
            m_state->setNotice(Notice::make(m_state->error.value_or(QString())));
            setError(std::nullopt);
        }
        m_services.onSound(SoundCue::error);
        return true;
    }
    // Pasting over the list starts a new thread to hold the link, so canCompose() below is asked
    // after that switch.
    if (m_state->screen.kind() == Screen::Kind::list) {
        create();
    }
    if (!canCompose()) {
        return true;
    }
    const ThreadReference place(QUuid::createUuid(), QString(), target->displayTitle(), std::nullopt,
                                target->id, date);
    QList<ThreadReference> places = draftReferences();
    places.append(place);
    // Records the undo step and clears the notice, which is why the notice for the link is set
    // after this call.
    updatePlacesDraft(places, QStringLiteral("Link Thread"));
    m_state->setPreferredPlaceID(place.id);
    m_state->setNotice(Notice::make(QStringLiteral("Thread linked"), true));
    m_services.onSound(SoundCue::placesImported);
    if (!isShowingPlaces()) {
        m_state->raise(m_state->placesPasteRevision, &OverlaySession::placesPasteRevisionChanged);
    }
    return true;
}

bool OverlaySession::recognizeThreadInPlaceEditor() {
    PlaceEditorDraft* draft = placeEditor();
    // A draft that already links to a thread is left alone, so its value, by then a title, is not
    // read as a link again.
    if (!draft || draft->targetThreadID()) {
        return false;
    }
    const std::optional<QUuid> targetID = ThreadLink::targetID(draft->value());
    if (!targetID) {
        return false;
    }
    // Passes the Place's own id so that its saved version in the draft list does not count as a
    // duplicate.
    const std::optional<WorkThread> target = threadLinkTarget(*this, *targetID, draft->referenceID());
    // Still true, because the text was recognised as a thread link and the error line says why it
    // was refused. The draft keeps what was typed.
    if (!target) {
        return true;
    }
    draft->setTargetThreadID(target->id);
    draft->setValue(target->displayTitle());
    draft->setIcon(std::nullopt);
    setError(std::nullopt);
    return true;
}

// A label of the Place's own comes before every other source. Thread Places then skip the page
// titles, and other Places try them before the stored value.
QString OverlaySession::placeTitle(const ThreadReference& place) const {
    if (!place.label.isEmpty()) {
        return place.label;
    }
    if (place.targetThreadID) {
        // The linked thread's current title; the stored value only stands in once it is gone.
        if (const std::optional<WorkThread> target = store().thread(*place.targetThreadID)) {
            return target->displayTitle();
        }
        return place.value.value_or(QStringLiteral("Thread unavailable"));
    }
    if (const std::optional<QUrl> url = place.url()) {
        if (const std::optional<QString> title = pageTitles().title(*url)) {
            return *title;
        }
    }
    return place.value.value_or(QString());
}

// False for a Place that links to no thread, so it does not tell thread Places from others.
bool OverlaySession::isThreadLinkUnavailable(const ThreadReference& place) const {
    return place.targetThreadID && !store().thread(*place.targetThreadID);
}

void OverlaySession::openLinkedThread(const ThreadReference& place) {
    if (!place.targetThreadID) {
        return;
    }
    const std::optional<WorkThread> source = thread();
    if (source && source->id == *place.targetThreadID) {
        return;
    }
    // Tested before followThread, which would otherwise put a visit on the stack for a thread that
    // cannot be opened.
    if (!store().thread(*place.targetThreadID)) {
        setError(QStringLiteral("This thread is no longer available. You can remove its place."));
        return;
    }
    followThread(*place.targetThreadID, place.id);
}

void OverlaySession::openStatusLink(const QUrl& url) {
    // ThreadLink reads text, so the URL is turned back into its encoded form first.
    const std::optional<QUuid> targetID = ThreadLink::targetID(url.toString(QUrl::FullyEncoded));
    if (!targetID) {
        // Not a thread link, so it is opened as an ordinary one if statusLinkURL returns a URL for
        // it. If not, the click does nothing and sets no error.
        if (const std::optional<QUrl> link = PlaceURLs::statusLinkURL(url)) {
            openPlaceURL(*link);
        }
        return;
    }
    const std::optional<WorkThread> source = thread();
    if (source && source->id == *targetID) {
        return;
    }
    if (!store().thread(*targetID)) {
        setError(QStringLiteral("This thread is no longer available."));
        return;
    }
    // The link comes from a status text, so there is no Place to prefer on the way back.
    followThread(*targetID, std::nullopt);
}

void OverlaySession::followThread(const QUuid& targetID, const std::optional<QUuid>& preferredPlaceID) {
    const std::optional<WorkThread> source = thread();
    // Takes down the source thread's screen, unsaved input, tool and draft history, so that
    // leaving the thread neither saves nor loses them. State added to the composer later has to be
    // added here too if it is to survive the trip.
    ThreadVisit visit;
    visit.screen = m_state->screen;
    visit.title = m_state->titleInput;
    // Kept beside the typed title, which may differ from the saved one; a thread not yet created
    // has none.
    visit.savedTitle = source ? std::optional(source->title) : std::nullopt;
    visit.titleBeforeEditing = m_state->titleBeforeEditing;
    visit.status = m_state->statusInput;
    visit.turn = m_state->turn;
    visit.reopening = m_state->reopening;
    // Stays empty when there is no draft, so that the saved Places are not frozen into one.
    visit.places = m_state->placesDraft;
    visit.draftHistory = m_state->draftHistory;
    visit.tool = m_state->tool;
    visit.preferredPlaceID = preferredPlaceID;
    visit.selectedID = m_state->selectedID;
    visit.reviewPosition = m_state->reviewPosition;
    visit.historyExpanded = m_state->historyUpdatesExpanded;
    visit.draftTagNames = m_state->draftTagNames;
    ThreadVisitStack visits = m_state->threadVisits;
    visits.push(visit);
    m_state->setThreadVisits(visits);
    // Comes last, since the values above have to be read while the source thread is still the open
    // one.
    open(targetID, true);
}

} // namespace vorla

// What the Places list does with one Place: copy it, open it, name it by its page, and the row it focuses.

#include "Features/Overlay/Session/OverlaySession.h"
#include "Features/Overlay/Session/OverlaySessionState.h"
#include "Features/Overlay/Session/Pasteboard.h"
#include "Features/Places/PlacePageTitles.h"
#include "Features/Places/PlaceURLs.h"

#include <QPointer>
#include <algorithm>

namespace vorla {

namespace {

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

} // namespace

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

void OverlaySession::copyPlaceValue(const ThreadReference& place) {
    if (isPlaceRemoved(place.id)) {
        return;
    }
    if (place.targetThreadID) {
        copyThread(place.targetThreadID);
        return;
    }
    if (!place.value) {
        return;
    }
    if (m_services.pasteboard.copy(*place.value)) {
        m_state->setNotice(Notice::make(QStringLiteral("Value copied.")));
        m_services.onSound(SoundCue::updateCopied);
    } else {
        setError(QStringLiteral("The value could not be copied. Try again."));
        m_services.onSound(SoundCue::error);
    }
}

void OverlaySession::activatePlace(const ThreadReference& place) {
    if (isPlaceRemoved(place.id)) {
        return;
    }
    if (place.targetThreadID) {
        openLinkedThread(place);
    } else if (const std::optional<QUrl> url = place.url()) {
        openPlaceURL(*url);
    } else {
        copyPlaceValue(place);
    }
}

// Closes the overlay once an application took the URL; a URL that is not safe to open is ignored.
void OverlaySession::openPlaceURL(const QUrl& url) {
    const QString text = url.toString(QUrl::FullyEncoded);
    if (!PlaceURLs::openableURL(text)) {
        return;
    }
    if (m_services.openURL(url)) {
        m_services.onDismiss(false);
    } else {
        setError(QStringLiteral("No app could open this URL: ") + text);
    }
}

void OverlaySession::fetchPlacePageTitle(const QUrl& url) {
    m_state->setNotice(Notice::make(QStringLiteral("Fetching page title…")));
    // The overlay may be gone by the time the page answers; the cache keeps the title regardless.
    pageTitles().fetch(url, [session = QPointer<OverlaySession>(this)](const PageTitleResult& result) {
        if (!session) {
            return;
        }
        if (!result) {
            session->m_state->setNotice(Notice::make(QStringLiteral("Could not fetch the page title.")));
        } else if (*result) {
            session->m_state->setNotice(Notice::make(QStringLiteral("Page title fetched.")));
        } else {
            session->m_state->setNotice(Notice::make(QStringLiteral("No page title available.")));
        }
    });
}

std::optional<OverlayField> OverlaySession::placesFocus() const {
    const QList<ThreadReference> draft = draftReferences();
    if (m_state->preferredPlaceID && std::ranges::any_of(draft, [this](const ThreadReference& place) {
            return place.id == m_state->preferredPlaceID;
        })) {
        return OverlayField::referenceRow(*m_state->preferredPlaceID);
    }
    const QList<ThreadReference> shown = displayedPlaces();
    if (!shown.isEmpty()) {
        return OverlayField::referenceRow(shown.first().id);
    }
    return std::nullopt;
}

} // namespace vorla

// What the Places list does with one Place: copy it, open it, name it by its page, and the row it focuses.

#include "Features/Overlay/Session/OverlaySession.h"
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

void OverlaySession::copyPlaceValue(const ThreadReference& place, Pasteboard& pasteboard) {
    if (isPlaceRemoved(place.id)) {
        return;
    }
    if (place.targetThreadID) {
        copyThread(place.targetThreadID, pasteboard);
        return;
    }
    if (!place.value) {
        return;
    }
    if (pasteboard.copy(*place.value)) {
        setNotice(Notice::make(QStringLiteral("Value copied.")));
        onSound(SoundCue::updateCopied);
    } else {
        setError(QStringLiteral("The value could not be copied. Try again."));
        onSound(SoundCue::error);
    }
}

void OverlaySession::activatePlace(const ThreadReference& place, Pasteboard& pasteboard) {
    if (isPlaceRemoved(place.id)) {
        return;
    }
    if (place.targetThreadID) {
        openLinkedThread(place);
    } else if (const std::optional<QUrl> url = place.url()) {
        openPlaceURL(*url);
    } else {
        copyPlaceValue(place, pasteboard);
    }
}

void OverlaySession::openPlaceURL(const QUrl& url) {
    const QString text = url.toString(QUrl::FullyEncoded);
    if (!PlaceURLs::openableURL(text)) {
        return;
    }
    if (openURL(url)) {
        onDismiss(false);
    } else {
        setError(QStringLiteral("No app could open this URL: ") + text);
    }
}

void OverlaySession::fetchPlacePageTitle(const QUrl& url) {
    setNotice(Notice::make(QStringLiteral("Fetching page title…")));
    // The overlay may be gone by the time the page answers; the cache keeps the title regardless.
    m_pageTitles.fetch(url, [session = QPointer<OverlaySession>(this)](const PageTitleResult& result) {
        if (!session) {
            return;
        }
        if (!result) {
            session->setNotice(Notice::make(QStringLiteral("Could not fetch the page title.")));
        } else if (*result) {
            session->setNotice(Notice::make(QStringLiteral("Page title fetched.")));
        } else {
            session->setNotice(Notice::make(QStringLiteral("No page title available.")));
        }
    });
}

void OverlaySession::fetchNewPlaceTitles(const QList<ThreadReference>& references,
                                         const QList<ThreadReference>& replaced) {
    const QList<QUrl> known = placeLinks(replaced);
    QList<QUrl> added;
    std::ranges::copy_if(placeLinks(references), std::back_inserter(added),
                         [&known](const QUrl& url) { return !known.contains(url); });
    if (!added.isEmpty()) {
        // Runs on by itself; the titles land in the shared cache.
        m_pageTitles.fetchMissingTitles(added);
    }
}

std::optional<OverlayField> OverlaySession::placesFocus() const {
    const QList<ThreadReference> draft = draftReferences();
    if (m_preferredPlaceID && std::ranges::any_of(draft, [this](const ThreadReference& place) {
            return place.id == m_preferredPlaceID;
        })) {
        return OverlayField::referenceRow(*m_preferredPlaceID);
    }
    const QList<ThreadReference> shown = displayedPlaces();
    if (!shown.isEmpty()) {
        return OverlayField::referenceRow(shown.first().id);
    }
    return std::nullopt;
}

} // namespace vorla

/*
 * Turns pasted text into references, each with a new UUID, so pasting the same text twice gives
 * distinct ones. Blank text gives an empty list.
 */
#include "Features/Places/ClipboardPlaces.h"

#include "Features/Places/PlaceURLs.h"

#include <QUuid>

namespace vorla {
namespace {

ThreadReference pastedPlace(const QString& value, Date addedAt) {
    return ThreadReference(QUuid::createUuid(), QString(), value, std::nullopt, std::nullopt, addedAt);
}

} // namespace

QList<ThreadReference> ClipboardPlaces::references(const QString& text, Date addedAt) {
    if (text.trimmed().isEmpty()) {
        return {};
    }
    const QList<QUrl> links = PlaceURLs::links(text);
    if (links.isEmpty()) {
        // Trimming serves only the blank check; the note keeps its surrounding white space.
        return {pastedPlace(text, addedAt)};
    }
    QList<ThreadReference> places;
    places.reserve(links.size());
    for (const QUrl& link : links) {
        places.append(pastedPlace(link.toString(QUrl::FullyEncoded), addedAt));
    }
    return places;
}

} // namespace vorla

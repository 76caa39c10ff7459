/*
 * Picks the highest version above the running one from the JSON feed in a single pass. Each entry
 * is first turned into a release or rejected, so one malformed entry does not spoil the others; a
 * feed that is no JSON or has no release list is an error instead.
 */
#include "Platform/ReleaseFeed.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace vorla {
namespace {

std::optional<Release> offeredRelease(const QJsonObject& entry, const QStringList& allowedChannels) {
    const QJsonValue channel = entry.value(QStringLiteral("channel"));
    // A missing channel passes as stable. One that is present must be a string in the list, so a
    // null or a number is rejected too.
    if (!channel.isUndefined() && !(channel.isString() && allowedChannels.contains(channel.toString()))) {
        return std::nullopt;
    }
    const QVersionNumber version =
        QVersionNumber::fromString(entry.value(QStringLiteral("version")).toString());
    const QUrl page(entry.value(QStringLiteral("downloadPage")).toString(), QUrl::StrictMode);
    if (version.isNull() || !page.isValid() || page.scheme() != u"https" || page.host().isEmpty()) {
        return std::nullopt;
    }
    return Release{version, page};
}

} // namespace

std::expected<std::optional<Release>, QString> ReleaseFeed::newestRelease(const QByteArray& feed,
                                                                          const QStringList& allowedChannels,
                                                                          const QVersionNumber& running) {
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(feed, &error);
    // A failed parse leaves an empty document, so this lookup gives undefined and the error can be
    // checked together with the shape.
    const QJsonValue releases = document.object().value(QStringLiteral("releases"));
    if (error.error != QJsonParseError::NoError || !releases.isArray()) {
        return std::unexpected(QStringLiteral("The update information could not be read."));
    }
    std::optional<Release> newest;
    for (const QJsonValue& value : releases.toArray()) {
        const std::optional<Release> release = offeredRelease(value.toObject(), allowedChannels);
        // Normalizing drops trailing zeros: with 1.4 running, 1.4.0 is equal and not offered,
        // while 1.4.1 is. Between equal versions the first in the feed stays.
        if (release && release->version.normalized() > running.normalized() &&
            (!newest || release->version.normalized() > newest->version.normalized())) {
            newest = release;
        }
    }
    return newest;
}

} // namespace vorla

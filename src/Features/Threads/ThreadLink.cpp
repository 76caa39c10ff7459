/*
 * Builds and parses thread links around one shared prefix, leaving the UUID's own form to the uuid
 * helpers.
 */
#include "Features/Threads/ThreadLink.h"

#include "Foundation/Uuid.h"

namespace vorla {

namespace {

constexpr QStringView prefix = u"vorla://thread/";

} // namespace

QString ThreadLink::text(const QUuid& id) {
    return prefix.toString() + uuid::upperText(id);
}

std::optional<QUuid> ThreadLink::targetID(const QString& text) {
    const QString trimmed = text.trimmed();
    if (!trimmed.startsWith(prefix, Qt::CaseInsensitive)) {
        return std::nullopt;
    }
    // The prefix matched, so sliced() stays in range.
    return uuid::parse(QStringView(trimmed).sliced(prefix.size()));
}

} // namespace vorla

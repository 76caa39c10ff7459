/*
 * Converts pending notifications to and from a JSON array, one object per request, and leaves the
 * file access to PrivateFiles. Reading separates three cases: no file gives an empty list, a file
 * that cannot be used as a whole is moved aside and logged, and a single bad entry is dropped
 * while the rest are kept. toJson() and fromJson() must agree on the keys and on the delivery
 * time's unit.
 */
#include "Platform/PendingNotificationFile.h"

#include "Foundation/LogCategories.h"
#include "Foundation/PrivateFiles.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>

namespace vorla {

using namespace Qt::StringLiterals;

namespace {

// Thousands of reminders; a file larger than this is none the app wrote.
constexpr qint64 maximumFileBytes = 4 * 1024 * 1024;

// A value that is not an object turns into an empty one here, so its fields are undefined and the
// type check below rejects it.
std::optional<PendingNotification> fromJson(const QJsonValue& value) {
    const QJsonObject object = value.toObject();
    const QJsonValue identifier = object.value("identifier"_L1);
    const QJsonValue title = object.value("title"_L1);
    const QJsonValue body = object.value("body"_L1);
    const QJsonValue delivery = object.value("delivery"_L1);
    // These four are required. Sound and user info are not: when missing or of another type they
    // read as silent and as an empty map.
    if (!identifier.isString() || !title.isString() || !body.isString() || !delivery.isDouble()) {
        return std::nullopt;
    }
    return PendingNotification{
        .identifier = identifier.toString(),
        .content = {.title = title.toString(),
                    .body = body.toString(),
                    .playsSound = object.value("sound"_L1).toBool(),
                    .userInfo = object.value("userInfo"_L1).toObject().toVariantMap()},
        .delivery = Date(delivery.toDouble()),
    };
}

// The delivery is written as seconds since the reference date, the number fromJson() passes to
// Date. A key renamed here but not there would make stored requests unreadable.
QJsonObject toJson(const PendingNotification& request) {
    return {
        {"identifier"_L1, request.identifier},
        {"title"_L1, request.content.title},
        {"body"_L1, request.content.body},
        {"sound"_L1, request.content.playsSound},
        {"userInfo"_L1, QJsonObject::fromVariantMap(request.content.userInfo)},
        {"delivery"_L1, request.delivery.secondsSinceReferenceDate()},
    };
}

// The next write must neither go through whatever stands at the path nor destroy what the user may still
// recover: it goes aside, and the journal says where.
QList<PendingNotification> setAside(const QString& path, const QString& reason) {
    // Moving may fail as well; the log line then ends with that error, and the caller gets an
    // empty list either way.
    const std::expected<QString, QString> aside = PrivateFiles::moveAside(path);
    qCWarning(logs::notifications).noquote()
        << QStringLiteral("Could not read the pending notifications in %1 (%2); %3")
               .arg(path, reason,
                    aside ? QStringLiteral("moved it aside to %1.").arg(*aside) : aside.error());
    return {};
}

} // namespace

QList<PendingNotification> PendingNotificationFile::read(const QString& path) {
    const std::expected<std::optional<QByteArray>, QString> contents =
        PrivateFiles::read(path, maximumFileBytes);
    if (!contents) {
        return setAside(path, contents.error());
    }
    // Two layers: the outer error was handled above, while an empty inner value means there is no
    // file, which is normal and leaves nothing to move aside or log.
    if (!*contents) {
        return {};
    }
    QJsonParseError parsed{};
    const QJsonDocument document = QJsonDocument::fromJson(**contents, &parsed);
    if (parsed.error != QJsonParseError::NoError) {
        return setAside(path, parsed.errorString());
    }
    // Valid JSON can still be the wrong shape: `{}` parses without error but is set aside, while
    // `[]` passes and gives no requests.
    if (!document.isArray()) {
        return setAside(path, QStringLiteral("not a list of requests"));
    }
    QList<PendingNotification> requests;
    for (const QJsonValue& entry : document.array()) {
        if (std::optional<PendingNotification> request = fromJson(entry)) {
            requests.append(std::move(*request));
        }
    }
    return requests;
}

std::expected<void, QString> PendingNotificationFile::write(const QString& path,
                                                            const QList<PendingNotification>& requests) {
    QJsonArray entries;
    for (const PendingNotification& request : requests) {
        entries.append(toJson(request));
    }
    // The whole list is written each time. An empty one becomes `[]`, which read() takes back as
    // no requests.
    return PrivateFiles::write(path, QJsonDocument(entries).toJson(QJsonDocument::Compact));
}

} // namespace vorla
